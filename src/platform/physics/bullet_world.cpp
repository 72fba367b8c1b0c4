// PhysicsWorld on Bullet: membership, keeping Bullet in step with the scene, and the physics stage.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/bullet_heap.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/time.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::JointEntry;
using detail::ToBt;
using detail::ToVec3;

namespace {

// Frames are cut into equal steps no longer than this, for a stable simulation...
constexpr float kMaxStep = 1.0f / 50;
// ...or, while jointed bodies are simulated, than this: a chain of limbs holds its joints' limits
// only in short steps, and a forearm of radius 0.05 falling at 5 m/s then moves a fifth of its
// thickness per step, so that it is stopped at the floor before it sinks in...
constexpr float kJointedStep = 1.0f / 240;
// ...and beyond this many (a frame of 0.16 s, or of 1/20 s in the short steps) the simulation falls
// behind the clock rather than spiral into ever longer frames.
constexpr int kMaxSteps = 8;
constexpr int kMaxJointedSteps = 12;
// How long a body stays below its sleep speeds before it falls asleep (with every body it touches
// or is jointed to).
constexpr float kSleepDelay = 0.5f;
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

// ---- Lifetime and membership ----

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -Physics::kStandardGravity, 0));
    // Bullet keeps the delay in one setting for every world; ours is the same for all of them.
    gDeactivationTime = kSleepDelay;
    // Bullet would recompute the bounds of every object on every collision pass; the sync keeps
    // those of the objects it moves up to date itself, and awake bodies are still done by Bullet.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& joint : joints) Disconnect(*joint);
    for (auto& body : bodies)
        if (body->inWorld) world.removeRigidBody(body->body.get());
    for (auto& collider : colliders)
        if (collider->object) world.removeCollisionObject(collider->object.get());
}

PhysicsWorld::PhysicsWorld(Scene&) {
    detail::RouteBulletAllocations();
    impl_ = std::make_unique<Impl>();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& collider) {
    // A ragdoll's colliders leave and come back with every switch; their entries are kept for it.
    std::unique_ptr<ColliderEntry> entry;
    if (impl_->spareColliders.empty()) {
        entry = std::make_unique<ColliderEntry>();
    } else {
        entry = std::move(impl_->spareColliders.back());
        impl_->spareColliders.pop_back();
        *entry = ColliderEntry{};
    }
    entry->collider = &collider;
    entry->scale = collider.transform().lossyScale();
    entry->applied = collider.WorldShape(entry->scale);
    entry->shape = detail::MakeShape(entry->applied);
    collider.entry_ = entry.get();
    collider.world_ = this;
    impl_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    impl_->Unplace(*entry);
    impl_->Forget(*entry);
    impl_->retiredShapes.push_back(std::move(entry->shape));
    auto& colliders = impl_->colliders;
    const auto at =
        std::find_if(colliders.begin(), colliders.end(), [&](const auto& e) { return e.get() == entry; });
    impl_->spareColliders.push_back(std::move(*at));
    colliders.erase(at);
    collider.entry_ = nullptr;
    collider.world_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &body;
    entry->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, entry->compound.get());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserPointer(entry.get());
    entry->body->setUserIndex(detail::kBodyObject);
    body.entry_ = entry.get();
    body.world_ = this;
    impl_->bodies.push_back(std::move(entry));
    ++impl_->bodiesVersion;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyEntry* entry = body.entry_;
    if (!entry) return;
    impl_->DisconnectJointsOf(*entry);
    for (auto& collider : impl_->colliders)
        if (collider->body == entry) impl_->Unplace(*collider);
    if (entry->inWorld) impl_->world.removeRigidBody(entry->body.get());
    std::erase_if(impl_->bodies, [&](const auto& e) { return e.get() == entry; });
    ++impl_->bodiesVersion;
    body.entry_ = nullptr;
    body.world_ = nullptr;
}

void PhysicsWorld::Add(Joint& joint) {
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    joint.entry_ = entry.get();
    joint.world_ = this;
    impl_->joints.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Joint& joint) {
    JointEntry* entry = joint.entry_;
    if (!entry) return;
    impl_->Disconnect(*entry);
    std::erase_if(impl_->joints, [&](const auto& e) { return e.get() == entry; });
    joint.entry_ = nullptr;
    joint.world_ = nullptr;
}

void PhysicsWorld::Refresh() {
    impl_->Sync();
}

Vec3 PhysicsWorld::gravity() const {
    return ToVec3(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bullet passes the change on to awake bodies only; sleeping ones would wake to the old pull.
    for (auto& body : impl_->bodies)
        if (body->inWorld && !body->kinematic && body->gravity) {
            body->body->setGravity(ToBt(gravity));
            body->body->activate();
        }
}

// ---- The physics stage ----

void PhysicsWorld::OnPhysicsStage() {
    Impl& w = *impl_;
    if (w.colliders.empty() && w.bodies.empty()) return;
    w.Sync();
    float seconds = Time::deltaTime();
    if (w.AnySimulated() && seconds > 0) {
        w.Step(seconds);
        w.WriteBack();
    } else {
        // Triggers moved by code must still notice what they pass through.
        w.world.performDiscreteCollisionDetection();
    }
    w.ScanContacts();
    w.SendEvents();
}

bool PhysicsWorld::Impl::AnySimulated() const {
    return std::any_of(bodies.begin(), bodies.end(),
                       [](const auto& b) { return b->inWorld && !b->kinematic; });
}

bool PhysicsWorld::Impl::AnyJointSimulated() const {
    return std::any_of(joints.begin(), joints.end(), [](const auto& j) {
        return j->constraint && ((j->bodyA && !j->bodyA->kinematic) || (j->bodyB && !j->bodyB->kinematic));
    });
}

void PhysicsWorld::Impl::Step(float seconds) {
    const bool jointed = AnyJointSimulated();
    const float longest = jointed ? kJointedStep : kMaxStep;
    int steps =
        std::clamp(static_cast<int>(std::ceil(seconds / longest)), 1, jointed ? kMaxJointedSteps : kMaxSteps);
    float step = std::min(seconds / static_cast<float>(steps), longest);
    for (int i = 0; i < steps; ++i) {
        for (auto& b : bodies)
            if (b->inWorld && !b->kinematic) {
                b->body->applyCentralForce(b->pendingForce);
                b->body->applyTorque(b->pendingTorque);
            }
        world.stepSimulation(step, 0, step);
    }
    for (auto& b : bodies) b->pendingForce = b->pendingTorque = btVector3(0, 0, 0);
}

void PhysicsWorld::Impl::WriteBack() {
    // Parents first: a child written before its parent would be carried off by the parent's move.
    writeOrder.clear();
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic) continue;
        int depth = 0;
        for (SceneObject* o = b->rigidbody->gameObject().parent(); o; o = o->parent()) ++depth;
        writeOrder.emplace_back(depth, b.get());
    }
    std::sort(writeOrder.begin(), writeOrder.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder) {
        btTransform pose = b->body->getWorldTransform() * b->principal.inverse();
        Transform& t = b->rigidbody->transform();
        t.SetPositionAndRotation(ToVec3(pose.getOrigin()), detail::ToQuat(pose.getRotation()));
        b->seenPosition = t.position();
        b->seenRotation = t.rotation();
    }
}

// ---- Sync ----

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
