// Joints as Bullet constraints. A constraint's frames live in each body's centre-of-mass frame,
// which moves whenever the body's colliders change; the rest pose is therefore kept in the
// objects' frames and the constraint rebuilt from it when needed.
#include <glm/gtc/constants.hpp>

#include "platform/physics/character_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using detail::BodyEntry;
using detail::JointEntry;
using detail::ToBt;

namespace {

// Squared lengths up to 1e-12 count as no direction, so a zero axis yields the fallback instead of
// a division by zero.
btVector3 UnitOr(const Vec3& v, const btVector3& fallback) {
    btVector3 b = ToBt(v);
    return b.length2() > 1e-12f ? b.normalized() : fallback;
}

// Bullet's constructor takes its nine values row by row, so the first row gathers the x components
// of the three axes.
btMatrix3x3 FromColumns(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// The joint's own axes in its object's frame, as Bullet's constraints expect them: a hinge turns
// about its frame's z axis; a cone-twist joint twists about x and swings about y and z.
btMatrix3x3 JointAxes(const Joint& joint) {
    if (auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        btVector3 z = UnitOr(hinge->axis, btVector3(1, 0, 0)), x, y;
        // Fills x and y with unit vectors square to z. Which way they point is free: both bodies'
        // frames are built from the same axes, so the hinge angle is zero at the rest pose.
        btPlaneSpace1(z, x, y);
        return FromColumns(x, y, z);
    }
    if (auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        btVector3 x = UnitOr(character->axis, btVector3(1, 0, 0));
        btVector3 y = ToBt(character->swingAxis);
        // Takes out the part of swingAxis along the twist axis: with x = (1, 0, 0), a swingAxis of
        // (1, 1, 0) becomes (0, 1, 0). A zero or parallel one leaves nothing, and some
        // perpendicular is picked instead.
        y -= x * x.dot(y);
        if (y.length2() < 1e-12f) {
            btVector3 unused;
            btPlaneSpace1(x, y, unused);
        }
        y.normalize();
        return FromColumns(x, y, x.cross(y));
    }
    return btMatrix3x3::getIdentity();
}

// A limit pushes back twice as hard as Bullet's default on what went past it in a step: a limb
// landing hard on the floor gives a few degrees, not tens.
constexpr btScalar kLimitBias = 0.6f;
constexpr btScalar kLimitSoftness = 0.9f;  // a hinge starts to resist just inside its limit

btScalar Radians(float degrees) {
    return glm::radians(degrees);
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& inA, const btTransform& inB) {
    if (auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        auto constraint = std::make_unique<btHingeConstraint>(a, b, inA, inB);
        if (hinge->useLimits)
            constraint->setLimit(Radians(hinge->minAngle), Radians(hinge->maxAngle), kLimitSoftness,
                                 kLimitBias);
        return constraint;
    }
    if (auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        if (!character->useLimits)
            return std::make_unique<btPoint2PointConstraint>(a, b, inA.getOrigin(), inB.getOrigin());
        auto constraint = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
        // Bullet's first swing span turns about the frame's z axis, its second about y (swingAxis).
        constraint->setLimit(Radians(character->swing2Limit), Radians(character->swing1Limit),
                             Radians(character->twistLimit), 1.0f, kLimitBias);
        return constraint;
    }
    if (dynamic_cast<const FixedJoint*>(&joint)) return std::make_unique<btFixedConstraint>(a, b, inA, inB);
    return nullptr;
}

}  // namespace

// Sync calls this after the bodies, since a rebuild disconnects joints and moves the centre of
// mass. A joint whose own object has no body, or whose target is not in the world, stays
// unconnected and is tried again at the next sync.
void PhysicsWorld::Impl::ConnectJoints() {
    for (auto& entry : joints) {
        JointEntry& j = *entry;
        Rigidbody* own = j.joint->gameObject().GetComponent<Rigidbody>();
        BodyEntry* a = own ? own->entry_ : nullptr;
        Rigidbody* target = j.joint->connectedBody.get();
        BodyEntry* b = target ? target->entry_ : nullptr;
        bool ready = a && a->inWorld && (!target || (b && b->inWorld)) && a != b;
        if (j.constraint && (!ready || j.bodyA != a || j.bodyB != b)) Disconnect(j);
        if (!ready || j.constraint) continue;
        // The rest pose is taken afresh only for a new target or a switch between body and world.
        // A joint dropped by a body rebuild returns with its old one, so any drift so far does not
        // become the new rest.
        if (!j.captured || !(j.capturedTarget == j.joint->connectedBody) ||
            j.capturedToWorld != (b == nullptr))
            Capture(j, *a, b);
        Connect(j, *a, b);
    }
}

void PhysicsWorld::Impl::Capture(JointEntry& j, BodyEntry& a, BodyEntry* b) {
    const Transform& t = j.joint->transform();
    btTransform frame(ToBt(t.rotation()), ToBt(t.TransformPoint(j.joint->anchor)));
    frame.setBasis(frame.getBasis() * JointAxes(*j.joint));
    // One world frame is expressed in both objects, so the two coincide at the current pose.
    // Unrotated, with the anchor at x = 3, bodies at x = 1 and x = 5 get offsets of 2 and -2.
    j.frameA = detail::ObjectPose(a.rigidbody->transform()).inverseTimes(frame);
    j.frameB = b ? detail::ObjectPose(b->rigidbody->transform()).inverseTimes(frame) : frame;
    j.captured = true;
    j.capturedTarget = j.joint->connectedBody;
    j.capturedToWorld = b == nullptr;
}

void PhysicsWorld::Impl::Connect(JointEntry& j, BodyEntry& a, BodyEntry* b) {
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform inA = a.principal.inverseTimes(j.frameA);
    btTransform inB = b ? b->principal.inverseTimes(j.frameB) : j.frameB;
    j.constraint = MakeConstraint(*j.joint, *a.body, bodyB, inA, inB);
    if (!j.constraint) return;
    world.addConstraint(j.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/b != nullptr);
    solver.Reserve(static_cast<int>(bodies.size()), static_cast<int>(joints.size()));
    j.bodyA = &a;
    j.bodyB = b;
}

void PhysicsWorld::Impl::Disconnect(JointEntry& j) {
    // The world holds a bare pointer, so the constraint must leave it before being freed. The
    // captured frames stay for the next Connect.
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.bodyA = nullptr;
    j.bodyB = nullptr;
}

// Must run before a body is freed or its centre of mass moves, as constraints refer to the body
// and hold frames relative to that centre.
void PhysicsWorld::Impl::DisconnectJointsOf(const BodyEntry& body) {
    for (auto& j : joints)
        if (j->bodyA == &body || j->bodyB == &body) Disconnect(*j);
}

}  // namespace engine
