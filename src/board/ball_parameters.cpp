/*
 * Checks the material lists once on load, then serves lookups and value steps by a ball's index.
 * OnLoaded throws AssetError unless each list has 11 filled entries, so an index from 0 to 10
 * finds both its materials later.
 */
#include "board/ball_parameters.h"

#include <string>

#include "board/ball.h"
#include "platform/log.h"

namespace {

void RequireOnePerValue(const engine::DataAsset& asset, const char* field,
                        const std::vector<std::shared_ptr<engine::Material>>& materials) {
    const std::string where = asset.path() + ": field '" + field + "': ";
    if (materials.size() != BallParameters::powers.size())
        throw engine::AssetError(where + "holds " + std::to_string(materials.size()) +
                                 " materials; every value index 0 to 10 needs one");
    // The entry number in the message counts from 0, like the value index it belongs to.
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (!materials[i]) throw engine::AssetError(where + "entry " + std::to_string(i) + " is empty");
}

}  // namespace

void BallParameters::Describe(engine::Fields& f) {
    f("ballMaterials", ballMaterials)("labelMaterials", labelMaterials);
}

void BallParameters::OnLoaded() {
    RequireOnePerValue(*this, "ballMaterials", ballMaterials);
    RequireOnePerValue(*this, "labelMaterials", labelMaterials);
}

void BallParameters::Increment(Ball& ball, bool wrap) {
    // At the top without wrapping, the index and materials stay untouched, so no Refresh is
    // needed.
    if (!wrap && ball.index == kLastIndex) {
        engine::Log::Info("<color=blue>REACHED 2048 ! ! !</color>");
        return;
    }
    // (10 + 1) % 11 = 0, so 2048 turns into 2; Refresh comes after because it reads the new index.
    ball.index = (ball.index + 1) % static_cast<int>(powers.size());
    ball.Refresh();
}

void BallParameters::InitializeBall(Ball& ball) {
    ball.Refresh();
}

int BallParameters::GetValue(const Ball& ball) const {
    return powers.at(static_cast<std::size_t>(ball.index));
}

const std::shared_ptr<engine::Material>& BallParameters::GetBallMaterial(const Ball& ball) const {
    return ballMaterials.at(static_cast<std::size_t>(ball.index));
}

const std::shared_ptr<engine::Material>& BallParameters::GetLabelMaterial(const Ball& ball) const {
    return labelMaterials.at(static_cast<std::size_t>(ball.index));
}
