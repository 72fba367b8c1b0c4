#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic.h"

namespace engine {
namespace {

template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The nearest object from `from` up to `stop` (included) that handles the notification.
template <class Handler>
SceneObject* NearestHandler(SceneObject* from, const SceneObject* stop) {
    for (SceneObject* o = from; o; o = o->parent()) {
        if (HasHandler<Handler>(*o)) return o;
        if (o == stop) break;
    }
    return nullptr;
}

// Calls every handler on `target`. The list is taken first: a handler may add, remove or
// destroy components (its own object included) while the others wait their turn. The list
// lives on a stack that is reused, so a tap costs the heap nothing; a handler that delivers
// another event pushes above this call's range and pops back.
template <class Handler, class Call>
void Deliver(SceneObject* target, Call call) {
    if (!target) return;
    static std::vector<Ref<Component>> stack;
    const std::size_t begin = stack.size();
    for (const auto& c : target->components())
        if (dynamic_cast<Handler*>(c.get())) stack.emplace_back(c.get());
    const std::size_t end = stack.size();
    for (std::size_t i = begin; i < end; ++i)
        if (Component* c = stack[i].get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    stack.resize(begin);
}

}  // namespace

void EventSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, Ref<Canvas>(canvas));
}

void EventSystem::CanvasesInDrawOrder(std::vector<Canvas*>& out) const {
    out.clear();
    for (const Ref<Canvas>& canvas : canvases_)
        if (canvas) out.push_back(canvas.get());
    // Insertion sort: stable (equal orders keep their registration order) and, unlike
    // std::stable_sort, free of any buffer; there are only a few canvases.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

EventSystem::Hit EventSystem::HitAt(Vec2 screenPoint) const {
    CanvasesInDrawOrder(canvasScratch_);
    for (auto canvas = canvasScratch_.rbegin(); canvas != canvasScratch_.rend(); ++canvas) {
        itemScratch_.clear();
        BuildDrawList(**canvas, itemScratch_);
        for (auto item = itemScratch_.rbegin(); item != itemScratch_.rend(); ++item)
            if (item->graphic->raycastTarget && item->group.blocksRaycasts &&
                item->screenRect.Contains(screenPoint))
                return {&item->graphic->gameObject(), &(*canvas)->gameObject()};
    }
    return {};
}

SceneObject* EventSystem::Raycast(Vec2 screenPoint) const {
    return HitAt(screenPoint).element;
}

bool EventSystem::IsPointerOverUI() const {
    return Raycast(Input::pointerPosition()) != nullptr;
}

void EventSystem::OnInputStage() {
    const PointerState& pointer = Input::state();
    if (pointer.down) {
        // A press whose release never came (focus lost mid-press) ends quietly before the next.
        if (pressing_) EndPress(lastPosition_, false);
        BeginPress(pointer.position);
    } else if (pressing_ && pointer.position != lastPosition_) {
        Move(pointer.position);
    }
    if (pointer.up && pressing_) EndPress(pointer.position, true);
}

void EventSystem::BeginPress(Vec2 position) {
    const Hit hit = HitAt(position);
    pressing_ = true;
    lastPosition_ = position;
    press_ = Press{};
    press_.position = position;
    if (!hit.element) return;
    press_.down = NearestHandler<PointerDownHandler>(hit.element, hit.canvas);
    press_.up = NearestHandler<PointerUpHandler>(hit.element, hit.canvas);
    press_.click = NearestHandler<PointerClickHandler>(hit.element, hit.canvas);
    press_.drag = NearestHandler<DragHandler>(hit.element, hit.canvas);
    const PointerEventData data{position, position, {0, 0}};
    Deliver<PointerDownHandler>(press_.down.get(), [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(Vec2 position) {
    const PointerEventData data{position, press_.position, position - lastPosition_};
    lastPosition_ = position;
    if (!press_.drag) return;
    if (!press_.dragging) {
        press_.dragging = true;
        Deliver<DragHandler>(press_.drag.get(), [&](DragHandler& h) { h.OnBeginDrag(data); });
    }
    Deliver<DragHandler>(press_.drag.get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::EndPress(Vec2 position, bool mayClick) {
    // Cleared before any handler runs: a handler may well take the whole screen away.
    const Press press = press_;
    pressing_ = false;
    press_ = Press{};
    const PointerEventData data{position, press.position, position - lastPosition_};
    lastPosition_ = position;
    Deliver<PointerUpHandler>(press.up.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (mayClick && press.click) {
        const Hit hit = HitAt(position);
        if (NearestHandler<PointerClickHandler>(hit.element, hit.canvas) == press.click.get())
            Deliver<PointerClickHandler>(press.click.get(),
                                         [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (press.dragging) Deliver<DragHandler>(press.drag.get(), [&](DragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace engine
