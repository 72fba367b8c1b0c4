/*
 * Variables are polled every frame and shown on an image as a colour, an enabled state or a fill
 * amount, so a new value appears at the next Update. The two fill widgets map in opposite
 * directions: one can spread 0 to 1 over its range, the other brings its range back to 0 to 1.
 */
#include "screens/image_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "screens/widget_numbers.h"

void ImageColorFromFloatVariable::Describe(engine::Fields& f) {
    f("image", image)("variable", variable)("colors", colors);
}

void ImageColorFromFloatVariable::Show() {
    if (!image || !variable || colors.empty()) return;
    const float n = static_cast<float>(colors.size());
    // In this order, in float: the bands' edges fall where designers expect (a half is the
    // second of three).
    const float band = 100.0f / n;
    // With three colours a band is about 33.33 wide, so 0.5 becomes 50 / 33.33 = 1.5 and picks
    // index 1.
    colorIndex = FloorToInt((variable->Value() * 100.0f) / band);
    const int last = static_cast<int>(colors.size()) - 1;
    image->color = colors[static_cast<std::size_t>(std::clamp(colorIndex, 0, last))];
}

void ImageEnabledStateFromBoolVariable::Describe(engine::Fields& f) {
    f("variable", variable)("negate", negate);
}

void ImageEnabledStateFromBoolVariable::Start() {
    image = GetComponent<engine::Image>();
    if (!image)
        engine::Log::Error(
            gameObject().Path() + ": ImageEnabledStateFromBoolVariable needs an Image on its object", this);
}

void ImageEnabledStateFromBoolVariable::Update() {
    if (image && variable) image->SetEnabled(variable->Value() != negate);
}

void ImageFillFromFloatVariable::Describe(engine::Fields& f) {
    f("image", image)("variable", variable)("remap", remap)("rangeStart", rangeStart)("rangeEnd", rangeEnd);
    f("smooth", smooth)("smoothType", type)("smoothening", smoothening);
}

void ImageFillFromFloatVariable::Start() {
    // Starting from the variable's value keeps a smoothed bar from sweeping up from 0 at first.
    if (variable) targetFill = variable->Value();
}

void ImageFillFromFloatVariable::Update() {
    if (!variable) return;
    const float value = variable->Value();
    if (smooth) {
        const float t = engine::Time::deltaTime() * smoothening;
        if (type == SmoothType::MoveTowards) {
            const float gap = value - targetFill;
            // A gap no wider than this frame's step lands exactly on the value, so the fill can't
            // swing back and forth around it.
            targetFill = std::abs(gap) <= t ? value : targetFill + std::copysign(t, gap);
        } else {
            // Limiting t to 1 stops a long frame from overshooting: with smoothening 10, a 0.2 s
            // frame gives 2, which is cut to 1 and lands on the value.
            targetFill = targetFill + (value - targetFill) * std::clamp(t, 0.0f, 1.0f);
        }
    } else {
        targetFill = value;
    }
    // The remap works on a copy, because the next frame's smoothing starts from targetFill, which
    // must stay in the variable's own units.
    float fill = targetFill;
    if (remap) fill = rangeStart + (rangeEnd - rangeStart) * std::clamp(targetFill, 0.0f, 1.0f);
    if (image) image->SetFillAmount(fill);
}

void ImageFillFromFloatVariableRemapped::Describe(engine::Fields& f) {
    f("variable", variable)("rangeStart", rangeStart)("rangeEnd", rangeEnd);
}

void ImageFillFromFloatVariableRemapped::Start() {
    image = GetComponent<engine::Image>();
}

void ImageFillFromFloatVariableRemapped::Update() {
    if (!image) image = GetComponent<engine::Image>();
    if (!image || !variable) return;
    const float span = rangeEnd - rangeStart;
    // For a range of 3 to 7, a value of 5 fills (5 - 3) / 4 = 0.5. Equal bounds are caught first,
    // as they would divide by zero.
    image->SetFillAmount(span == 0 ? 0 : std::clamp((variable->Value() - rangeStart) / span, 0.0f, 1.0f));
}
