#pragma once
// The game's global state. Values are flags so that combinations serve as masks.
#include <array>
#include <string>

#include "platform/event.h"
#include "platform/fields.h"

enum class GameState : int {
    None = 0,
    MainMenu = 1,
    Gameplay = 2,
    LevelFailed = 4,
    LevelComplete = 8,
    Shop = 16,
    Settings = 32,
    FinishGameplay = 64,
    LevelMap = 128,
};

constexpr GameState operator|(GameState a, GameState b) {
    return static_cast<GameState>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr GameState operator&(GameState a, GameState b) {
    return static_cast<GameState>(static_cast<int>(a) & static_cast<int>(b));
}

// A mask contains a state when every flag of the state is in the mask; None is in every mask.
constexpr bool Contains(GameState mask, GameState state) {
    return (mask & state) == state;
}

// "MainMenu", "Gameplay"...; a combination of flags reads "MainMenu, Settings".
std::string ToString(GameState state);

// Authored as a number, a name ("Gameplay") or a list of names (["MainMenu", "Settings"]), and
// written back as a name or a list of names.
namespace engine {
template <>
void Fields::Read<GameState>(const nlohmann::json& value, GameState& out);
template <>
void Fields::Write<GameState>(const GameState& value, nlohmann::json& out);
}  // namespace engine

// A change of state: (from, to).
struct GameStateChange {
    GameState from;
    GameState to;

    // A level won just now: play gave way to the level-complete screen. Coming back to that
    // screen from the shop is no second win, and pays nothing again.
    constexpr bool Won() const { return from == GameState::Gameplay && to == GameState::LevelComplete; }
};
