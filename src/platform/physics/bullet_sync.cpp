// Keeping Bullet in step with the scene before each physics stage: colliders' shapes and poses,
// the compound and mass of each body, its settings and the poses code gave it.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ToBt;

namespace {

// Bullet reads a mass of 0 as "static"; a body with no mass left is still a (very light) body.
constexpr float kMinMass = 1e-7f;
const btVector3 kUnitSphereInertia(0.1f, 0.1f, 0.1f);

float MassOf(const Rigidbody& body) {
    return std::max(body.mass, kMinMass);
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr btScalar kTolerance = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
    for (int row = 0; row < 3; ++row)
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > kTolerance * kTolerance) return false;
    return true;
}

// Whether a collider's pose in its body's frame is the body's own frame.
bool Centred(const btTransform& pose) {
    return NearlyEqual(pose, btTransform::getIdentity());
}

}  // namespace

namespace detail {

btTransform ObjectPose(const Transform& transform) {
    return ToBt(transform.position(), transform.rotation());
}

btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.transform();
    Vec3 center = collider.center == Vec3(0, 0, 0) ? t.position() : t.TransformPoint(collider.center);
    return ToBt(center, t.rotation());
}

}  // namespace detail

void PhysicsWorld::Impl::Sync() {
    for (auto& entry : colliders) SyncShape(*entry);
    for (auto& body : bodies) SyncBody(*body);
    for (auto& entry : colliders) SyncPose(*entry);
    ConnectJoints();
    retiredShapes.clear();
}

void PhysicsWorld::Impl::SyncShape(ColliderEntry& e) {
    Collider& collider = *e.collider;
    const std::uint64_t pose = collider.transform().poseVersion();
    // An object that did not move kept its scale and its place in the hierarchy.
    const bool moved = pose != e.shapedPose;
    if (moved) e.scale = collider.transform().lossyScale();
    ColliderShape shape = collider.WorldShape(e.scale);
    if (!detail::SameKind(shape, e.applied)) {
        Unplace(e);
        retiredShapes.push_back(std::move(e.shape));
        e.shape = detail::MakeShape(shape);
        e.applied = shape;
    } else if (shape != e.applied) {
        detail::Resize(*e.shape, shape);
        e.applied = shape;
        e.resized = true;
    }
    if (moved || e.shapedBodies != bodiesVersion || !e.placed || e.trigger != collider.isTrigger) {
        BodyEntry* body = FindBody(collider.gameObject());
        bool inCompound = body && !collider.isTrigger;
        if (!e.placed || body != e.body || inCompound != e.inCompound ||
            (!inCompound && e.trigger != collider.isTrigger)) {
            Unplace(e);
            Place(e, body, inCompound);
        }
    }
    e.shapedPose = pose;
    e.shapedBodies = bodiesVersion;
}

BodyEntry* PhysicsWorld::Impl::FindBody(SceneObject& object) const {
    if (bodies.empty()) return nullptr;
    for (SceneObject* o = &object; o; o = o->parent())
        for (const auto& b : bodies)
            if (&b->rigidbody->gameObject() == o) return b.get();
    return nullptr;
}

void PhysicsWorld::Impl::Place(ColliderEntry& e, BodyEntry* body, bool inCompound) {
    e.placed = true;
    e.body = body;
    e.inCompound = inCompound;
    e.trigger = e.collider->isTrigger;
    if (inCompound) {
        body->rebuild = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    object->setUserPointer(&e);
    object->setUserIndex(detail::kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // A resting collider is left out of Bullet's bounds pass (the sync updates it when it moves).
    // Triggers stay awake: a pair is only tested when one side is, and a trigger must notice a
    // resting collider it passes through.
    if (!e.trigger) object->setActivationState(ISLAND_SLEEPING);
    object->setWorldTransform(detail::ColliderPose(*e.collider));
    e.posedPose = 0;  // posed above, but the next sync looks again
    if (e.trigger)
        world.addCollisionObject(object.get(), detail::kTriggerGroup, detail::kAllGroups);
    else
        world.addCollisionObject(object.get(), detail::kStaticGroup,
                                 detail::kDynamicGroup | detail::kTriggerGroup);
    e.object = std::move(object);
}

void PhysicsWorld::Impl::Unplace(ColliderEntry& e) {
    if (e.object) {
        world.removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.inCompound && e.body) {
        // The compound keeps the shape until its rebuild; nothing may find this collider through it.
        e.body->rebuild = true;
        std::replace(e.body->children.begin(), e.body->children.end(), &e,
                     static_cast<ColliderEntry*>(nullptr));
    }
    e.placed = false;
    e.body = nullptr;
    e.inCompound = false;
    e.childIndex = -1;
}

btTransform PhysicsWorld::Impl::ChildPose(const ColliderEntry& e) const {
    const BodyEntry& body = *e.body;
    const Collider& collider = *e.collider;
    // On the body's own object the offset is exact; below it, it is whatever the scene says.
    btTransform relative =
        &collider.gameObject() == &body.rigidbody->gameObject()
            ? btTransform(btQuaternion::getIdentity(), ToBt(collider.center * e.scale))
            : detail::ObjectPose(body.rigidbody->transform()).inverseTimes(detail::ColliderPose(collider));
    return body.principal.inverseTimes(relative);
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
    if (b.rebuild) {
        Rebuild(b);
        return;
    }
    const Rigidbody& rb = *b.rigidbody;
    if (rb.isKinematic != b.kinematic || MassOf(rb) != b.mass || rb.useGravity != b.gravity) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
        Configure(b);
        AddToWorld(b);
    }
    PushPose(b);
}

void PhysicsWorld::Impl::Rebuild(BodyEntry& b) {
    // Joint frames live in the body's centre-of-mass frame, which is about to move.
    DisconnectJointsOf(b);
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.children.clear();
    for (auto& e : colliders)
        if (e->body == &b && e->inCompound) {
            e->childIndex = static_cast<int>(b.children.size());
            b.children.push_back(e.get());
        }

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    b.principal.setIdentity();
    b.unitInertia = kUnitSphereInertia;
    massScratch.clear();
    float volume = 0;
    for (ColliderEntry* e : b.children) {
        compound->addChildShape(ChildPose(*e), e->shape.get());
        massScratch.push_back(detail::Volume(e->applied));
        volume += massScratch.back();
    }
    if (!b.children.empty()) {
        // The mass spreads over the colliders by volume (evenly when they have none).
        for (btScalar& m : massScratch)
            m = volume > 0 ? m / volume : 1.0f / static_cast<float>(massScratch.size());
        btVector3 inertia;
        compound->calculatePrincipalAxisTransform(massScratch.data(), b.principal, inertia);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, b.principal.inverseTimes(compound->getChildTransform(i)),
                                           false);
        compound->recalculateLocalAabb();
        b.unitInertia = inertia;
    }
    b.direct = b.children.size() == 1 && Centred(compound->getChildTransform(0));
    if (b.direct) compound->updateChildTransform(0, btTransform::getIdentity(), true);
    b.body->setCollisionShape(b.direct ? compound->getChildShape(0) : compound.get());
    b.compound = std::move(compound);
    b.rebuild = false;

    const Transform& t = b.rigidbody->transform();
    btTransform pose = detail::ObjectPose(t) * b.principal;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.seenPosition = t.position();
    b.seenRotation = t.rotation();
    Configure(b);
    AddToWorld(b);
}

void PhysicsWorld::Impl::Configure(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.mass = MassOf(rb);
    b.gravity = rb.useGravity;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet derives a kinematic body's velocity from its last pose; start that from here.
        body.setInterpolationWorldTransform(body.getWorldTransform());
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(b.mass, b.unitInertia * b.mass);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        body.setDamping(std::clamp(rb.linearDamping, 0.0f, 1.0f), std::clamp(rb.angularDamping, 0.0f, 1.0f));
        body.setSleepingThresholds(std::max(rb.sleepVelocity, 0.0f), std::max(rb.sleepAngularVelocity, 0.0f));
    }
    body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::AddToWorld(BodyEntry& b) {
    if (b.kinematic)
        world.addRigidBody(b.body.get(), detail::kKinematicGroup,
                           detail::kDynamicGroup | detail::kTriggerGroup);
    else
        world.addRigidBody(b.body.get(), detail::kDynamicGroup, detail::kAllGroups);
    if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

void PhysicsWorld::Impl::PushPose(BodyEntry& b) {
    const Transform& t = b.rigidbody->transform();
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    if (position == b.seenPosition && rotation == b.seenRotation) return;
    btTransform pose = ToBt(position, rotation) * b.principal;
    b.body->setWorldTransform(pose);
    if (!b.kinematic) {
        // Moved by code: a teleport, not a motion the simulation should have seen.
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
    }
    world.updateSingleAabb(b.body.get());
    b.seenPosition = position;
    b.seenRotation = rotation;
}

void PhysicsWorld::Impl::SyncPose(ColliderEntry& e) {
    if (e.object) {
        // Most colliders stand still from one frame to the next: only what moved is posed again.
        const Collider& collider = *e.collider;
        const std::uint64_t version = collider.transform().poseVersion();
        if (e.resized || version != e.posedPose || collider.center != e.posedCenter) {
            btTransform pose = detail::ColliderPose(collider);
            if (e.resized || !(pose == e.object->getWorldTransform())) {
                e.object->setWorldTransform(pose);
                world.updateSingleAabb(e.object.get());
            }
            e.posedPose = version;
            e.posedCenter = collider.center;
        }
    } else if (e.inCompound && e.body->inWorld) {
        btCompoundShape& compound = *e.body->compound;
        btTransform pose = ChildPose(e);
        if (e.body->direct && !Centred(pose)) {
            // Moved off the centre of mass: the body is simulated as its compound from now on.
            BodyEntry& b = *e.body;
            world.removeRigidBody(b.body.get());
            b.direct = false;
            b.body->setCollisionShape(&compound);
            AddToWorld(b);
        }
        if (e.resized || !NearlyEqual(pose, compound.getChildTransform(e.childIndex))) {
            compound.updateChildTransform(e.childIndex, pose, true);
            world.updateSingleAabb(e.body->body.get());
        }
    }
    e.resized = false;
}

}  // namespace engine
