#pragma once
// Joint: holds the Rigidbody on its own object to `connectedBody`, or to the world when that is
// empty (or has been destroyed). The joint connects once both bodies are in the world, keeping
// the two bodies' placement at that moment as its rest pose; connected bodies do not collide with
// each other. A joint on an object without a Rigidbody waits for one.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/physics_member.h"
#include "platform/ref.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointEntry;
}

class Joint : public PhysicsMember<Joint, detail::JointEntry> {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};  // the joint's point, in the object's local space

    void Describe(Fields& f) override;
};

}  // namespace engine
