/*
 * Plays a burst of pooled coins as one routine and announces when it ends. DoEffect ends any
 * running burst, Spawn fills instances, destinations and multipliers, and Jump then moves the
 * coins from those lists. The three lists share one index per coin, and arrived_ records which
 * coins have gone back to the pool. A burst ends in one of three ways: Jump runs out,
 * FinishRunningBurst cuts it short and still announces completion, or OnDisable drops it silently.
 */
#include "feedback/collectables_ui_effect.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "board/game_random.h"
#include "foundation/scene_object_pools_manager.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292;

// GameRandom() gives its generator by reference, so each burst advances the sequence that its
// other users draw from.
float Draw01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(GameRandom());
}

// Both phases treat a zero length as "already there", where dividing would give 0/0.
float Fraction(float t, float duration) {
    return duration > 0 ? t / duration : 1.0f;
}

}  // namespace

void CollectablesUIEffect::Describe(engine::Fields& f) {
    f("coinTemplate", coinTemplate)("squizeFactor", squizeFactor)("count", count)("radius", radius);
    f("offset", offset)("durationA", durationA)("durationB", durationB)("maxSpeedMultiplier",
                                                                        maxSpeedMultiplier);
    f("originAnchor", originAnchor)("destinationAnchor", destinationAnchor);
    f("doDestinationPulse", doDestinationPulse)("pulseCurve", pulseCurve)("pulseDuration", pulseDuration);
    f("effectCompleteEvent", effectCompleteEvent)("OnCompleteCallback", OnCompleteCallback);
}

// Null when the coin is gone or has no RectTransform, and callers then skip it. The index is not
// checked and must be below instances.size().
engine::RectTransform* CollectablesUIEffect::CoinRect(std::size_t i) const {
    engine::SceneObject* coin = instances[i].get();
    return coin ? coin->GetComponent<engine::RectTransform>() : nullptr;
}

void CollectablesUIEffect::DoEffect() {
    DoEffect(std::function<void()>{});
}

void CollectablesUIEffect::DoEffect(std::function<void()> onComplete) {
    FinishRunningBurst();
    Spawn();
    // Started even when Spawn took no coins: Jump then runs its usual time over empty lists, and
    // onComplete is still called.
    routine_ = StartRoutine(Jump(true, std::move(onComplete)));
}

void CollectablesUIEffect::DoEffect(std::span<const engine::Vec3> worldPositions) {
    FinishRunningBurst();
    Spawn(worldPositions);
    // No ring phase here: this Spawn stores each coin's starting place in destinations, which is
    // where the flight phase begins.
    routine_ = StartRoutine(Jump(false, {}));
}

void CollectablesUIEffect::Spawn() {
    // Spawn can be called on its own, so it too must end a running burst before clearing the lists
    // that ReleaseCoins needs to return the coins.
    FinishRunningBurst();
    instances.clear();
    destinations.clear();
    multipliers.clear();
    SceneObjectPoolsManager* pools = SceneObjectPoolsManager::Instance();
    if (!originAnchor || !destinationAnchor || !coinTemplate || !pools) {
        engine::Log::Error(
            gameObject().Path() +
                ": CollectablesUIEffect needs originAnchor, destinationAnchor, coinTemplate and "
                "a SceneObjectPoolsManager",
            this);
        return;
    }
    engine::SceneObject& origin = originAnchor->gameObject();
    // Expressed in the origin's local space because the coins become its children. The other Spawn
    // parents them to the destination and so converts into that space instead.
    destination = engine::ScreenPointToLocal(origin, engine::ScreenCenter(destinationAnchor->gameObject()));
    for (int i = 0; i < count; ++i) {
        const float r = Draw01();
        // Coins are spread evenly round the circle, then jittered by up to offset degrees. With
        // offset 20 and count 10, coin 3 with r = 0.75 gets 0.75 * 40 - 20 = 10 on top of 108, so
        // 118 degrees.
        const float angle =
            r * (2 * offset) - offset + (static_cast<float>(i) / static_cast<float>(count)) * 360;
        const double radians = angle * kDegreesToRadians;
        engine::SceneObject* coin = pools->GetElement(coinTemplate).first;
        // Skipping before any of the three lists grows keeps their indices in step.
        if (!coin) continue;
        coin->transform().SetParent(&origin.transform(), false);
        coin->transform().SetAsLastSibling();
        if (auto* rect = coin->GetComponent<engine::RectTransform>()) engine::SetLocalPosition(*rect, {0, 0});
        coin->transform().SetLocalScale({1, 1, 1});
        instances.emplace_back(coin);
        // Angle 0 points along positive y, as sine gives x. With radius 200 and squizeFactor 0.5
        // the ring reaches 200 sideways but only 100 up and down.
        destinations.emplace_back(static_cast<float>(radius * std::sin(radians)),
                                  static_cast<float>(radius * std::cos(radians) * squizeFactor));
        // The draw that set the jitter also sets the coin's speed, so the two are linked.
        multipliers.push_back(r);
    }
}

void CollectablesUIEffect::Spawn(std::span<const engine::Vec3> worldPositions) {
    FinishRunningBurst();
    instances.clear();
    destinations.clear();
    multipliers.clear();
    SceneObjectPoolsManager* pools = SceneObjectPoolsManager::Instance();
    engine::Camera* camera = engine::Camera::main();
    if (!destinationAnchor || !coinTemplate || !pools || !camera) return;
    engine::SceneObject& target = destinationAnchor->gameObject();
    destination = engine::ScreenPointToLocal(target, engine::ScreenCenter(target));
    for (const engine::Vec3& world : worldPositions) {
        engine::SceneObject* coin = pools->GetElement(coinTemplate).first;
        if (!coin) continue;
        coin->transform().SetParent(&target.transform(), false);
        coin->transform().SetAsLastSibling();
        const engine::Vec3 screen = camera->WorldToScreenPoint(world);
        auto* rect = coin->GetComponent<engine::RectTransform>();
        if (rect) engine::PlaceAtScreenPoint(*rect, {screen.x, screen.y});
        instances.emplace_back(coin);
        // Read back only after the coin has its parent and screen place, since the local position
        // depends on both.
        destinations.push_back(rect ? engine::LocalPositionOf(*rect) : engine::Vec2(0, 0));
        multipliers.push_back(Draw01());
    }
}

engine::Routine CollectablesUIEffect::Jump(bool ringPhase, std::function<void()> onComplete) {
    playing_ = true;
    // Kept in a member so that FinishRunningBurst can still call it after stopping this routine.
    pendingComplete_ = std::move(onComplete);
    progress = 0;
    starts_.clear();
    arrived_.assign(instances.size(), 0);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        engine::RectTransform* rect = CoinRect(i);
        starts_.push_back(rect ? engine::LocalPositionOf(*rect) : engine::Vec2(0, 0));
    }
    float t = 0;
    if (ringPhase) {
        while (t <= durationA) {
            const float k = Fraction(t, durationA);
            for (std::size_t i = 0; i < instances.size(); ++i)
                if (engine::RectTransform* rect = CoinRect(i))
                    engine::SetLocalPosition(*rect, starts_[i] + (destinations[i] - starts_[i]) * k);
            t += engine::Time::deltaTime();
            co_await engine::NextFrame();
            // With durationA at 0, Fraction gives 1, so the coins are put on the ring, shown for
            // one frame, and the phase ends.
            if (durationA <= 0) break;
        }
        t = 0;
    }
    SceneObjectPoolsManager* pools = SceneObjectPoolsManager::Instance();
    while (t <= durationB) {
        for (std::size_t i = 0; i < instances.size(); ++i) {
            engine::SceneObject* coin = instances[i].get();
            if (!coin || arrived_[i] || !coin->activeSelf()) continue;
            // The draw scales speed between 1 and maxSpeedMultiplier. At a maximum of 2, a draw of
            // 0.5 gives 1.5, and with durationB 0.8 that coin arrives after about 0.53 seconds.
            const float speed = 1 + (maxSpeedMultiplier - 1) * multipliers[i];
            // With no flight time, 2 is simply a value above 1, so the coins count as arrived on
            // the first pass.
            const float a = durationB > 0 ? t * speed / durationB : 2.0f;
            if (a > 1) {
                arrived_[i] = 1;
                if (pools) pools->Deactivate(*coin);
            } else if (engine::RectTransform* rect = CoinRect(i)) {
                engine::SetLocalPosition(*rect, destinations[i] + (destination - destinations[i]) * a);
            }
        }
        progress = std::clamp(Fraction(t, durationB), 0.0f, 1.0f);
        if (durationB <= 0) break;
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Catches the slowest coins: at speed 1 the fraction never passes 1 while t is within
    // durationB, so the loop itself does not return them.
    ReleaseCoins();
    progress = 1;

    if (doDestinationPulse && destinationAnchor) {
        for (t = 0; t < pulseDuration; t += engine::Time::deltaTime()) {
            const float s = pulseCurve.Evaluate(t / pulseDuration);
            destinationAnchor->transform().SetLocalScale({s, s, s});
            co_await engine::NextFrame();
        }
        destinationAnchor->transform().SetLocalScale({1, 1, 1});
    }
    // State is cleared and the action moved out before Complete runs, so a handler that starts a
    // new burst finds none running and its own action is not overwritten.
    playing_ = false;
    std::function<void()> done = std::move(pendingComplete_);
    pendingComplete_ = {};
    Complete(done);
}

// Only the coins still on their way: one that has arrived is back in the pool and may already
// be flying for someone else.
void CollectablesUIEffect::ReleaseCoins() {
    SceneObjectPoolsManager* pools = SceneObjectPoolsManager::Instance();
    // arrived_ is sized when Jump starts, not by Spawn, so the two lengths can differ.
    for (std::size_t i = 0; i < instances.size() && i < arrived_.size(); ++i) {
        if (arrived_[i]) continue;
        arrived_[i] = 1;
        if (engine::SceneObject* coin = instances[i].get(); coin && pools) pools->Deactivate(*coin);
    }
}

// The burst's own action comes last, after the bound callback, the code event and the shared game
// event.
void CollectablesUIEffect::Complete(const std::function<void()>& onComplete) {
    OnCompleteCallback.Invoke();
    EffectCompleteEvent.Raise();
    if (effectCompleteEvent) effectCompleteEvent->Invoke(*this);
    if (onComplete) onComplete();
}

void CollectablesUIEffect::FinishRunningBurst() {
    if (!playing_) return;
    // The routine must stop first, or it would go on moving coins that ReleaseCoins has returned.
    StopRoutine(routine_);
    playing_ = false;
    ReleaseCoins();
    progress = 1;
    if (destinationAnchor) destinationAnchor->transform().SetLocalScale({1, 1, 1});
    std::function<void()> done = std::move(pendingComplete_);
    pendingComplete_ = {};
    Complete(done);
}

// Hidden mid-burst (its screen went away): the routine has stopped, so the coins go back now
// rather than waiting, inactive, in a pool that will never see them again.
void CollectablesUIEffect::OnDisable() {
    if (!playing_) return;
    playing_ = false;
    // Unlike FinishRunningBurst, this drops the pending action without calling it and raises no
    // completion event.
    pendingComplete_ = {};
    ReleaseCoins();
    if (destinationAnchor) destinationAnchor->transform().SetLocalScale({1, 1, 1});
}
