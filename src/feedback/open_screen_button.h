#pragma once
// OpenScreenButton: a button that changes the game to the state of one screen (the shop, the
// level map), from wherever it sits. Each screen's button is a type of its own.
#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui/button.h"

class OpenScreenButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;  // the one on this object when not set

    void Describe(engine::Fields& f) override { f("button", button); }

protected:
    explicit OpenScreenButton(GameState screen) : screen_(screen) {}
    void OnCreate() override;

private:
    void OnClicked();
    GameState screen_;
};

// Opens the shop.
class ShopButton : public OpenScreenButton {
public:
    static constexpr const char* TypeName = "ShopButton";
    ShopButton() : OpenScreenButton(GameState::Shop) {}
};

// Opens the level map.
class LevelMapButton : public OpenScreenButton {
public:
    static constexpr const char* TypeName = "LevelMapButton";
    LevelMapButton() : OpenScreenButton(GameState::LevelMap) {}
};
