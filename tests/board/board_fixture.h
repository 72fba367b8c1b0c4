/*
 * Sets up a live scene with one configured spawner and gives the tests ways to load a board, let
 * time pass and read the outcome. A test calls LoadLevel, starts a pass through the spawner's
 * Refresh or a ball's OnCollision, steps with Settle or Frames, then compares Board() and the
 * counters. The counters are fed by the spawner's static events from construction on and are not
 * reset when another level loads, so a test with two levels has to compare against a count it took
 * itself.
 */
#pragma once
// A real scene with a spawner built from the shipped ball template and ball parameters, boards
// loaded through the level-loaded event, and frames of 1/60 s.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/level.h"
#include "board/register_board_types.h"
#include "board/spawner.h"
#include "chain_cases.h"
#include "flow/level_manager_base.h"
#include "platform/asset.h"
#include "platform/event.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace board_test {

constexpr float kFrame = 1.0f / 60;

inline void RegisterTypes() {
    // A static local is initialised once per process, so the registration runs for the first
    // fixture only, however many tests follow.
    static const bool registered = [] {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        RegisterBoardTypes(engine::TypeRegistry::Instance());
        return true;
    }();
    (void)registered;
}

class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        // Types and asset root come before the loads below, which name their files relative to
        // that root and build registered types.
        RegisterTypes();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        spawner = &scene.CreateObject("Spawner").AddComponent<Spawner>();
        spawner->ballTemplate = engine::Template::Load("templates/ball.json");
        spawner->parameters = engine::Assets::Load<BallParameters>("board/ball_parameters.json");
        spawner->targetValue = std::make_shared<IntVariable>();
        spawner->verticalShiftDuration = 0.15f;
        spawner->horizontalMergeDuration = 0.15f;
        spawner->squashDuration = 0.2f;
        mergeSubscription = Spawner::MergeEvent.Connect([this] { ++merges; });
        spawnSubscription = Spawner::PlayerSpawnAllowedEvent.Connect([this] { ++spawnsAllowed; });
        targetSubscription =
            Spawner::TargetReachedEvent.Connect([this](Ball* ball) { targetsReached.push_back(ball); });
        // The spawner starts, and routines started between frames see a frame time of 1/60 s.
        scene.Step(kFrame);
    }

    // A level object carrying `table`, announced like the level manager does.
    Level& LoadLevel(const Table& table, int target = 9, const std::string& name = "Level") {
        // Values are indices, where index i stands for 2 to the power i + 1: {{0, 3}, {0}} puts 2
        // at (0, 0), 16 at (0, 1) and 2 at (1, 0). The default target 9 is 1024, beyond what the
        // small boards reach.
        Level& level = scene.CreateObject(name).AddComponent<Level>();
        level.info.target = target;
        for (const std::vector<int>& column : table) level.info.table.push_back({column});
        LevelManagerBase::LevelLoadedEvent.Raise(&level);
        return level;
    }

    // Steps frames until no routine runs any more.
    void Settle() {
        // The cap of 2000 frames, about 33 s of game time, turns an endless chain into a failure.
        // The assertion leaves only this function; the calling test goes on.
        for (int frame = 0; frame < 2000 && scene.routines().RunningCount() > 0; ++frame) scene.Step(kFrame);
        ASSERT_EQ(scene.routines().RunningCount(), 0u) << "the board never settled";
    }

    void Frames(int count) { scene.Run(count, kFrame); }

    BoardValues Board() const {
        // Read from the balls' grid positions, not their transforms. Two balls on one cell would
        // leave a single entry.
        BoardValues values;
        for (const engine::Ref<Ball>& ball : spawner->balls)
            values[{ball->Position().x, ball->Position().y}] = BallParameters::powers.at(ball->index);
        return values;
    }

    // Null for an empty cell, so a test that dereferences the result must know the cell is taken.
    Ball* At(int x, int y) const {
        for (const engine::Ref<Ball>& ball : spawner->balls)
            if (ball->Position() == engine::Vec2i(x, y)) return ball.get();
        return nullptr;
    }

    // Searches merged-away balls too, which At and Board no longer see.
    Ball& Named(const std::string& name) const {
        for (const engine::Ref<Ball>& ball : spawnedBalls())
            if (ball->gameObject().name() == name) return *ball;
        throw std::runtime_error("no ball " + name);
    }

    // Every ball the current level spawned, merged-away ones included, in spawn order.
    std::vector<engine::Ref<Ball>> spawnedBalls() const {
        std::vector<engine::Ref<Ball>> all;
        if (!spawner->level) return all;
        for (const auto& child : spawner->level->gameObject().children())
            if (Ball* ball = child->GetComponent<Ball>()) all.push_back(ball);
        return all;
    }

    engine::Scene scene;
    Spawner* spawner = nullptr;
    int merges = 0;
    int spawnsAllowed = 0;
    std::vector<Ball*> targetsReached;

private:
    // Members are destroyed in reverse order, so these go before the counters and the scene above.
    engine::Connection mergeSubscription;
    engine::Connection spawnSubscription;
    engine::Connection targetSubscription;
};

}  // namespace board_test
