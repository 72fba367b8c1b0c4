#pragma once
// The three kinds of game event: without an argument, with a Vec3, and with an array of Vec3.
// The parameterless kind signals the end of the collectables' flight; the typed kinds are there
// for scenes to wire up.
#include <span>

#include "foundation/game_event.h"
#include "platform/math.h"

class ParameterlessGameEventListener;
class GameEvent_Vector3_Listener;
class GameEvent_Vector3Array_Listener;

class ParameterlessGameEvent : public GameEventBase<ParameterlessGameEventListener> {
public:
    static constexpr const char* TypeName = "ParameterlessGameEvent";
    // Logs "Invoking <event> from <invoker's object>" with the invoker as context; the listeners
    // are not told who raised it.
    void Invoke(const engine::Component& invoker);
};

class GameEvent_Vector3 : public GameEventBase<GameEvent_Vector3_Listener> {
public:
    static constexpr const char* TypeName = "GameEvent_Vector3";
    void Invoke(engine::Vec3 value);
};

class GameEvent_Vector3Array : public GameEventBase<GameEvent_Vector3Array_Listener> {
public:
    static constexpr const char* TypeName = "GameEvent_Vector3Array";
    // Every listener gets the same array: a change one of them makes is what the next one sees.
    void Invoke(std::span<engine::Vec3> value);
};

class ParameterlessGameEventListener : public GameEventListenerBase<ParameterlessGameEvent> {
public:
    static constexpr const char* TypeName = "ParameterlessGameEventListener";
};
class GameEvent_Vector3_Listener : public GameEventListenerBase<GameEvent_Vector3, engine::Vec3> {
public:
    static constexpr const char* TypeName = "GameEvent_Vector3_Listener";
};
class GameEvent_Vector3Array_Listener
    : public GameEventListenerBase<GameEvent_Vector3Array, std::span<engine::Vec3>> {
public:
    static constexpr const char* TypeName = "GameEvent_Vector3Array_Listener";
};
