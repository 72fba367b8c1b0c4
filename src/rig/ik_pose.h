#pragma once
// Stored IK poses: where each limb goal (and its hint) stands, relative to the object carrying
// the IKPoseManager, and ordered sequences of them to move through.
#include <memory>
#include <vector>

#include "platform/animation/humanoid.h"
#include "platform/asset.h"
#include "platform/math.h"

struct IKControlDescription {
    engine::AvatarIKGoal bone = engine::AvatarIKGoal::LeftFoot;
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation = engine::kIdentity;
    bool hasHint = false;
    engine::Vec3 hintPosition{0, 0, 0};

    engine::AvatarIKHint hint() const;

    void Describe(engine::Fields& f);
};

class IKPose : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "IKPose";
    std::vector<IKControlDescription> ikControls;
    // The description of `goal`, or nullptr.
    const IKControlDescription* Find(engine::AvatarIKGoal goal) const;

    void Describe(engine::Fields& f) override;
};

class IKPoseSequence : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "IKPoseSequence";
    std::vector<std::shared_ptr<IKPose>> poses;

    void Describe(engine::Fields& f) override;
    void OnLoaded() override;
};
