/*
 * Turns game-state changes into writes to a shared variable, comparing the new state with the
 * settings one by one. The warning about an unassigned variable comes once, at creation; later
 * changes return silently.
 */
#include "flow/float_variable_from_game_state.h"

#include "platform/log.h"
#include "platform/scene_object.h"

void FloatVariableFromGameState::OnGameStateChanged(GameStateChange change) {
    if (!variable) return;
    // The loop does not stop at a match: with Gameplay set to 1 and a later Gameplay-or-Shop entry
    // set to 0.5, entering Gameplay writes 1 and then 0.5.
    for (const ValueFromState& setting : settings)
        if (Contains(setting.gameState, change.to)) variable->SetValue(setting.value);
}

void FloatVariableFromGameState::OnCreate() {
    if (!variable)
        engine::Log::Warning(gameObject().Path() + ": FloatVariableFromGameState has no variable to write",
                             this);
    subscription_.Add([this](GameStateChange change) { OnGameStateChanged(change); });
}

void FloatVariableFromGameState::Describe(engine::Fields& f) {
    f("variable", variable)("settings", settings);
}
