#pragma once
// IKPoseManager: drives an IKManager through a sequence of stored poses. `interpolator` picks a
// place along the sequence (1.25: a quarter of the way from the second pose to the third), and
// the limb targets, kept in a runtime container below this object, move to the poses mixed there.
// Neighbouring poses are paired goal by goal; a goal the next pose lacks holds the current pose.
#include <array>
#include <memory>
#include <string>

#include "platform/animation/humanoid.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "rig/ik_manager.h"
#include "rig/ik_pose.h"

class IKPoseManager : public engine::Component {
public:
    static constexpr const char* TypeName = "IKPoseManager";
    engine::Ref<IKManager> ikManager;
    std::shared_ptr<IKPoseSequence> poseSequence;
    float interpolator = 0;
    std::shared_ptr<IKPose> currentPose;
    std::shared_ptr<IKPose> nextPose;
    std::array<engine::Ref<engine::SceneObject>, engine::kIKGoalCount> dictGoalTransforms;  // by goal number
    std::array<engine::Ref<engine::SceneObject>, engine::kIKGoalCount> dictHintTransforms;  // by hint number
    engine::Ref<engine::SceneObject> container;
    int max = 0;
    bool initialized = false;
    bool poseMode = false;  // show the current pose exactly, for editing it
    std::string posesFolder = "Assets/Data/IKPoses";

    const char* buttonCaption() const { return poseMode ? "Exit Pose Mode" : "Enter Pose Mode"; }
    void SwitchMode() { poseMode = !poseMode; }

    // Puts the targets (and hints) where `pose` says, once; the next frame's step moves them on.
    void ApplyPose(const IKPose& pose);

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;

private:
    void CreateContainer();
};
