#pragma once
// Every component and data asset type that scenes and templates may name: the engine's and
// each game subsystem's.
namespace engine {
class TypeRegistry;
}

void RegisterGameTypes(engine::TypeRegistry& registry);
