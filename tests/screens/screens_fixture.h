#pragma once
// Screens built in code on a scene of their own, with the game-state manager that drives them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "flow/game_state_manager.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_manager.h"

// States read as names in failure messages.
inline void PrintTo(GameState state, std::ostream* out) {
    *out << ToString(state);
}

namespace screens_test {

// A power of two, so that fades over whole multiples of it land exactly on frames.
constexpr float kFrame = 0.125f;

// What a player sees of a screen.
struct Look {
    bool contents;
    float alpha;
    bool blocksRaycasts;
    friend bool operator==(const Look&, const Look&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Look& l) {
        return out << "{contents " << (l.contents ? "on" : "off") << ", alpha " << l.alpha << ", hits "
                   << (l.blocksRaycasts ? "taken" : "passing") << "}";
    }
};
inline constexpr Look kShown{true, 1, true};
inline constexpr Look kHidden{false, 0, false};

class ScreensFixture : public ::testing::Test {
protected:
    // Screen objects carry their canvas group, with everything visible under a "Contents" child.
    template <class Screen, class Setup>
    Screen& AddScreen(const std::string& name, Setup setup) {
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create(name);
        engine::CanvasGroup& group = object->AddComponent<engine::CanvasGroup>();
        object->AddChild(engine::SceneObject::Create("Contents"));
        Screen& screen = object->AddComponent<Screen>();
        screen.canvasGroup = &group;
        setup(screen, *object->children().front());
        scene.Add(std::move(object));
        return screen;
    }
    template <class Screen>
    Screen& AddScreen(const std::string& name) {
        return AddScreen<Screen>(name, [](Screen&, engine::SceneObject&) {});
    }

    UIManager& AddUIManager(std::vector<BlendSetting> rules) {
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create("UIManager");
        UIManager& manager = object->AddComponent<UIManager>();
        manager.blends = std::make_shared<UIScreensBlends>();
        manager.blends->blends = std::move(rules);
        scene.Add(std::move(object));
        return manager;
    }

    // The manager goes in last, so every screen is subscribed before the first change (None to
    // MainMenu), as in the shipped scene.
    GameStateManager& StartGame() {
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create("GameStateManager");
        GameStateManager& manager = object->AddComponent<GameStateManager>();
        scene.Add(std::move(object));
        scene.Step(kFrame);
        return manager;
    }

    // A button under `parent`, as a click handler on a raycast target.
    static engine::Button& AddButton(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& object = parent.AddChild(engine::SceneObject::Create(name));
        object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    template <class Screen>
    static Look LookOf(const Screen& screen) {
        return {screen.contents->activeSelf(), screen.canvasGroup->alpha, screen.canvasGroup->blocksRaycasts};
    }

    engine::Scene scene;
};

}  // namespace screens_test
