#pragma once
// CollectablesScreenspaceDestination: a coin counter on the UI that pulls coins to itself from
// points of the 3D world: each coin appears where the point is seen on the screen, flies to the
// counter's centre at `moveSpeed` pixels per second, and the counter pulses as coins arrive.
#include <memory>
#include <tuple>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/ui/rect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class CollectablesScreenspaceDestination : public engine::Component {
public:
    static constexpr const char* TypeName = "CollectablesScreenspaceDestination";
    std::shared_ptr<engine::Template> coinTemplate;
    float moveSpeed = 2000;  // screen pixels per second
    engine::Curve scaleCurve = engine::Curve::Constant(1);
    float pulseDuration = 0.5f;
    engine::Curve pulsateCurve = engine::Curve::Constant(1);
    engine::Rect rect;
    engine::Vec2 center{0, 0};
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Camera> mainCam;
    bool pulseCoroutingRunning = false;

    void Describe(engine::Fields& f) override;

    void Collectable_CollectedEvent(engine::Vec3 worldPosition);
    void Collectable_CollectedEvent(engine::Vec3 worldPosition, int value);
    engine::Routine MoveToDestination_Multiple(engine::Vec3 worldPosition, int subjectCount, float interval);
    // The coin's end point on the screen, its travel time, and the coin (empty without a pool).
    std::tuple<engine::Vec2, float, engine::SceneObject*> GetElementFromPool(engine::Vec3 worldPosition);
    void OnTravelComplete();

protected:
    void OnDisable() override;

private:
    engine::Routine MoveToDestination(engine::Ref<engine::SceneObject> coin, engine::Vec2 end,
                                      float duration);
    engine::Routine PulseTarget();
    void SendCoin(engine::Vec3 worldPosition);
};
