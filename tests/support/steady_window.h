#pragma once
// The shipped game in a window, brought to one of the states a player leaves it in for a while:
// the main menu over the board, play with the board at rest and the player's ball hopping, the
// settings screen, and the level-complete screen with its texts. Its frames are whole windowed
// frames (events, the game's step with its drawing, the picture shown), so what one of them costs
// is what an idle frame of the game costs.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/game.h"
#include "flow/game_state_manager_base.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_pointer.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "support/game_under_test.h"
#include "support/scene_path.h"

namespace test_support {

enum class SteadyState { Menu, Play, Settings, LevelComplete };

inline const char* NameOf(SteadyState state) {
    switch (state) {
        case SteadyState::Menu:
            return "menu";
        case SteadyState::Play:
            return "play";
        case SteadyState::Settings:
            return "settings";
        case SteadyState::LevelComplete:
            return "level complete";
    }
    return "?";
}

class SteadyWindow {
public:
    // 26 balls of every value from 2 to 2048, the most a board holds; the level-complete state has
    // a board one shot from its target instead (the player's 2 onto the board's 2 makes the 4).
    static constexpr const char* kFullBoard = R"({"name": "Level 1", "components": [{"type": "Level",
      "manualValues": true, "playerValues": [3, 3, 3],
      "info": {"target": 10, "table": [
        {"column": [0, 1, 2, 3, 4]}, {"column": [5, 6, 7, 8, 9]}, {"column": [10, 0, 1, 2]},
        {"column": [3, 4, 5, 6]}, {"column": [7, 8, 9, 10]}, {"column": [1, 3, 5, 7]}]}}]})";
    static constexpr const char* kOneShotFromTheTarget =
        R"({"name": "Level 1", "components": [{"type": "Level",
      "manualValues": true, "playerValues": [0, 0, 0],
      "info": {"target": 1, "table": [{"column": [0, 3]}, {"column": [5]}]}}]})";

    // `assetsDir`, when given, is the assets folder the game loads (another build's, say);
    // `backdropFirst` starts the renderer as the game's window does for a player
    // (Renderer::ShowTheBackdropFirst).
    SteadyWindow(engine::Window& window, SteadyState state, const std::string& tag,
                 const std::string& assetsDir = {}, bool backdropFirst = false)
        : window_(window), run_(tag) {
        run_.WriteResource("Level 1.json",
                           state == SteadyState::LevelComplete ? kOneShotFromTheTarget : kFullBoard);
        AppOptions options = run_.UseOwnResources(run_.Options());
        if (!assetsDir.empty()) options.assetsDir = assetsDir;
        options.screenWidth = window.drawableSize().x;
        options.screenHeight = window.drawableSize().y;
        run_.Start(options);
        engine::Renderer& renderer = run_.scene().Service<engine::Renderer>();
        if (backdropFirst) renderer.ShowTheBackdropFirst();
        reached_ = Reach(state);
    }
    SteadyWindow(const SteadyWindow&) = delete;
    SteadyWindow& operator=(const SteadyWindow&) = delete;

    // False when the game did not get to the state asked for; the message says where it stood.
    bool reached() const { return reached_; }
    const std::string& whyNot() const { return whyNot_; }
    Game& game() { return run_.game(); }

    // One windowed frame.
    void Frame() {
        window_.ProcessEvents(pointer_);
        run_.game().Step();
        window_.Present();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The object at `path` ("UI/MainMenu/Contents/SettingsButton") or null.
    engine::SceneObject* Find(std::string_view path) const { return FindPath(run_.game().scene(), path); }

private:
    void TapAt(engine::Vec2 position, int framesAfter) {
        const std::uint64_t frame = engine::Time::frameCount() + 2;
        run_.taps().Tap(frame, position);
        Frames(framesAfter + 3);
    }

    bool InState(GameState state, const char* what) {
        if (GameStateManagerBase::Instance()->GameState() == state) return true;
        whyNot_ = std::string("the game did not reach ") + what;
        return false;
    }

    bool Reach(SteadyState state) {
        const engine::Vec2 size = engine::Input::screenSize();
        // The menu fades in and the player's ball takes its place.
        Frames(120);
        if (!InState(GameState::MainMenu, "the main menu")) return false;
        switch (state) {
            case SteadyState::Menu:
                return true;
            case SteadyState::Play:
                TapAt(size * 0.5f, 120);
                return InState(GameState::Gameplay, "play");
            case SteadyState::Settings: {
                engine::SceneObject* button = Find("UI/MainMenu/Contents/SettingsButton");
                if (!button) {
                    whyNot_ = "the main menu has no settings button";
                    return false;
                }
                TapAt(engine::RectTransform::PlacementOf(*button).screenRect().center(), 120);
                return InState(GameState::Settings, "the settings screen");
            }
            case SteadyState::LevelComplete:
                TapAt(size * 0.5f, 30);
                // Low on the screen, clear of the UI: the shot.
                TapAt({size.x * 0.5f, size.y * 0.16f}, 240);
                return InState(GameState::LevelComplete, "the level-complete screen");
        }
        return false;
    }

    engine::Window& window_;
    GameUnderTest run_;
    engine::WindowPointer pointer_;  // the window's events go here and are dropped
    bool reached_ = false;
    std::string whyNot_;
};

}  // namespace test_support
