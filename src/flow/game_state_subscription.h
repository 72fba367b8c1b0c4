#pragma once
// GameStateSubscription: one component's listener on GameStateChangedEvent, as a connection the
// component holds: the listener ends with the component, so it is never called once its owner is
// gone, not even by a change that was already under way. What it adds to a bare connection is the
// wait for the game-state manager and the promise of one listener however often that wait ends.
#include <functional>

#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/event.h"

class GameStateSubscription {
public:
    using Handler = std::function<void(GameStateChange)>;

    // Subscribes at once. Asking again keeps the first listener.
    void Add(Handler handler);
    // Subscribes once the game-state manager has initialised: at once if it has, else when it
    // does. A manager that initialises a second time runs its queue again; that keeps the one
    // listener too. `owner` holds this subscription.
    void AddAfterInitialization(engine::Component& owner, Handler handler);

private:
    engine::Connection connection_;
};
