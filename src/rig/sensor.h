#pragma once
// Sensors: an oriented box on an owner object that its user polls. CheckCollisions collects the
// colliders inside the box (at most ten, trigger volumes included) into `hits`; the advanced
// sensor also tells which colliders came in and which left since its previous query.
//
// When more than ten colliders overlap, the ten nearest the box's centre are reported (nearer
// first), so a crowded box reports the same set from query to query. A sensor without an owner
// or parameters finds nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/asset.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "rig/sensor_parameters.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace sensor_detail {
constexpr int kMaxHits = 10;
// Every collider in the box (up to the scratch capacity), nearest the centre first; writes the
// first kMaxHits of them to `hits` and returns how many those are. `all` (optional) receives the
// whole set.
int Query(const engine::SceneObject* owner, const SensorParameters* parameters,
          std::array<engine::Collider*, kMaxHits>& hits, std::vector<engine::Collider*>* all);
engine::Vec3 Center(const engine::SceneObject& owner, const SensorParameters& parameters);
engine::Quat Rotation(const engine::SceneObject& owner, const SensorParameters& parameters);
}  // namespace sensor_detail

// What both sensors hold and answer: the authored box and the colliders of the last query.
class SensorCore {
public:
    bool drawGizmo = false;
    engine::Ref<engine::SceneObject> owner;
    std::shared_ptr<SensorParameters> parameters;
    std::int32_t hitCount = 0;
    std::array<engine::Collider*, sensor_detail::kMaxHits> hits{};

    bool noOwner() const { return !owner; }
    bool noParameters() const { return !parameters; }
    engine::Vec3 Center() const;
    engine::Vec3 Size() const;
    engine::Quat Rotation() const;
    // The colliders of the last query. Read them in the frame of the query: a collider destroyed
    // later leaves a dangling entry.
    const engine::Collider* const* Hits() const { return hits.data(); }

    void Describe(engine::Fields& f);

protected:
    // Fills `hits` and `hitCount`; `all` (optional) receives every collider in the box.
    void Query(std::vector<engine::Collider*>* all);
};

class Sensor : public SensorCore {
public:
    Sensor() = default;
    virtual ~Sensor() = default;

    virtual void CheckCollisions();
};

// The same sensor as a data asset, for users that share one sensor between objects.
class ScriptableSensor : public engine::DataAsset, public SensorCore {
public:
    static constexpr const char* TypeName = "ScriptableSensor";
    virtual void CheckCollisions();

    void Describe(engine::Fields& f) override;
};

// A sensor that reports colliders coming into and leaving its box, query to query. It follows
// every collider in the box, not only the ten it reports in `hits`, so a crowded box does not
// flicker colliders in and out. A collider destroyed while inside is dropped without an exit.
class AdvancedSensor : public Sensor {
public:
    AdvancedSensor() = default;
    // A copy (a cloned template) takes the authored box, not the listeners or what is inside.
    AdvancedSensor(const AdvancedSensor& other) : Sensor(other), debugInfo(other.debugInfo) {}
    AdvancedSensor& operator=(const AdvancedSensor& other) {
        Sensor::operator=(other);
        debugInfo = other.debugInfo;
        return *this;
    }

    bool debugInfo = false;
    std::vector<engine::Ref<engine::Collider>> lastFrameHits;  // in the order they came in
    std::vector<engine::Collider*> entered;
    std::vector<engine::Collider*> exited;
    engine::Event<engine::Collider*> ColliderEnteredEvent;
    engine::Event<engine::Collider*> ColliderExitedEvent;

    void CheckCollisions() override;

    void Describe(engine::Fields& f);

private:
    std::vector<engine::Collider*> current_;
};
