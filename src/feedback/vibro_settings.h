/*
 * A data asset with one haptic kind per moment, listed in Describe and read by VibroManagerHelper
 * when the moment comes.
 */
#pragma once
// VibroSettings: which haptic kind each moment of the game plays.
#include "feedback/haptic_kind.h"
#include "platform/asset.h"

class VibroSettings : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "VibroSettings";
    HapticKind collectable = HapticKind::MediumImpact;
    // Starts out the same as collectable, so a chain's later merges feel different from its first
    // only when the asset sets the two apart.
    HapticKind goodInteractable = HapticKind::MediumImpact;
    HapticKind badInteractable = HapticKind::MediumImpact;
    HapticKind finishLine = HapticKind::MediumImpact;
    HapticKind finishMultipliers = HapticKind::MediumImpact;
    HapticKind levelComplete = HapticKind::MediumImpact;
    HapticKind levelFailed = HapticKind::MediumImpact;
    HapticKind uiButtonPress = HapticKind::MediumImpact;
    HapticKind miss = HapticKind::LightImpact;  // a shot that struck nothing

    // The strings are the names the values are stored under: renaming one cuts it off from assets
    // already authored.
    void Describe(engine::Fields& f) override {
        f("collectable", collectable)("goodInteractable", goodInteractable)("badInteractable",
                                                                            badInteractable);
        f("finishLine", finishLine)("finishMultipliers", finishMultipliers)("levelComplete", levelComplete);
        f("levelFailed", levelFailed)("uiButtonPress", uiButtonPress)("miss", miss);
    }
};
