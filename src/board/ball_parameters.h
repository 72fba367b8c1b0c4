#pragma once
// BallParameters: the value table and the two materials (body and printed number) of every value
// index. Values are never stored on a ball, only their index 0 to 10 into `powers`.
#include <array>
#include <memory>
#include <vector>

#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/render/material.h"

class Ball;

class BallParameters : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "BallParameters";
    static constexpr std::array<int, 11> powers{2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
    static constexpr int kLastIndex = static_cast<int>(powers.size()) - 1;

    std::vector<std::shared_ptr<engine::Material>> ballMaterials;
    std::vector<std::shared_ptr<engine::Material>> labelMaterials;

    void Describe(engine::Fields& f) override;
    // Every value index needs both materials; a gap would only show when a ball reached it.
    void OnLoaded() override;

    // One value step up. Without `wrap` the top value stays where it is; with it, 2048 becomes 2.
    void Increment(Ball& ball, bool wrap);
    void InitializeBall(Ball& ball);
    int GetValue(const Ball& ball) const;
    const std::shared_ptr<engine::Material>& GetBallMaterial(const Ball& ball) const;
    const std::shared_ptr<engine::Material>& GetLabelMaterial(const Ball& ball) const;
};
