/*
 * Folds nested groups into one GroupState, working from the root down. EffectiveOf recurses to the
 * parent first, then UnderGroupsOf applies each enabled group on the object through Under.
 */
#include "platform/ui/canvas_group.h"

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/scene_object.h"

namespace engine {

void CanvasGroup::Describe(Fields& f) {
    f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups)("ignoreParentAlpha", ignoreParentAlpha);
}

GroupState GroupState::Under(const CanvasGroup& group) const {
    // Ignoring parent groups resets the switches as well as the alpha.
    const GroupState outer = group.ignoreParentGroups ? GroupState{} : *this;
    const float above = group.ignoreParentAlpha ? 1.0f : outer.alpha;
    // With 0.5 above and a group alpha of 0.5 the result is 0.25, or 0.5 under ignoreParentAlpha;
    // the switches are still combined with those above.
    return {above * Clamp01(group.alpha), outer.interactable && group.interactable,
            outer.blocksRaycasts && group.blocksRaycasts};
}

GroupState GroupState::UnderGroupsOf(const SceneObject& object) const {
    GroupState state = *this;
    for (const auto& c : object.components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
            state = state.Under(*group);
    return state;
}

GroupState CanvasGroup::EffectiveOf(const SceneObject& object) {
    const GroupState above = object.parent() ? EffectiveOf(*object.parent()) : GroupState{};
    return above.UnderGroupsOf(object);
}

}  // namespace engine
