#pragma once
// GameStateSubscription: one component's listener on GameStateChangedEvent, held by the
// component and removed when the component is destroyed (the event is class-wide and outlives
// every scene). The listener is never called once its owner is gone, not even by a change that
// was already under way when the owner was destroyed.
#include <functional>
#include <optional>

#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/event.h"

class GameStateSubscription {
public:
    using Handler = std::function<void(GameStateChange)>;

    GameStateSubscription() = default;
    GameStateSubscription(const GameStateSubscription&) = delete;
    GameStateSubscription& operator=(const GameStateSubscription&) = delete;
    ~GameStateSubscription() { Remove(); }

    // Subscribes at once. A component subscribes once: asking again keeps the first listener.
    void Add(engine::Component& owner, Handler handler);
    // Subscribes once the game-state manager has initialised: at once if it has, else when it
    // does. A manager that initialises a second time runs its queue again; that keeps the one
    // listener too.
    void AddAfterInitialization(engine::Component& owner, Handler handler);
    void Remove();

private:
    std::optional<engine::Subscription> id_;
};
