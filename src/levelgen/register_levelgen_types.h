/*
 * Declares the call that enters the level generator's types in a registry.
 */
#pragma once
namespace engine {
class TypeRegistry;
}

void RegisterLevelgenTypes(engine::TypeRegistry& registry);
