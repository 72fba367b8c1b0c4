#pragma once
// Squash: deforms a ball's visual child along one axis, moving it by `offset` and compressing it
// by `squash` (the other two axes widen by as much) as the curve rises from 0 to 1. It sits on
// the visual child, never on the ball itself, because it owns its transform's local position and
// scale while the ball's own transform carries the grid cell.
//
// Every frame it shows its authored pose (`interpolator` along `axis`); a routine that drives it
// writes after the per-frame updates, so the routine's pose is the one seen while it runs.
#include <array>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/fields.h"
#include "platform/math.h"

// An axis with a direction. The component is the value modulo 3; the Negative ones flip the
// offset.
enum class AxisSigned : int { X = 0, Y = 1, Z = 2, NegativeX = 3, NegativeY = 4, NegativeZ = 5 };

template <>
struct engine::EnumNames<AxisSigned> {
    static constexpr std::array names{"X", "Y", "Z", "NegativeX", "NegativeY", "NegativeZ"};
};

class Squash : public engine::Component {
public:
    static constexpr const char* TypeName = "Squash";
    // Deformation amount over the routine's progress; the rest pose needs 0 at 0.
    engine::Curve curve = engine::Curve::Linear(0, 0, 1, 1);
    float offset = 0.2f;
    float squash = 0.2f;
    float interpolator = 0;
    engine::Axis axis = engine::Axis::Y;

    void Describe(engine::Fields& f) override;

    // Along Z, the board's depth, the offset is negated: a positive offset moves the visual
    // towards the player.
    void SetInterpolator(float value, engine::Axis along, float offsetAmount, float squashAmount,
                         float strength);
    void SetInterpolator(float value, engine::Axis along, float strength);
    // Here only the Negative axes flip the offset; Axis Z is the same pose as NegativeZ.
    void SetInterpolator(float value, AxisSigned along, float offsetAmount, float squashAmount,
                         float strength);
    void SetInterpolator(float value, AxisSigned along, float strength);

protected:
    void Update() override;

private:
    void Apply(float value, int component, float signedOffset, float squashAmount, float strength);

    // The authored pose as last shown by Update, and the transform it left: while both hold,
    // showing it again would change nothing.
    struct Shown {
        float interpolator = 0, offset = 0, squash = 0;
        engine::Axis axis = engine::Axis::X;
        engine::Curve curve;
        engine::Vec3 position{0}, scale{1};
    };
    Shown shown_;
    bool hasShown_ = false;
};
