#include "flow/game_state_subscription.h"

#include <utility>

#include "flow/game_state_manager_base.h"
#include "platform/ref.h"

void GameStateSubscription::Add(Handler handler) {
    if (connection_.connected()) return;
    connection_ = GameStateManagerBase::GameStateChangedEvent.Connect(std::move(handler));
}

void GameStateSubscription::AddAfterInitialization(engine::Component& owner, Handler handler) {
    // The manager keeps its queue for the life of the process; the owner (and this subscription,
    // which it holds) may be gone by the time the queue runs.
    Pavoran::Manager::Manager<GameStateManagerBase>::ExecuteAfterInitialization(
        [this, owner = engine::Ref<engine::Component>(owner), handler = std::move(handler)] {
            if (owner) Add(handler);
        });
}
