#pragma once
namespace engine {

class TypeRegistry;

// Registers the colliders, Rigidbody and the joints under their class names.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
