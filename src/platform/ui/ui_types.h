#pragma once
// Registers the UI components by class name for authored scenes and templates.
namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
