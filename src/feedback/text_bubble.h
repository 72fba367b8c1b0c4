#pragma once
// TextBubble: a short-lived text (a score such as +16) that floats, fades and scales along
// designer curves for `duration` seconds of game time, then waits to be handed back to its pool.
//
// A UI bubble moves in its container's local units (canvas units), so it floats the same share
// of the screen on every phone. A world-space bubble (its text a WorldText) turns every frame to
// face away from the camera along the camera-to-bubble line, so it reads the right way round.
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace engine {
class Camera;
class CanvasGroup;
class Text;
class WorldText;
}  // namespace engine

class TextBubble : public engine::Component {
public:
    static constexpr const char* TypeName = "TextBubble";
    float duration = 1;
    bool doOffset = false;
    engine::Vec2 moveOffset{0, 0};
    engine::Curve moveCurve = engine::Curve::Linear(0, 0, 1, 1);
    bool doAlpha = false;
    engine::Curve alphaCurve = engine::Curve::Linear(0, 1, 1, 0);
    bool useCanvasGroup = false;
    bool doScale = false;
    engine::Curve scaleCurve = engine::Curve::Constant(1);
    engine::Ref<engine::Text> textMesh;            // a UI text; found among the children when unset
    engine::Ref<engine::WorldText> worldTextMesh;  // or a text in the 3D scene
    bool autoDestroy = false;
    engine::ColorRGBA initialColor = engine::ColorRGBA::White();
    engine::Vec3 initialScale{1, 1, 1};
    bool isWorldSpaceBubble = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Describe(engine::Fields& f) override;

    // Shows the bubble anew from where it stands (a reused bubble).
    void Init();
    // Safe before the bubble's first frame: a freshly made bubble gets its text at once.
    void SetText(const std::string& text);
    // The text on show (empty without a text element).
    const std::string& text() const;
    // The routine is on its way (false once the showing has ended).
    bool showing() const { return showing_; }

protected:
    void Start() override;
    // Handed back (or hidden) mid-showing: the routine has stopped with it.
    void OnDisable() override { showing_ = false; }

private:
    engine::Routine FloatUp();
    // Finds the text element when it is unset; true when the bubble has one.
    bool FindTextElement();
    void SetOpacity(float alpha);
    engine::Vec3 LocalPosition() const;
    void SetLocalPosition(engine::Vec3 position);
    void FaceAwayFromCamera();

    bool captured_ = false;  // initialColor and initialScale are taken once, on the first start
    bool showing_ = false;
    engine::RoutineHandle routine_{};
    // Looked up again whenever the camera it held is gone (a new scene, a destroyed rig).
    engine::Ref<engine::Camera> camera_;
};
