/*
 * Checks the skin list once when the asset loads, then copies a chosen skin's colours into the
 * materials held by a BallParameters. Both halves pair entries by value index, so entry 3 of a
 * skin colours the ball that shows 16.
 */
#include "board/ball_skins.h"

#include "board/ball_parameters.h"

void BallSkins::OnLoaded() {
    if (skins.empty()) throw engine::AssetError(path() + ": field 'skins': holds no skin");
    for (std::size_t i = 0; i < skins.size(); ++i) {
        // The count is compared with the power table itself, so lengthening that table makes every
        // skin fail to load until it gains colours.
        if (skins[i].values.size() != BallParameters::powers.size())
            throw engine::AssetError(path() + ": field 'skins': entry " + std::to_string(i) + " (\"" +
                                     skins[i].name + "\") colours " + std::to_string(skins[i].values.size()) +
                                     " values; every value index 0 to 10 needs one");
        if (skins[i].price < 0)
            throw engine::AssetError(path() + ": field 'skins': entry " + std::to_string(i) +
                                     " has a negative price");
    }
}

bool BallSkins::Apply(int index, BallParameters& parameters) const {
    if (index < 0 || index >= Count()) return false;
    const BallSkin& skin = skins[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < skin.values.size(); ++i) {
        // Body and label are tested apart, so a short list or an empty slot in one does not stop
        // the other.
        if (i < parameters.ballMaterials.size() && parameters.ballMaterials[i]) {
            parameters.ballMaterials[i]->SetColor("_BaseColor", skin.values[i].body);
            parameters.ballMaterials[i]->SetColor("_SColor", skin.values[i].shade);
        }
        if (i < parameters.labelMaterials.size() && parameters.labelMaterials[i])
            parameters.labelMaterials[i]->SetColor("_BaseColor", skin.values[i].label);
    }
    return true;
}
