/*
 * Each Invoke hands its argument to the shared backwards walk, which calls OnEventRaised on every
 * listener it reaches.
 */
#include "foundation/game_events.h"

#include "platform/scene_object.h"

void ParameterlessGameEvent::Invoke(const engine::Component& invoker) {
    // Logged before the walk, so the line precedes anything the responses log, even without
    // listeners.
    engine::Log::Info("Invoking " + name() + " from " + invoker.gameObject().name(), &invoker);
    WalkListenersBackwards([](ParameterlessGameEventListener& listener) { listener.OnEventRaised(); });
}

void GameEvent_Vector3::Invoke(engine::Vec3 value) {
    WalkListenersBackwards([&](GameEvent_Vector3_Listener& listener) { listener.OnEventRaised(value); });
}

void GameEvent_Vector3Array::Invoke(std::span<engine::Vec3> value) {
    WalkListenersBackwards([&](GameEvent_Vector3Array_Listener& listener) { listener.OnEventRaised(value); });
}
