#pragma once
// Bullet's collision pipeline as the physics world sets it up: which pairs of objects meet, how far
// apart their contacts begin, how many points a pair looks for, and the room the solver makes
// ahead. Seen only by the bullet_*.cpp files.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// What a btCollisionObject's user pointer holds, told by its user index.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Broadphase groups, so that pairs that can never matter (two colliders without bodies, a
// kinematic body against one) never reach the narrowphase.
enum Group : int {
    kDynamicGroup = 1,
    kStaticGroup = 2,
    kKinematicGroup = 4,
    kTriggerGroup = 8,
    kAllGroups = -1
};

// Bullet keeps a contact from a distance of a fiftieth of the shape's size on, which for a thin
// limb (a forearm of radius 0.05) is less than it falls in one step; so a body meets what it is
// about to hit from a little further away, and the solver stops it at the surface instead of
// finding it already sunk in.
constexpr btScalar kContactReach = 0.04f;

// Rules on top of the broadphase groups: a trigger never fires for the body it moves with.
bool PairWanted(const btCollisionObject& a, const btCollisionObject& b);

// Bullet's solver grows its working arrays to the busiest step so far, in blocks too large for
// the recycled ones: a ragdoll landing in a way it never did would make it allocate mid-game.
// Room is made ahead for every jointed body lying on the floor.
class ReservingSolver final : public btSequentialImpulseConstraintSolver {
public:
    void Reserve(int bodies, int joints) {
        const int contacts = 8 * bodies;   // two touching pairs of four points each
        const int jointRows = 6 * joints;  // a cone or a hinge with its limits
        m_tmpSolverBodyPool.reserve(bodies + 1);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(2 * contacts);
        m_tmpSolverNonContactConstraintPool.reserve(jointRows);
        m_orderNonContactConstraintPool.reserve(jointRows);
        m_tmpConstraintSizesPool.reserve(joints);
    }
};

// Bullet finds one contact point between two convex shapes per step, the nearest: a limb landing
// at a slant touches down at one end, and its other end swings down into the floor before it is
// the nearer one. Pairs with a body in them look for more points around the first (shapes touching
// without bodies, as the game's colliders do, keep the single point).
class ContactConfiguration final : public btDefaultCollisionConfiguration {
public:
    explicit ContactConfiguration(const btDefaultCollisionConstructionInfo& info)
        : btDefaultCollisionConfiguration(info), bodyPairs_(m_pdSolver) {}
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int type0, int type1) override {
        btCollisionAlgorithmCreateFunc* f =
            btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(type0, type1);
        return f == m_convexConvexCreateFunc ? &bodyPairs_ : f;
    }

private:
    struct BodyPairs final : btConvexConvexAlgorithm::CreateFunc {
        using btConvexConvexAlgorithm::CreateFunc::CreateFunc;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            const bool body = a->getCollisionObject()->getUserIndex() == kBodyObject ||
                              b->getCollisionObject()->getUserIndex() == kBodyObject;
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btConvexConvexAlgorithm));
            return new (memory) btConvexConvexAlgorithm(info.m_manifold, info, a, b, m_pdSolver,
                                                        body ? kPerturbations : 0, kEnoughPoints);
        }
        static constexpr int kPerturbations = 5;  // tilts of the shape to look for points at
        static constexpr int kEnoughPoints = 3;   // no more looking once a pair has this many
    };
    BodyPairs bodyPairs_;
};

class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && PairWanted(*a, *b);
    }
    // A pair keeps its contacts from the nearer of the two sides' reaches, a body's being at least
    // kContactReach.
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
        manifold->setContactBreakingThreshold(std::min(Reach(*a), Reach(*b)));
        return manifold;
    }

private:
    static btScalar Reach(const btCollisionObject& object) {
        const btScalar own =
            object.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold);
        return object.getUserIndex() == kBodyObject ? std::max(own, kContactReach) : own;
    }
};

}  // namespace engine::detail
