#pragma once
// A main scene in the making: a preference store of its own, the level templates of
// tests/data/flow/resources, and helpers that add the flow's managers with their authored values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/register_board_types.h"
#include "flow/game_state_manager.h"
#include "flow/level_manager.h"
#include "flow/register_flow_types.h"
#include "foundation/shared_variables.h"
#include "platform/asset.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "support/temp_dir.h"

namespace flow_test {

constexpr float kFrame = 1.0f / 60;

class FlowFixture : public ::testing::Test {
protected:
    FlowFixture() {
        RegisterBoardTypes(engine::TypeRegistry::Instance());
        RegisterFlowTypes(engine::TypeRegistry::Instance());
        engine::Resources::SetRoot(MERGESHOT_TEST_DATA_DIR "/flow/resources");
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);  // the game's words
        engine::Prefs::Open(prefsDir.string());
        levels->SetName("Levels");
        levels->names = {"Level 1.json", "Pack+Level 2.json", "Level 3.json"};
    }

    // Components read their authored values on creation, so they are set before the object
    // joins the scene.
    template <class T, class Setup>
    T& Add(const std::string& name, Setup setup) {
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create(name);
        T& component = object->AddComponent<T>();
        setup(component);
        scene.Add(std::move(object));
        return component;
    }

    LevelManager& AddLevelManager(int loopFromIndex = 0) {
        return Add<LevelManager>("LevelManager", [&](LevelManager& m) {
            m.levels = levels;
            m.levelIndex = levelIndex;
            m.levelProgress = std::make_shared<FloatVariable>();
            m.loopFromIndex = loopFromIndex;
        });
    }

    GameStateManager& AddGameStateManager(bool noUI = false) {
        return Add<GameStateManager>("GameStateManager", [&](GameStateManager& m) { m.noUI = noUI; });
    }

    // The scene's level objects: root objects that carry a Level.
    std::vector<std::string> LevelObjects() const {
        std::vector<std::string> names;
        for (const auto& root : scene.roots())
            if (root->GetComponent<Level>()) names.push_back(root->name());
        return names;
    }

    test_support::TempDir prefsDir{"flow"};
    std::shared_ptr<Levels> levels = std::make_shared<Levels>();
    std::shared_ptr<IntVariable> levelIndex = std::make_shared<IntVariable>();
    engine::Scene scene;
};

// Every GameStateChangedEvent of the test, as "From -> To".
class StateChanges {
public:
    StateChanges() {
        id_ = GameStateManagerBase::GameStateChangedEvent.Connect(
            [this](GameStateChange c) { seen.push_back(ToString(c.from) + " -> " + ToString(c.to)); });
    }
    StateChanges(const StateChanges&) = delete;
    StateChanges& operator=(const StateChanges&) = delete;

    std::vector<std::string> seen;

private:
    engine::Connection id_;
};

// How many times LevelLoadedEvent was raised, and with which levels' objects.
class LoadedLevels {
public:
    LoadedLevels() {
        id_ = LevelManagerBase::LevelLoadedEvent.Connect(
            [this](Level* level) { seen.push_back(level ? level->gameObject().name() : "(none)"); });
    }
    LoadedLevels(const LoadedLevels&) = delete;
    LoadedLevels& operator=(const LoadedLevels&) = delete;

    std::vector<std::string> seen;

private:
    engine::Connection id_;
};

}  // namespace flow_test
