#include "flow/game_state_subscription.h"

#include <utility>

#include "flow/game_state_manager_base.h"
#include "platform/ref.h"

void GameStateSubscription::Add(engine::Component& owner, Handler handler) {
    if (id_) return;
    id_ = GameStateManagerBase::GameStateChangedEvent.Add(
        [owner = engine::Ref<engine::Component>(owner),
         handler = std::move(handler)](GameStateChange change) {
            if (owner) handler(change);
        });
}

void GameStateSubscription::AddAfterInitialization(engine::Component& owner, Handler handler) {
    // The manager keeps its queue for the life of the process; the owner (and this subscription,
    // which it holds) may be gone by the time the queue runs.
    Pavoran::Manager::Manager<GameStateManagerBase>::ExecuteAfterInitialization(
        [this, ref = engine::Ref<engine::Component>(owner), handler = std::move(handler)] {
            if (engine::Component* alive = ref.get()) Add(*alive, handler);
        });
}

void GameStateSubscription::Remove() {
    if (!id_) return;
    GameStateManagerBase::GameStateChangedEvent.Remove(*id_);
    id_.reset();
}
