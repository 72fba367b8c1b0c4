// Contact and trigger notifications: after every physics stage the dispatcher's contact
// manifolds are read, and each collider pair that touches now but did not in the previous stage
// is told once.
#include <algorithm>
#include <functional>

#include "platform/physics/collision.h"
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/bullet_world.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ToVec3;

namespace detail {

BodyEntry* OwnerBody(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyObject) return static_cast<BodyEntry*>(object.getUserPointer());
    if (object.getUserIndex() == kColliderObject)
        return static_cast<ColliderEntry*>(object.getUserPointer())->body;
    return nullptr;
}

ColliderEntry* ColliderOf(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyObject) return nullptr;
    const BodyEntry& body = *static_cast<BodyEntry*>(object.getUserPointer());
    const auto& children = body.children;
    if (body.direct) childIndex = 0;  // the shape is the one collider's
    return childIndex >= 0 && childIndex < static_cast<int>(children.size()) ? children[childIndex] : nullptr;
}

bool PairWanted(const btCollisionObject& a, const btCollisionObject& b) {
    BodyEntry* owner = OwnerBody(a);
    return !owner || owner != OwnerBody(b);
}

}  // namespace detail

namespace {

bool Before(const ColliderEntry* x, const ColliderEntry* y) {
    return std::less<const ColliderEntry*>()(x, y);
}

bool KeyBefore(const PhysicsWorld::Impl::Touch& x, const PhysicsWorld::Impl::Touch& y) {
    return x.a != y.a ? Before(x.a, y.a) : Before(x.b, y.b);
}

bool Simulated(const ColliderEntry& e) {
    return e.inCompound && !e.body->kinematic;
}

}  // namespace

void PhysicsWorld::Impl::ScanContacts() {
    scanned.clear();
    // The two lists trade places every frame. Both start with room for a busy scene (a ragdoll
    // on the floor touches in some twenty places) and keep the room of the busiest frame so far,
    // so that the one in turn never grows on a later frame as busy.
    constexpr std::size_t kRoom = 64;
    if (scanned.capacity() < std::max(kRoom, touching.capacity()))
        scanned.reserve(std::max(kRoom, touching.capacity()));
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0) continue;
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        // A pair the rules no longer want keeps its manifold from before; it is not touching.
        if (!detail::PairWanted(object0, object1)) continue;

        int deepest = 0;
        for (int k = 1; k < manifold.getNumContacts(); ++k)
            if (manifold.getContactPoint(k).getDistance() < manifold.getContactPoint(deepest).getDistance())
                deepest = k;
        const btManifoldPoint& point = manifold.getContactPoint(deepest);
        ColliderEntry* c0 = detail::ColliderOf(object0, point.m_index0);
        ColliderEntry* c1 = detail::ColliderOf(object1, point.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        bool trigger = c0->collider->isTrigger || c1->collider->isTrigger;
        if (!trigger && !Simulated(*c0) && !Simulated(*c1)) continue;

        Touch touch;
        bool swapped = Before(c1, c0);
        touch.a = swapped ? c1 : c0;
        touch.b = swapped ? c0 : c1;
        touch.was = std::binary_search(touching.begin(), touching.end(), touch, KeyBefore);
        // Bullet keeps points a little apart in the manifold; a pair starts touching when they
        // meet, and stays touching until Bullet lets go of the last point.
        if (!touch.was && point.getDistance() > 0) continue;
        touch.trigger = trigger;
        touch.point = ToVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        Vec3 towards0 = ToVec3(point.m_normalWorldOnB);  // Bullet's normal points from body 1 to body 0
        touch.normal = swapped ? -towards0 : towards0;
        scanned.push_back(touch);
    }
    std::sort(scanned.begin(), scanned.end(), KeyBefore);
    scanned.erase(std::unique(scanned.begin(), scanned.end(),
                              [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                  scanned.end());
    for (const Touch& t : scanned)
        if (!t.was)
            events.push_back(
                {Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider), t.trigger, t.point, t.normal});
    touching.swap(scanned);
}

void PhysicsWorld::Impl::Forget(const ColliderEntry& entry) {
    // A collider that comes back starts afresh: its first touch is news again.
    std::erase_if(touching, [&](const Touch& t) { return t.a == &entry || t.b == &entry; });
}

void PhysicsWorld::Impl::SendEvents() {
    // A listener may destroy either object, disable colliders or run queries: everything is
    // checked again before each call, and the list of events is not touched until the end.
    auto tell = [&](const Ref<Collider>& self, const Ref<Collider>& other, const Event& e,
                    const Vec3& normal) {
        if (!self || !other) return;
        listeners.clear();
        for (const auto& component : self->gameObject().components()) listeners.emplace_back(component.get());
        for (const Ref<Component>& listener : listeners) {
            if (!listener || !self || !other) continue;
            if (e.trigger) {
                listener->OnTriggerEnter(*other);
            } else {
                Collision collision{other.get(), self.get(), e.point, normal};
                listener->OnCollisionEnter(collision);
            }
        }
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event e = events[i];
        tell(e.a, e.b, e, e.normal);
        tell(e.b, e.a, e, -e.normal);
    }
    events.clear();
}

}  // namespace engine
