#pragma once
// A real scene for the player: a spawner building boards from the shipped ball template (with its
// sphere collider on the board layer), the re-initialisation registry, and the player made from
// the shipped template with the shipped state assets. Levels are announced the way the level
// manager does it; frames are 1/60 s and the pointer is scripted.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/level.h"
#include "board/spawner.h"
#include "flow/level_manager_base.h"
#include "foundation/reinitialization_manager.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "player/player_controller.h"

namespace player_test {

constexpr float kFrame = 1.0f / 60;
// Column 0 of every board stands this far in front of the player.
constexpr float kBoardZ = 3;

using Table = std::vector<std::vector<int>>;  // columns of value indices, bottom row first

inline void RegisterTypes() {
    static const bool registered = [] {
        RegisterGameTypes(engine::TypeRegistry::Instance());
        return true;
    }();
    (void)registered;
}

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        RegisterTypes();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        // The spawner joins the level-loaded event before the registry: the player's reset asks
        // the new board for its height.
        engine::SceneObject& board = scene.CreateObject("Spawner");
        board.transform().SetPosition({0, 0, kBoardZ});
        spawner = &board.AddComponent<Spawner>();
        spawner->ballTemplate = engine::Template::Load("templates/ball.json");
        spawner->parameters = engine::Assets::Load<BallParameters>("board/ball_parameters.json");
        spawner->targetValue = std::make_shared<IntVariable>();
        scene.CreateObject("Reinitialization").AddComponent<ReinitializationManager>();
        player = engine::Instantiate(*engine::Template::Load("templates/player.json"))
                     ->GetComponent<FSM::PlayerController>();
        shotSubscription = FSM::PlayerController::PlayerShotEvent.Connect([this] { ++shots; });
        engine::Input::SetSource(&input);
        scene.Step(kFrame);
    }

    ~PlayerTest() override { engine::Input::SetSource(nullptr); }

    // Replaces the current level by one carrying `table`, as the level manager does: the old
    // level object goes first, then the load is announced.
    Level& LoadLevel(const Table& table, std::vector<int> playerValues = {}, int target = 10,
                     int shotLimit = 0) {
        if (level) engine::DestroyImmediate(&level->gameObject());
        level = &scene.CreateObject("Level").AddComponent<Level>();
        level->info.target = target;
        level->shotLimit = shotLimit;
        for (const std::vector<int>& column : table) level->info.table.push_back({column});
        level->manualValues = !playerValues.empty();
        level->playerValues = std::move(playerValues);
        LevelManagerBase::LevelLoadedEvent.Raise(level.get());
        return *level;
    }

    void Frames(int count) { scene.Run(count, kFrame); }

    // The pointer goes down in the next frame, which is played.
    void Tap() {
        input.Tap(engine::Time::frameCount() + 1, {540, 900});
        Frames(1);
    }

    // Puts the ball at height `y` in front of the board and sends it off, as a tap there would.
    void ShootFrom(float y) {
        player->transform().SetPosition({0, y, 0});
        player->ChangeState(player->attackState);
    }

    // Frames until the current state is `state` (at most `limit`); -1 if it never came.
    int FramesUntil(const FSM::BaseState* state, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (player->currentState.get() == state) return frame;
        }
        return -1;
    }

    Ball* BoardBall(int column, int row) const {
        for (const engine::Ref<Ball>& ball : spawner->balls)
            if (ball && ball->Position() == engine::Vec2i(static_cast<int>(kBoardZ) + column, row))
                return ball.get();
        return nullptr;
    }

    int DeclineEffects() const {
        int count = 0;
        for (const auto& root : scene.roots()) count += root->name() == "DeclineEffect" ? 1 : 0;
        return count;
    }

    engine::Vec3 Position() const { return player->transform().position(); }
    bool Shown() const { return player->gameObject().activeSelf(); }
    const FSM::BaseState* State() const { return player->currentState.get(); }
    const FSM::BaseState* Idle() const { return player->idleState.get(); }
    const FSM::BaseState* Attack() const { return player->attackState.get(); }
    const FSM::BaseState* Recoil() const { return player->recoilState.get(); }

    engine::Scene scene;
    engine::ScriptedInput input;
    Spawner* spawner = nullptr;
    FSM::PlayerController* player = nullptr;
    engine::Ref<Level> level;
    int shots = 0;

private:
    engine::Connection shotSubscription;
};

}  // namespace player_test
