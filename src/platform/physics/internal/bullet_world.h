#pragma once
// The Bullet side of PhysicsWorld, shared by the bullet_*.cpp files and seen by nothing else:
// a browser build swaps these files for another backend behind the same public headers. What the
// world keeps for each collider, body and joint is here; how Bullet is set up to meet pairs and
// solve them is bullet_pipeline.h.
#include <algorithm>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_pipeline.h"
#include "platform/physics/physics_world.h"
#include "platform/ref.h"

namespace engine::detail {

struct BodyEntry;

struct ColliderEntry {
    Collider* collider = nullptr;
    Vec3 scale{1, 1, 1};    // the object's world scale when last read
    ColliderShape applied;  // what `shape` was last built or resized to
    std::unique_ptr<btConvexInternalShape> shape;
    bool resized = false;  // since its pose was last pushed
    // Placement: in a body's compound shape, or a collision object of its own.
    bool placed = false;
    BodyEntry* body = nullptr;  // the body it moves with, if any
    bool inCompound = false;
    int childIndex = -1;
    bool trigger = false;  // the flag `object` was added with
    std::unique_ptr<btCollisionObject> object;
    // What the last sync saw, so that one where nothing moved costs almost nothing: the object's
    // pose version when the shape and placement were checked, the bodies then, and the pose
    // version and centre that `object` was last posed for.
    std::uint64_t shapedPose = 0;
    std::uint64_t shapedBodies = 0;
    std::uint64_t posedPose = 0;
    Vec3 posedCenter{0, 0, 0};
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    // The body's colliders as one compound. A body of one collider on its centre of mass is
    // simulated as that collider's shape itself: Bullet tests the parts of a compound against what
    // they may touch only once their bounds overlap, so a thin limb would meet the floor only once
    // it is in it.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> children;  // compound child i; null once that collider left
    bool direct = false;                   // simulated as children[0]'s shape
    bool rebuild = true;                   // the compound's members changed
    bool inWorld = false;
    // The body's frame sits at the centre of mass, on the principal axes: this is that frame
    // in the object's frame.
    btTransform principal = btTransform::getIdentity();
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // for a mass of 1
    // The settings the Bullet body was configured with.
    bool kinematic = false;
    float mass = 0;
    bool gravity = false;
    // The object's pose when last pushed or written back; anything else means code moved it.
    Vec3 seenPosition{0, 0, 0};
    Quat seenRotation{kIdentity};
    // Forces added since the last step (Bullet forgets its own after every step call).
    btVector3 pendingForce{0, 0, 0};
    btVector3 pendingTorque{0, 0, 0};
};

struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* bodyA = nullptr;
    BodyEntry* bodyB = nullptr;  // null: held to the world
    // The rest pose, captured when the joint first connects to its current target: the joint's
    // frame in each object's frame (the world's when held to the world).
    bool captured = false;
    Ref<Rigidbody> capturedTarget;
    bool capturedToWorld = false;
    btTransform frameA;
    btTransform frameB;
};

// The body an object moves with (itself for a body), or null.
BodyEntry* OwnerBody(const btCollisionObject& object);
// The collider behind an object, `childIndex` picking one part of a body's compound.
ColliderEntry* ColliderOf(const btCollisionObject& object, int childIndex);
// Shapes (bullet_shapes.cpp).
std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderShape& shape);
bool SameKind(const ColliderShape& a, const ColliderShape& b);
void Resize(btConvexInternalShape& shape, const ColliderShape& to);
float Volume(const ColliderShape& shape);
void SetHalfExtents(btBoxShape& box, const btVector3& halfExtents);

// Poses, read from the scene: an object's origin and rotation, and a collider's centre.
btTransform ObjectPose(const Transform& transform);
btTransform ColliderPose(const Collider& collider);

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Sync: everything the scene changed since the last call reaches Bullet.
    void Sync();
    void SyncShape(detail::ColliderEntry& entry);
    void SyncBody(detail::BodyEntry& body);
    void SyncPose(detail::ColliderEntry& entry);
    void Place(detail::ColliderEntry& entry, detail::BodyEntry* body, bool inCompound);
    void Unplace(detail::ColliderEntry& entry);
    void Rebuild(detail::BodyEntry& body);
    void Configure(detail::BodyEntry& body);
    void AddToWorld(detail::BodyEntry& body);
    void PushPose(detail::BodyEntry& body);
    detail::BodyEntry* FindBody(SceneObject& object) const;
    btTransform ChildPose(const detail::ColliderEntry& entry) const;
    bool AnySimulated() const;
    bool AnyJointSimulated() const;

    // Stepping.
    void Step(float seconds);
    void WriteBack();

    // Joints (bullet_joints.cpp).
    void ConnectJoints();
    void Capture(detail::JointEntry& joint, detail::BodyEntry& a, detail::BodyEntry* b);
    void Connect(detail::JointEntry& joint, detail::BodyEntry& a, detail::BodyEntry* b);
    void Disconnect(detail::JointEntry& joint);
    void DisconnectJointsOf(const detail::BodyEntry& body);

    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4 MiB made
    // up front, for worlds of thousands of bodies; a board and a ragdoll touch in tens of pairs.
    // Pairs past the pools come from Bullet's heap, which keeps them for reuse.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Contacts (bullet_contacts.cpp).
    void ScanContacts();
    void SendEvents();
    void Forget(const detail::ColliderEntry& entry);

    detail::ContactConfiguration configuration{PoolSizes()};
    detail::FilteringDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    detail::ReservingSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btCollisionObject queryObject;  // stands for the query's shape in narrowphase tests

    std::vector<std::unique_ptr<detail::ColliderEntry>> colliders;
    std::vector<std::unique_ptr<detail::ColliderEntry>> spareColliders;  // of colliders that left
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies;
    std::uint64_t bodiesVersion = 1;  // changes whenever a body joins or leaves
    std::vector<std::unique_ptr<detail::JointEntry>> joints;
    // Shapes of colliders that left, kept until no compound refers to them (the next Sync).
    std::vector<std::unique_ptr<btConvexInternalShape>> retiredShapes;
    std::vector<btScalar> massScratch;
    std::vector<std::pair<int, detail::BodyEntry*>> writeOrder;

    // Pairs that touched in the last physics stage, sorted by key, and the new ones to tell.
    struct Touch {
        const detail::ColliderEntry* a = nullptr;  // a < b
        const detail::ColliderEntry* b = nullptr;
        bool was = false;
        bool trigger = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 0, 0};  // towards a
    };
    struct Event {
        Ref<Collider> a, b;
        bool trigger = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 0, 0};  // towards a
    };
    std::vector<Touch> touching;
    std::vector<Touch> scanned;
    std::vector<Event> events;
    std::vector<Ref<Component>> listeners;
};

}  // namespace engine
