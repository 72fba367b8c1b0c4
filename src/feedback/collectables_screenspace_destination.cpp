/*
 * Flies pooled coins across the screen to this object and makes it pulse when they land. A request
 * goes through SendCoin, which has GetElementFromPool place a coin and work out its travel time,
 * then starts a MoveToDestination routine for it. When that routine ends, OnTravelComplete starts
 * the pulse. The coins in flight share one flag, pulseCoroutingRunning, which keeps pulses from
 * overlapping.
 */
#include "feedback/collectables_screenspace_destination.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "foundation/scene_object_pools_manager.h"
#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"

namespace {
// A coin lingers this long at the counter before its pool takes it back.
constexpr float kLinger = 0.05f;
}  // namespace

void CollectablesScreenspaceDestination::Describe(engine::Fields& f) {
    f("coinTemplate", coinTemplate)("moveSpeed", moveSpeed)("scaleCurve", scaleCurve);
    f("pulseDuration", pulseDuration)("pulsateCurve", pulsateCurve);
}

void CollectablesScreenspaceDestination::Collectable_CollectedEvent(engine::Vec3 worldPosition) {
    // Checked before a coin is taken, so a hidden counter draws nothing from the pool for this
    // event.
    if (gameObject().activeInHierarchy()) SendCoin(worldPosition);
}

void CollectablesScreenspaceDestination::Collectable_CollectedEvent(engine::Vec3 worldPosition, int) {
    Collectable_CollectedEvent(worldPosition);
}

void CollectablesScreenspaceDestination::SendCoin(engine::Vec3 worldPosition) {
    auto [end, duration, coin] = GetElementFromPool(worldPosition);
    if (coin) StartRoutine(MoveToDestination(engine::Ref<engine::SceneObject>(coin), end, duration));
}

engine::Routine CollectablesScreenspaceDestination::MoveToDestination_Multiple(engine::Vec3 worldPosition,
                                                                               int subjectCount,
                                                                               float interval) {
    for (int i = 0; i < subjectCount; ++i) {
        SendCoin(worldPosition);
        co_await engine::WaitSeconds(interval);
    }
}

std::tuple<engine::Vec2, float, engine::SceneObject*> CollectablesScreenspaceDestination::GetElementFromPool(
    engine::Vec3 worldPosition) {
    if (!mainCam) mainCam = engine::Camera::main();
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    rect = rectTransform ? rectTransform->rect() : engine::Rect{};
    // Measured anew for each coin, so a counter that has moved gets later coins at its new place;
    // a coin already in flight keeps the end point it was given.
    center = engine::ScreenCenter(gameObject());
    const engine::Vec3 screen =
        mainCam ? mainCam->WorldToScreenPoint(worldPosition) : engine::Vec3(center, 0);
    const engine::Vec2 start(screen.x, screen.y);
    // A distance of 1000 pixels at speed 2000 takes 0.5 seconds. A speed of zero or less gives a
    // travel time of 0 instead of a division by zero, and so does a missing camera, because the
    // start is then the centre itself.
    const float travel = moveSpeed > 0 ? glm::distance(start, center) / moveSpeed : 0.0f;

    SceneObjectPoolsManager* pools = SceneObjectPoolsManager::Instance();
    if (!pools || !coinTemplate) return {center, travel, nullptr};
    // The pool is told the coin's lifetime up front, 0.55 seconds for a 0.5 second flight, so the
    // flight routine never hands the coin back itself.
    engine::SceneObject* coin = pools->GetElement(coinTemplate, travel + kLinger).first;
    if (!coin) return {center, travel, nullptr};
    // The parent also marks whose coin this is: MoveToDestination stops moving it once the parent
    // is no longer this object.
    coin->transform().SetParent(&transform(), false);
    coin->transform().SetAsLastSibling();
    if (auto* coinRect = coin->GetComponent<engine::RectTransform>())
        engine::PlaceAtScreenPoint(*coinRect, start);
    // A reused coin can still carry the scale that scaleCurve gave it on its previous flight.
    coin->transform().SetLocalScale({1, 1, 1});
    return {center, travel, coin};
}

engine::Routine CollectablesScreenspaceDestination::MoveToDestination(engine::Ref<engine::SceneObject> coin,
                                                                      engine::Vec2 end, float duration) {
    // Falls back to the end point, so a start that cannot be read gives no movement rather than a
    // jump from the screen's corner.
    engine::Vec2 start = end;
    if (coin)
        if (auto* r = coin->GetComponent<engine::RectTransform>())
            start = engine::PivotScreenPoint(r->gameObject());
    for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
        // The coin may have been taken back early (a level that ended) and handed to someone else.
        if (!coin || !coin->activeSelf() || coin->parent() != &gameObject()) break;
        const float k = std::clamp(t / duration, 0.0f, 1.0f);
        if (auto* r = coin->GetComponent<engine::RectTransform>())
            engine::PlaceAtScreenPoint(*r, start + (end - start) * k);
        const float s = scaleCurve.Evaluate(k);
        coin->transform().SetLocalScale({s, s, s});
        co_await engine::NextFrame();
    }
    // Reached after an early break as well, and at once when the duration is 0, so such coins
    // still ask for a pulse.
    OnTravelComplete();
}

void CollectablesScreenspaceDestination::OnTravelComplete() {
    // Coins landing during a pulse neither restart nor prolong it.
    if (!pulseCoroutingRunning) StartRoutine(PulseTarget());
}

engine::Routine CollectablesScreenspaceDestination::PulseTarget() {
    pulseCoroutingRunning = true;
    // A pulseDuration of 0 skips the loop, so the division is never by zero and the scale simply
    // ends at 1.
    for (float t = 0; t < pulseDuration; t += engine::Time::deltaTime()) {
        const float s = pulsateCurve.Evaluate(t / pulseDuration);
        transform().SetLocalScale({s, s, s});
        co_await engine::NextFrame();
    }
    transform().SetLocalScale({1, 1, 1});
    pulseCoroutingRunning = false;
}

// Hiding stops the routines: a pulse cut short would otherwise leave the counter enlarged and
// flagged as pulsing, and it would never pulse again.
void CollectablesScreenspaceDestination::OnDisable() {
    pulseCoroutingRunning = false;
    transform().SetLocalScale({1, 1, 1});
}
