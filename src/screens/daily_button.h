#pragma once
// DailyButton: the menu's way into the day's challenge. Before today's attempt it reads "Daily"
// and a tap starts the challenge; once the attempt has a result it reads "Share" and a tap shares
// the result's line; while the attempt is under way (or was left unfinished) it reads "Played"
// and a tap does nothing. The label follows every change of screen.
#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class DailyButton : public engine::Component {
public:
    static constexpr const char* TypeName = "DailyButton";
    engine::Ref<engine::Button> button;  // the one on this object when not set
    engine::Ref<engine::Text> label;     // the first one below this object when not set

    void Describe(engine::Fields& f) override { f("button", button)("label", label); }
    // Shows what a tap would do today.
    void Refresh();

protected:
    void OnCreate() override;

private:
    void OnClicked();
    void OnGameStateChanged(GameStateChange) { Refresh(); }
};
