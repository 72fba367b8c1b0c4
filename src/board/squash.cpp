/*
 * Turns a progress value into a local position and scale: the SetInterpolator overloads settle the
 * component and the sign of the offset, and Apply samples the curve and writes the transform.
 * Update puts the authored pose back whenever the fields or the transform differ from what it last
 * showed, so a pose set by a routine lasts only until the next Update.
 */
#include "board/squash.h"

#include "platform/transform.h"

void Squash::Describe(engine::Fields& f) {
    f("curve", curve)("offset", offset)("squash", squash)("interpolator", interpolator)("axis", axis);
}

void Squash::Update() {
    const engine::Transform& t = transform();
    if (hasShown_ && shown_.interpolator == interpolator && shown_.offset == offset &&
        shown_.squash == squash && shown_.axis == axis && shown_.position == t.localPosition() &&
        shown_.scale == t.localScale() && shown_.curve == curve)
        return;
    SetInterpolator(interpolator, axis, offset, squash, 1);
    // Field by field, so that the curve's copy reuses its storage: showing a pose never allocates.
    hasShown_ = true;
    shown_.interpolator = interpolator;
    shown_.offset = offset;
    shown_.squash = squash;
    shown_.axis = axis;
    shown_.curve = curve;
    // Read back after the pose is applied, so the next comparison is with what the transform
    // itself reports.
    shown_.position = t.localPosition();
    shown_.scale = t.localScale();
}

void Squash::SetInterpolator(float value, engine::Axis along, float offsetAmount, float squashAmount,
                             float strength) {
    const float signedOffset = along == engine::Axis::Z ? -offsetAmount : offsetAmount;
    Apply(value, static_cast<int>(along), signedOffset, squashAmount, strength);
}

void Squash::SetInterpolator(float value, engine::Axis along, float strength) {
    // The offset goes on unsigned, since the longer overload does the flip for Z; negating here
    // too would cancel it.
    SetInterpolator(value, along, offset, squash, strength);
}

void Squash::SetInterpolator(float value, AxisSigned along, float offsetAmount, float squashAmount,
                             float strength) {
    // NegativeY is 4: 4 % 3 picks component 1, and 4 >= 3 flips the offset.
    const int signedAxis = static_cast<int>(along);
    const float signedOffset = signedAxis >= 3 ? -offsetAmount : offsetAmount;
    Apply(value, signedAxis % 3, signedOffset, squashAmount, strength);
}

void Squash::SetInterpolator(float value, AxisSigned along, float strength) {
    SetInterpolator(value, along, offset, squash, strength);
}

void Squash::Apply(float value, int component, float signedOffset, float squashAmount, float strength) {
    const float e = curve.Evaluate(value);
    engine::Vec3 position(0);
    position[component] = signedOffset * strength;
    // Volume is kept roughly: what one axis loses the other two gain.
    engine::Vec3 scale(1 + squashAmount * strength);
    // Must follow the uniform fill, which it overwrites for one component. With squash 0.2,
    // strength 1 and e 0.5, this axis ends at 0.9 and the others at 1.1.
    scale[component] = 1 - squashAmount * strength;
    transform().SetLocalPosition(engine::Lerp(engine::Vec3(0), position, e));
    transform().SetLocalScale(engine::Lerp(engine::Vec3(1), scale, e));
}
