/*
 * Runs one showing of a text as a routine. Start finds the text, captures its colour and the
 * object's scale, and calls Init, which starts FloatUp; that applies the chosen curves once a
 * frame until the duration has passed. Init can be called again to replay the bubble from its
 * current position, with the captured colour and scale as the base each time.
 */
#include "feedback/text_bubble.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_coordinates.h"

void TextBubble::Describe(engine::Fields& f) {
    f("duration", duration);
    f("doOffset", doOffset)("moveOffset", moveOffset)("moveCurve", moveCurve);
    f("doAlpha", doAlpha)("alphaCurve", alphaCurve)("useCanvasGroup", useCanvasGroup);
    f("doScale", doScale)("scaleCurve", scaleCurve);
    f("textMesh", textMesh)("worldTextMesh", worldTextMesh)("autoDestroy", autoDestroy);
}

// A UI text wins over a world text. The search runs only while both are unset, so SetText and
// Start may call this in either order.
bool TextBubble::FindTextElement() {
    if (!textMesh && !worldTextMesh) {
        textMesh = GetComponentInChildren<engine::Text>(true);
        if (!textMesh) worldTextMesh = GetComponentInChildren<engine::WorldText>(true);
    }
    return textMesh || worldTextMesh;
}

void TextBubble::Start() {
    FindTextElement();
    isWorldSpaceBubble = !textMesh && worldTextMesh;
    // A showing can leave the text faded and the object scaled, so a second capture would take
    // those values for the originals.
    if (!captured_) {
        captured_ = true;
        initialColor = textMesh ? textMesh->color : worldTextMesh ? worldTextMesh->color : initialColor;
        initialScale = transform().localScale();
    }
    // A world-space text has no canvas group to fade: it fades its own colour.
    if (doAlpha && useCanvasGroup && !isWorldSpaceBubble) canvasGroup = GetComponent<engine::CanvasGroup>();
    Init();
}

void TextBubble::Init() {
    // Stopping the old routine first keeps two of them from moving the same bubble at once.
    StopRoutine(routine_);
    routine_ = StartRoutine(FloatUp());
}

void TextBubble::SetText(const std::string& text) {
    if (!FindTextElement()) return;
    if (textMesh)
        textMesh->text = text;
    else
        worldTextMesh->text = text;
}

const std::string& TextBubble::text() const {
    // The static string gives the returned reference something lasting to point to when there is
    // no text element.
    static const std::string none;
    return textMesh ? textMesh->text : worldTextMesh ? worldTextMesh->text : none;
}

void TextBubble::SetOpacity(float alpha) {
    if (useCanvasGroup && canvasGroup) {
        canvasGroup->alpha = alpha;
        return;
    }
    // The alpha replaces the one in initialColor and is not multiplied with it, so a
    // half-transparent text still becomes opaque at 1.
    engine::ColorRGBA color = initialColor;
    color.a = alpha;
    if (textMesh)
        textMesh->color = color;
    else if (worldTextMesh)
        worldTextMesh->color = color;
}

// A UI bubble moves in its container's units; anything else in its transform's.
engine::Vec3 TextBubble::LocalPosition() const {
    if (const auto* rect = GetComponent<engine::RectTransform>()) {
        const engine::Vec2 p = engine::LocalPositionOf(*rect);
        return {p.x, p.y, 0};
    }
    return transform().localPosition();
}

void TextBubble::SetLocalPosition(engine::Vec3 position) {
    if (auto* rect = GetComponent<engine::RectTransform>())
        engine::SetLocalPosition(*rect, {position.x, position.y});
    else
        transform().SetLocalPosition(position);
}

void TextBubble::FaceAwayFromCamera() {
    if (!camera_) camera_ = engine::Camera::main();
    if (!camera_) return;
    const engine::Vec3 away = transform().position() - camera_->transform().position();
    // A bubble exactly at the camera has no direction to face, and normalizing a zero vector would
    // divide by zero, so it keeps its rotation.
    if (glm::dot(away, away) <= 0) return;
    transform().SetRotation(engine::LookRotation(glm::normalize(away), camera_->transform().up()));
}

engine::Routine TextBubble::FloatUp() {
    showing_ = true;
    float t = 0;
    // The path begins at the position held when the routine first runs, so a reused bubble has to
    // be placed before Init.
    const engine::Vec3 start = LocalPosition();
    const engine::Vec3 end = start + engine::Vec3(moveOffset.x, moveOffset.y, 0);
    const engine::Vec3 startScale = initialScale;
    // With a duration of 2, t = 0.5 gives p = 0.25, and the default alpha curve yields 0.75. A
    // duration of zero or less skips the loop, so p never divides by zero.
    while (t < duration) {
        const float p = t / duration;
        // Curve values outside 0 to 1 are cut off, so an overshooting move curve stops at the ends
        // of the path.
        if (doOffset)
            SetLocalPosition(engine::Lerp(start, end, std::clamp(moveCurve.Evaluate(p), 0.0f, 1.0f)));
        if (doAlpha) SetOpacity(alphaCurve.Evaluate(p));
        // Multiplies the captured scale, not the current one, so the factors do not compound from
        // frame to frame.
        if (doScale) transform().SetLocalScale(startScale * scaleCurve.Evaluate(p));
        if (isWorldSpaceBubble) FaceAwayFromCamera();
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Inside the loop p stays below 1, so the last step can leave some opacity behind; this clears
    // it.
    if (doAlpha) SetOpacity(0);
    showing_ = false;
    if (autoDestroy) engine::Destroy(&gameObject());
}
