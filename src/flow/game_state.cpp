/*
 * Turns game states into text and JSON and reads them back from JSON, with one table of names
 * behind all three functions. A new state needs an entry in that table: without one its name is
 * refused on reading, and its flag comes out as a number.
 */
#include "flow/game_state.h"

#include <nlohmann/json.hpp>

namespace {

struct Named {
    GameState state;
    const char* name;
};

constexpr std::array<Named, 8> kNames{{
    {GameState::MainMenu, "MainMenu"},
    {GameState::Gameplay, "Gameplay"},
    {GameState::LevelFailed, "LevelFailed"},
    {GameState::LevelComplete, "LevelComplete"},
    {GameState::Shop, "Shop"},
    {GameState::Settings, "Settings"},
    {GameState::FinishGameplay, "FinishGameplay"},
    {GameState::LevelMap, "LevelMap"},
}};

}  // namespace

std::string ToString(GameState state) {
    if (state == GameState::None) return "None";
    std::string out;
    // Holds the flags not yet named; what is left after the loop is added as a number. A value of
    // 257 is 1 + 256 and reads "MainMenu, 256".
    int rest = static_cast<int>(state);
    for (const Named& n : kNames) {
        if (!Contains(state, n.state)) continue;
        if (!out.empty()) out += ", ";
        out += n.name;
        rest &= ~static_cast<int>(n.state);
    }
    if (rest != 0) out += (out.empty() ? "" : ", ") + std::to_string(rest);
    return out;
}

namespace engine {

template <>
void Fields::Read<GameState>(const nlohmann::json& value, GameState& out) {
    auto one = [&](const nlohmann::json& v) -> int {
        if (v.is_string()) {
            std::string name = v.get<std::string>();
            if (name == "None") return 0;
            for (const Named& n : kNames)
                if (name == n.name) return static_cast<int>(n.state);
            Fail("\"" + name + "\" is not a game state");
        }
        long long n = 0;
        ReadInt(v, n, 0, 127);
        return static_cast<int>(n);
    };
    // A list joins its entries flag by flag, so a name given twice counts once and an empty list
    // gives None.
    int mask = 0;
    if (value.is_array()) {
        for (const auto& v : value) mask |= one(v);
    } else {
        mask = one(value);
    }
    out = static_cast<GameState>(mask);
}

template <>
void Fields::Write<GameState>(const GameState& value, nlohmann::json& out) {
    // None has no entry in the table and would otherwise be written as an empty list.
    if (value == GameState::None) {
        out = "None";
        return;
    }
    nlohmann::json names = nlohmann::json::array();
    int rest = static_cast<int>(value);
    // Names come out in table order, whatever order they were authored in: 33 is 1 + 32 and gives
    // MainMenu, then Settings.
    for (const Named& n : kNames) {
        if (!Contains(value, n.state)) continue;
        names.push_back(n.name);
        rest &= ~static_cast<int>(n.state);
    }
    if (rest != 0)
        out = static_cast<int>(value);  // flags without a name stay a number
    else
        out = names.size() == 1 ? names[0] : names;
}

}  // namespace engine
