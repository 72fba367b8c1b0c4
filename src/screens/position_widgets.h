#pragma once
// Widgets between a scene object's world position and a vector variable. On a UI element (an
// object with a RectTransform, on the screen-overlay canvas) the position is the element's screen
// point in pixels, origin bottom-left, as the pointer gives it.
#include <array>
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

// The object stands at the value plus `offset`, every frame.
class PositionFromVectorVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "PositionFromVectorVariable";
    std::shared_ptr<VectorVariable> position;
    engine::Vec3 offset{0, 0, 0};

    void Describe(engine::Fields& f) override;

protected:
    void Update() override;
};

enum class Timing { EveryFrame = 0, LateInFrame = 1 };

template <>
struct engine::EnumNames<Timing> {
    static constexpr std::array names{"EveryFrame", "LateInFrame"};
};

// The value is the object's world position (plus `offset` when `useOffset` is set), written in
// every frame's update or late in it, after everything has moved.
class PositionToVectorVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "PositionToVectorVariable";
    std::shared_ptr<VectorVariable> variable;
    Timing when = Timing::EveryFrame;
    bool useOffset = false;
    engine::Vec3 offset{0, 0, 0};

    void Describe(engine::Fields& f) override;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Write();
};
