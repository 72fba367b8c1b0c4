#pragma once
// Registers the screens, their widgets and the blend rules by class name for authored scenes.
namespace engine {
class TypeRegistry;
}

void RegisterScreenTypes(engine::TypeRegistry& registry);
