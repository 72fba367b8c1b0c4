#pragma once
// Widgets that carry the primary pointer into variables: whether it is held, and where it is on
// the screen (pixels, origin bottom-left, z 0), optionally with an offset.
#include <array>
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

class MouseInputToBoolVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "MouseInputToBoolVariable";
    std::shared_ptr<BoolVariable> mouseDown;

    void Describe(engine::Fields& f) override;

protected:
    void Update() override;
};

enum class OffsetType { Constant = 0, Adaptive = 1 };

template <>
struct engine::EnumNames<OffsetType> {
    static constexpr std::array names{"Constant", "Adaptive"};
};

// Constant: the pointer plus `offset` (a fraction of the screen) every frame. Adaptive with an
// offset: a drag that keeps the grab point, the value held on the screen; the pointer going down
// takes the offset from the value to the pointer, and each later held frame moves the value with
// the pointer.
class MousePositionToVectorVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "MousePositionToVectorVariable";
    std::shared_ptr<VectorVariable> variable;
    bool useOffset = false;
    engine::Vec2 offset{0, 0};
    engine::Vec2 screenSize{0, 0};
    engine::Vec2 newOffset{0, 0};
    OffsetType offsetType = OffsetType::Constant;

    bool UseOffset() const { return useOffset; }
    void SetUseOffset(bool use) { useOffset = use; }

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;
};
