#pragma once
// SceneObjectPool<T>: reuse of the copies of one template. A request instantiates the template
// only when no released copy is waiting; a release deactivates the copy and keeps it. Released
// copies come back first in, first out, as they were left (placement, parent, state): the caller
// sets up what it needs and may use the `created` flag for one-time set-up. A pool never destroys
// or drops a copy, so it holds as many as were ever out at the same time.
//
// SceneObjectPool<> (T = SceneObject) hands out the copies' root objects; SceneObjectPool<Bubble>
// hands out the Bubble on each copy's root. Activating or deactivating an element means its
// scene object. With `dontPool` every request instantiates a fresh copy and nothing is tracked.
#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/template.h"

template <class T = engine::SceneObject>
class SceneObjectPool {
public:
    // Throws engine::AssetError when there is no template, or its root carries no T to hand out.
    SceneObjectPool(std::shared_ptr<const engine::Template> original, bool dontPoolCopies)
        : _template(std::move(original)), dontPool(dontPoolCopies) {
        if (!_template) throw engine::AssetError("a scene object pool needs a template");
        if (!Carries(_template->prototype()))
            throw engine::AssetError("\"" + _template->path() +
                                     "\": the pooled template's root lacks the component");
    }

    bool DontPool() const { return dontPool; }

    // The element and whether this request instantiated it. The element is empty only when there
    // is no scene to instantiate into.
    std::pair<T*, bool> GetElement() {
        if (dontPool) return {Instantiated(), true};

        T* element = TakeOldestReleased();
        const bool created = element == nullptr;
        if (created) element = Instantiated();
        if (!element) return {nullptr, true};

        // Copies destroyed elsewhere (a bubble that destroys itself) would otherwise pile up.
        std::erase_if(_lockedElements, [](const engine::Ref<T>& e) { return !e; });
        _lockedElements.emplace_back(element);
        ObjectOf(*element).SetActive(true);
        return {element, created};
    }

    // Releases an element this pool handed out; anything else (a copy made without pooling, one
    // already released, a stranger) is left alone.
    void DeactivateElement(T& element) {
        auto it = std::find(_lockedElements.begin(), _lockedElements.end(), engine::Ref<T>(element));
        if (it == _lockedElements.end()) return;
        _availableElements.push_back(*it);
        _lockedElements.erase(it);
        ObjectOf(element).SetActive(false);
    }

private:
    static engine::SceneObject& ObjectOf(T& element) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return element;
        else
            return element.gameObject();
    }

    static bool Carries(const engine::SceneObject& root) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return true;
        else
            return root.GetComponent<T>() != nullptr;
    }

    static T* ElementOf(engine::SceneObject& object) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return &object;
        else
            return object.GetComponent<T>();
    }

    T* Instantiated() {
        engine::SceneObject* copy = engine::Instantiate(*_template);
        return copy ? ElementOf(*copy) : nullptr;
    }

    // A released copy that was destroyed meanwhile cannot be handed out again; it is dropped.
    T* TakeOldestReleased() {
        while (!_availableElements.empty()) {
            T* element = _availableElements.front().get();
            _availableElements.erase(_availableElements.begin());
            if (element) return element;
        }
        return nullptr;
    }

    std::shared_ptr<const engine::Template> _template;
    std::vector<engine::Ref<T>> _availableElements;
    std::vector<engine::Ref<T>> _lockedElements;
    bool dontPool;
};
