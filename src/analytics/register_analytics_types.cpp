/*
 * Adds one component type to the caller's registry.
 */
#include "analytics/register_analytics_types.h"

#include "analytics/analytics_manager.h"
#include "platform/type_registry.h"

// Call before loading scenes that name it.
void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
    registry.Register<NotTarvick::AnalyticsManager>();
}
