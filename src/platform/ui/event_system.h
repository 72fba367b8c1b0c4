#pragma once
// EventSystem: turns the primary pointer into UI notifications, once per frame right after input
// is polled (so clicks of a frame are handled before any Update of that frame).
//
// When the pointer goes down, the element under it is the top-most hittable graphic: canvases
// from the highest sortingOrder down, within a canvas the one drawn last. A graphic is hittable
// while its object is active, it is enabled with raycastTarget set, and every canvas group above
// it blocks raycasts; otherwise the pointer passes through it to whatever lies beneath. That
// element's hierarchy receives pointer-down, and remembers who is to hear the release: pointer-up
// goes to the pressed handler wherever the pointer is released; a click only when the release is
// over an element whose click handler is the pressed one. Moving while held drags.
//
// Every scene with a canvas has one: a canvas creates it when it is enabled.
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {

class Canvas;

class EventSystem final : public SceneService {
public:
    explicit EventSystem(Scene&) {}

    static EventSystem& Of(Scene& scene) { return scene.Service<EventSystem>(); }

    void OnInputStage() override;

    // True while the pointer is over an element that takes pointer hits: game code that reads
    // the raw pointer skips such taps.
    bool IsPointerOverUI() const;
    // The object of the top-most hittable graphic at a screen point, or nullptr.
    SceneObject* Raycast(Vec2 screenPoint) const;
    // The enabled canvases, bottom-most first: the order a renderer draws them in.
    void CanvasesInDrawOrder(std::vector<Canvas*>& out) const;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Hit {
        SceneObject* element = nullptr;
        const SceneObject* canvas = nullptr;  // bubbling stops here
    };
    struct Press {
        Ref<SceneObject> down, up, click, drag;
        Vec2 position{0, 0};
        bool dragging = false;
    };

    Hit HitAt(Vec2 screenPoint) const;
    void BeginPress(Vec2 position);
    void Move(Vec2 position);
    void EndPress(Vec2 position, bool mayClick);

    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    // Reused by every hit test, so that asking about the pointer each frame allocates nothing.
    mutable std::vector<Canvas*> canvasScratch_;
    mutable std::vector<DrawItem> itemScratch_;
    bool pressing_ = false;
    Press press_;
    Vec2 lastPosition_{0, 0};
};

}  // namespace engine
