#pragma once
// The shipped game on levels that are each won by one shot (the player's 2 onto the board's 2
// makes the 4 that wins), on a 540x960 screen, for journeys that need wins quickly: the level
// map's replays, the shop on the level-complete screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "flow/game_state_manager_base.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "support/game_journey.h"

namespace test_support {

class OneShotJourney : public GameJourney {
protected:
    static constexpr const char* kOneShotLevel = R"({"name": "Level", "components": [{"type": "Level",
      "manualValues": true, "playerValues": [0, 0, 0],
      "info": {"target": 1, "table": [{"column": [0, 3]}, {"column": [5]}]}}]})";

    void Start(const nlohmann::json& saved, int levels = 20) {
        std::filesystem::create_directories(dir_ / "resources");
        for (int i = 1; i <= levels; ++i)
            std::ofstream(dir_ / "resources" / ("Level " + std::to_string(i) + ".json")) << kOneShotLevel;
        AppOptions options;
        options.resourcesDir = (dir_ / "resources").string();
        options.screenWidth = 540;
        options.screenHeight = 960;
        Boot(saved, options);
        Run(120);  // the menu fades in
    }
    void Tap(const std::string& path) { GameJourney::Tap(path, 40); }
    // Starts the level on the menu and shoots the winning ball.
    void PlayAndWin() {
        const std::uint64_t at = engine::Time::frameCount();
        // The menu's tap, then the shot a beat later, low on the screen and clear of the UI.
        const engine::Vec2 aim{270, 154};
        taps_.Tap(at + 2, Find("MainMenu/Contents/MainMenuTap")
                              .GetComponent<engine::RectTransform>()
                              ->screenRect()
                              .center());
        taps_.Down(at + 35, aim);
        taps_.Up(at + 37, aim);
        for (int i = 0; i < 400 && State() != GameState::LevelComplete; ++i) Run(1);
        ASSERT_EQ(State(), GameState::LevelComplete) << "the shot did not win the level";
        Run(120);  // the screen fades in
    }
};

}  // namespace test_support
