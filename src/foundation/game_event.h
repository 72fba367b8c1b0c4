#pragma once
// Game events held in data assets: a raiser calls the asset's Invoke, and every listener
// component that references the same asset answers with its own Response. Neither side knows the
// other. A listener is registered exactly while its component is enabled.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/bound_event.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ref.h"

template <class Listener>
class GameEventBase : public engine::DataAsset {
public:
    using ListenerType = Listener;

    // Appends the listener unless it is already registered.
    void RegisterListener(Listener& listener) {
        engine::Ref<Listener> ref(listener);
        if (std::find(listeners.begin(), listeners.end(), ref) == listeners.end()) listeners.push_back(ref);
    }

    void UnregisterListener(Listener& listener) {
        auto it = std::find(listeners.begin(), listeners.end(), engine::Ref<Listener>(listener));
        if (it != listeners.end()) listeners.erase(it);
    }

protected:
    // Calls the listeners from the most recently registered to the first, reading the live list by
    // position: a response that unregisters itself leaves the walk to go on with the listener
    // below it, and a listener registered by a response lands above the walk and waits for the
    // next Invoke. A response that unregisters listeners below the walk moves everything above
    // them down, so the walk reaches already-called listeners again (as many as were removed); one
    // that shrinks the list past the walk's position makes the walk go on from the new last entry.
    template <class Call>
    void WalkListenersBackwards(Call call) {
        std::size_t position = listeners.size();
        while (position > 0) {
            --position;
            if (position >= listeners.size()) {
                position = listeners.size();
                continue;
            }
            if (Listener* listener = listeners[position].get()) call(*listener);
        }
    }

    std::vector<engine::Ref<Listener>> listeners;
};

// The listener side of an event kind. Args are what Response receives.
template <class Asset, class... Args>
class GameEventListenerBase : public engine::Component {
public:
    std::shared_ptr<Asset> Event;
    engine::BoundEvent<Args...> Response;

    void OnEventRaised(Args... args) { Response.Invoke(args...); }

    void Describe(engine::Fields& f) override { f("Event", Event)("Response", Response); }

protected:
    void OnEnable() override {
        if (Event)
            Event->RegisterListener(Self());
        else
            engine::Log::Warning(gameObject().Path() + ": the game event listener has no Event to listen to",
                                 this);
    }

    void OnDisable() override {
        if (Event) Event->UnregisterListener(Self());
    }

private:
    typename Asset::ListenerType& Self() { return static_cast<typename Asset::ListenerType&>(*this); }
};
