#pragma once
// Registers the analytics component by class name for authored scenes.
namespace engine {
class TypeRegistry;
}

void RegisterAnalyticsTypes(engine::TypeRegistry& registry);
