// PhysicsWorld on Bullet: membership and the physics stage (sync, steps, write-back, contacts). The
// sync that keeps Bullet in step with the scene is bullet_sync.cpp.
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
}  // namespace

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

}  // namespace engine
