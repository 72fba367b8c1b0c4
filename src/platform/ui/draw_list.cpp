/*
 * Flattens a canvas's object tree into draw items by a depth-first walk, carrying each object's
 * placement and group state down so that neither is recomputed from the root.
 */
#include "platform/ui/draw_list.h"

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

void Walk(const SceneObject& object, const RectPlacement& placement, const GroupState& group,
          std::vector<DrawItem>& out) {
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled())
            out.push_back({graphic, placement.screenRect(), group});
    for (const auto& child : object.children()) {
        // Checking activeSelf is enough: the root was active in the hierarchy, and inactive
        // branches are never entered.
        if (!child->activeSelf() || child->GetComponent<Canvas>()) continue;
        const RectTransform* rect = child->GetComponent<RectTransform>();
        // The child's own groups are folded in here, so `group` already covers the object Walk
        // receives.
        Walk(*child, rect ? rect->Place(placement) : placement, group.UnderGroupsOf(*child), out);
    }
}

}  // namespace

void BuildDrawList(const Canvas& canvas, std::vector<DrawItem>& out) {
    const SceneObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    Walk(root, canvas.placement(), CanvasGroup::EffectiveOf(root), out);
}

}  // namespace engine
