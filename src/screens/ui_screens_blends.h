#pragma once
// UIScreensBlends: which changes of game state fade the screens, when and for how long. A rule
// names one exact (from, to) pair; the first rule for a pair wins, and a change without a rule is
// applied at once.
#include <vector>

#include "flow/game_state.h"
#include "platform/asset.h"
#include "platform/fields.h"

struct BlendSetting {
    GameState from = GameState::None;
    GameState to = GameState::None;
    float duration = 0;  // seconds of game time
    // Seconds of game time before the fades start: a screen coming in stays hidden until then,
    // one going out stays in view (without taking presses).
    float delay = 0;
    // The screens take turns: the one coming in waits until the one going out has faded, so the
    // words of two screens are never seen at once.
    bool inTurn = false;
    // The screen going out goes at once and only the one coming in fades: for a change that also
    // brings a new board, which must not show through the old screen's words.
    bool leaveAtOnce = false;

    void Describe(engine::Fields& f) {
        f("from", from)("to", to)("duration", duration)("delay", delay)("inTurn", inTurn);
        f("leaveAtOnce", leaveAtOnce);
    }
};

class UIScreensBlends : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "UIScreensBlends";
    std::vector<BlendSetting> blends;

    void Describe(engine::Fields& f) override { f("blends", blends); }
};

// The first rule in `blends` for exactly this change (a rule for combined flags matches only that
// combination), or nullptr.
const BlendSetting* FindBlend(const std::vector<BlendSetting>& blends, GameStateChange change);
