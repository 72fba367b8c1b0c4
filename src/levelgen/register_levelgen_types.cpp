/*
 * Enters the difficulty curve and the rated shot limits in a type registry.
 */
#include "levelgen/register_levelgen_types.h"

#include "levelgen/difficulty_curve.h"
#include "platform/type_registry.h"

void RegisterLevelgenTypes(engine::TypeRegistry& registry) {
    registry.Register<DifficultyCurve>();
    registry.Register<RatedShotLimits>();
}
