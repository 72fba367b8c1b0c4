#pragma once
// Follow: keeps its object on a target (a camera rig on the player), late in every frame: at the
// target's position plus an offset, with the height optionally eased, and turned as the target
// unless told not to. Without a target it stays where it is.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

class Follow : public engine::Component {
public:
    static constexpr const char* TypeName = "Follow";
    engine::Ref<engine::SceneObject> target;
    engine::Vec3 offset{0, 0, 0};
    bool dontRotate = false;
    bool smoothing = false;
    float verticalLerp = 5;  // share of the height gap closed per second

    void Describe(engine::Fields& f) override;

protected:
    void LateUpdate() override;
};
