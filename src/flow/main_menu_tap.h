#pragma once
// MainMenuTap: sits on the main menu's tap area and reports a pointer going down on it. Taps
// anywhere else never reach it.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/pointer_handlers.h"

class MainMenuTap : public engine::Component, public engine::PointerDownHandler {
public:
    static constexpr const char* TypeName = "MainMenuTap";
    static inline engine::Event<> MainMenuTapEvent;

    void OnPointerDown(const engine::PointerEventData&) override { MainMenuTapEvent.Raise(); }
};
