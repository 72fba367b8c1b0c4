#pragma once
// TapToRagdoll: a tap on the character (any collider of its tree, such as a trigger box fitted
// around it) knocks it over at the tapped point, pushed away from the camera; a tap while it
// lies there stands it up again.
#include "platform/component.h"
#include "platform/ref.h"
#include "rig/ragdoll_manager.h"

class TapToRagdoll : public engine::Component {
public:
    static constexpr const char* TypeName = "TapToRagdoll";
    engine::Ref<RagdollManager> ragdoll;
    float force = 1500;  // newtons over the physics step of the hit
    float radius = 0.3f;

    void Describe(engine::Fields& f) override;

protected:
    void Update() override;
};
