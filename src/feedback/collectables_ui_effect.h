#pragma once
// CollectablesUIEffect: a burst of coins on the UI. The coins spring out from the origin into a
// squeezed ring (`durationA`), then fly each at its own speed to the destination (the slowest in
// `durationB`); the destination may pulse when they are all in. Or, from points of the world,
// they fly straight from where those points are seen on the screen.
//
// One burst at a time: a burst started while another is under way first ends that one (its
// coins go back to the pool and its completion is announced), so no coin is left stranded.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/game_events.h"
#include "platform/bound_event.h"
#include "platform/component.h"
#include "platform/curve.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/template.h"

namespace engine {
class RectTransform;
}

class CollectablesUIEffect : public engine::Component {
public:
    static constexpr const char* TypeName = "CollectablesUIEffect";
    std::shared_ptr<engine::Template> coinTemplate;
    float squizeFactor = 0.5f;
    int count = 10;
    float radius = 200;
    float offset = 20;  // degrees of random jitter either way
    float durationA = 0.28f;
    float durationB = 0.8f;
    float maxSpeedMultiplier = 2;
    engine::Ref<engine::RectTransform> originAnchor;
    engine::Ref<engine::RectTransform> destinationAnchor;
    bool doDestinationPulse = false;
    engine::Curve pulseCurve = engine::Curve::Constant(1);
    float pulseDuration = 0.3f;
    engine::Vec2 destination{0, 0};
    float progress = 0;
    std::vector<engine::Ref<engine::SceneObject>> instances;
    std::vector<engine::Vec2> destinations;
    std::vector<float> multipliers;
    std::shared_ptr<ParameterlessGameEvent> effectCompleteEvent;
    engine::BoundEvent<> OnCompleteCallback;
    engine::Event<> EffectCompleteEvent;

    void Describe(engine::Fields& f) override;

    void DoEffect();
    void DoEffect(std::function<void()> onComplete);
    void DoEffect(std::span<const engine::Vec3> worldPositions);
    void Spawn();
    void Spawn(std::span<const engine::Vec3> worldPositions);

    bool playing() const { return playing_; }

protected:
    void OnDisable() override;

private:
    engine::Routine Jump(bool ringPhase, std::function<void()> onComplete);
    // Ends a burst under way at once: coins back, destination at rest, completion announced.
    void FinishRunningBurst();
    void ReleaseCoins();
    void Complete(const std::function<void()>& onComplete);
    engine::RectTransform* CoinRect(std::size_t i) const;

    bool playing_ = false;
    engine::RoutineHandle routine_{};
    std::function<void()> pendingComplete_;  // the running burst's own completion action
    std::vector<engine::Vec2> starts_;       // reused by every burst
    std::vector<char> arrived_;              // per coin: handed back already
};
