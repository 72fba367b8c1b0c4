/*
 * Turns an owner's transform and an authored box into a physics overlap query, and keeps the
 * nearest colliders. The plain and the asset sensor stop there, while the advanced one takes the
 * whole set and compares it with the colliders it remembers to raise enter and exit events.
 * Results change only when CheckCollisions is called.
 */
#include "rig/sensor.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene_object.h"

void SensorParameters::Describe(engine::Fields& f) {
    f("layerMask", layerMask);
    f("size", size);
    f("center", center);
    f("rotationOffset", rotationOffset);
}

namespace sensor_detail {
namespace {
// Room for a crowded box; what lies beyond is dropped, farthest first by the ordering below.
constexpr int kScratch = 64;
}  // namespace

engine::Vec3 Center(const engine::SceneObject& owner, const SensorParameters& parameters) {
    return owner.transform().TransformPoint(parameters.center);
}

engine::Quat Rotation(const engine::SceneObject& owner, const SensorParameters& parameters) {
    // The offset turns the box about the owner's own axes and leaves its centre where it was.
    return owner.transform().rotation() * parameters.rotationOffset;
}

// Entries of `hits` past the returned count keep what an earlier query left there, so readers must
// stop at the count.
int Query(const engine::SceneObject* owner, const SensorParameters* parameters,
          std::array<engine::Collider*, kMaxHits>& hits, std::vector<engine::Collider*>* all) {
    if (all) all->clear();
    if (!owner || !parameters) return 0;
    engine::Collider* found[kScratch];
    const engine::Vec3 center = Center(*owner, *parameters);
    // The overlap takes half extents: an edge of 1 reaches 0.5 to each side. The owner's scale is
    // not applied to the size.
    const int n = engine::Physics::OverlapBoxNonAlloc(
        center, parameters->size * 0.5f, Rotation(*owner, *parameters), found, kScratch,
        static_cast<std::uint32_t>(parameters->layerMask), engine::QueryTriggers::Collide);
    // Nearest the centre first; equal distances by creation order, so the choice never depends
    // on the broadphase's order.
    auto key = [&](const engine::Collider* c) {
        // The squared distance orders the same as the distance and saves a root: an offset of (1,
        // 2, 2) gives 9 instead of 3.
        const engine::Vec3 d = c->transform().TransformPoint(c->center) - center;
        return glm::dot(d, d);
    };
    std::sort(found, found + n, [&](const engine::Collider* a, const engine::Collider* b) {
        const float ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a->slot() < b->slot();
    });
    // With 14 colliders found, `hits` gets the nearest 10 and `all` gets the 14.
    const int count = std::min(n, kMaxHits);
    std::copy(found, found + count, hits.begin());
    if (all) all->assign(found, found + n);
    return count;
}
}  // namespace sensor_detail

// ---- SensorCore ------------------------------------------------------------------------------

void SensorCore::Describe(engine::Fields& f) {
    f("drawGizmo", drawGizmo);
    f("owner", owner);
    f("parameters", parameters);
}

// Needs both owner and parameters; check noOwner() and noParameters() first.
engine::Vec3 SensorCore::Center() const {
    return sensor_detail::Center(*owner, *parameters);
}
engine::Vec3 SensorCore::Size() const {
    return parameters->size;
}
engine::Quat SensorCore::Rotation() const {
    return sensor_detail::Rotation(*owner, *parameters);
}

void SensorCore::Query(std::vector<engine::Collider*>* all) {
    hitCount = sensor_detail::Query(owner.get(), parameters.get(), hits, all);
}

void Sensor::CheckCollisions() {
    Query(nullptr);
}

void ScriptableSensor::CheckCollisions() {
    Query(nullptr);
}

void ScriptableSensor::Describe(engine::Fields& f) {
    SensorCore::Describe(f);
}

// ---- AdvancedSensor --------------------------------------------------------------------------

void AdvancedSensor::Describe(engine::Fields& f) {
    Sensor::Describe(f);
    f("debugInfo", debugInfo);
}

// If the last query held A and B and this one finds B and C, C enters and A exits. Losing the
// owner empties the query, so everything remembered exits.
void AdvancedSensor::CheckCollisions() {
    entered.clear();
    exited.clear();
    Query(&current_);

    // A collider destroyed since the last query can neither be told about nor compared: it goes.
    std::erase_if(lastFrameHits, [](const engine::Ref<engine::Collider>& c) { return !c; });
    auto inLast = [&](engine::Collider* c) {
        return std::any_of(lastFrameHits.begin(), lastFrameHits.end(),
                           [&](const engine::Ref<engine::Collider>& r) { return r.get() == c; });
    };
    for (engine::Collider* c : current_)
        if (!inLast(c) && std::find(entered.begin(), entered.end(), c) == entered.end()) entered.push_back(c);
    // Both lists are complete before lastFrameHits changes, because this loop walks it.
    for (const engine::Ref<engine::Collider>& r : lastFrameHits)
        if (std::find(current_.begin(), current_.end(), r.get()) == current_.end()) exited.push_back(r.get());

    for (engine::Collider* c : entered) {
        // Remembered before the event, so a listener already finds the collider in lastFrameHits.
        // Entries are raised before exits.
        lastFrameHits.emplace_back(c);
        ColliderEnteredEvent.Raise(c);
    }
    for (engine::Collider* c : exited) {
        std::erase_if(lastFrameHits, [&](const engine::Ref<engine::Collider>& r) { return r.get() == c; });
        ColliderExitedEvent.Raise(c);
    }
}
