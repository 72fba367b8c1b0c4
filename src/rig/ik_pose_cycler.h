#pragma once
// IKPoseCycler: walks an IKPoseManager's interpolator back and forth over its whole sequence, so
// a character keeps moving through its stored poses.
#include "platform/component.h"
#include "platform/ref.h"
#include "rig/ik_pose_manager.h"

class IKPoseCycler : public engine::Component {
public:
    static constexpr const char* TypeName = "IKPoseCycler";
    engine::Ref<IKPoseManager> poseManager;
    float posesPerSecond = 0.5f;

    void Describe(engine::Fields& f) override;

protected:
    void Update() override;

private:
    float direction_ = 1;
};
