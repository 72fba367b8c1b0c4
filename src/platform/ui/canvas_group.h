#pragma once
// CanvasGroup: one opacity and two switches for a whole subtree of the UI.
//
// Groups nest: an element's alpha is the product of the alphas of every enabled group on it and
// above it, and it is interactable (or takes pointer hits) only when every one of them says so.
// A group with `ignoreParentGroups` starts the product afresh from itself. One with
// `ignoreParentAlpha` keeps only its own opacity but still takes hits only where the groups above
// let it: a dialog that stays solid while the dimmed screen around it fades.
#include "platform/component.h"

namespace engine {

class CanvasGroup;

// What the groups above an element (and on it) add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state under `group`, this being the state above it.
    GroupState Under(const CanvasGroup& group) const;
    // The state under every enabled group on `object`, this being the state above it.
    GroupState UnderGroupsOf(const SceneObject& object) const;
};

class CanvasGroup : public Component {
public:
    static constexpr const char* TypeName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: pointer hits pass through the whole subtree
    bool ignoreParentGroups = false;
    bool ignoreParentAlpha = false;

    void Describe(Fields& f) override;

    // The effective state of `object`, from every group from the root down to it.
    static GroupState EffectiveOf(const SceneObject& object);
};

}  // namespace engine
