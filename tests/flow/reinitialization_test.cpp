/*
 * Checks which components are reset when a level loads, and when. Components join a registry as
 * they are created, and raising the level-loaded event makes the registry call their Initialize.
 * Each reset appends the object's name to one global list, which the tests compare after each
 * load. The tests vary the creation order, destroy or deactivate objects, and change the
 * registrations in the middle of a reset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "flow/level_manager_base.h"
#include "foundation/reinitialization_manager.h"
#include "foundation/reinitialized_on_level_load.h"
#include "platform/scene.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

std::vector<std::string> g_resets;

class Resettable : public ReinitializedOnLevelLoad {
public:
    std::function<void()> onInitialize;
    // The name is recorded before the callback runs, so the list shows the reset whatever the
    // callback then creates or destroys.
    void Initialize() override {
        g_resets.push_back(name());
        if (onInitialize) onInitialize();
    }
};

// Clears the list first, so it holds the resets of this load alone. The event is raised directly,
// without a level manager, and the level stays null unless the test needs a board.
void LoadLevel(Level* level = nullptr) {
    g_resets.clear();
    LevelManagerBase::LevelLoadedEvent.Raise(level);
}

class Reinitialization : public ::testing::Test {
protected:
    // No registry is made here: each test creates its own, because whether it exists before the
    // component decides if that component joins.
    Resettable& Make(const std::string& name) { return scene.CreateObject(name).AddComponent<Resettable>(); }
    engine::Scene scene;
};

TEST_F(Reinitialization, EveryLiveRegistrantIsResetOnEachLoadActiveOrNot) {
    ReinitializationManager& registry =
        scene.CreateObject("Registry").AddComponent<ReinitializationManager>();
    Resettable& gone = Make("Gone");
    // It is created after the registry and destroyed before the first load, so an empty result
    // shows that destruction alone is enough to drop it.
    engine::DestroyImmediate(&gone.gameObject());
    LoadLevel();
    EXPECT_THAT(g_resets, IsEmpty()) << "a destroyed registrant is not called";
    EXPECT_THAT(registry.toReinitilize(), IsEmpty());

    Make("Player");
    Make("Combo").gameObject().SetActive(false);
    LoadLevel();
    EXPECT_THAT(g_resets, UnorderedElementsAre("Player", "Combo"));
    LoadLevel();
    EXPECT_THAT(g_resets, UnorderedElementsAre("Player", "Combo")) << "once per load";
}

TEST_F(Reinitialization, AComponentCreatedBeforeTheRegistryNeverJoins) {
    // Joining happens once, at creation, and is not retried when a registry appears later.
    Make("Early");
    scene.CreateObject("Registry").AddComponent<ReinitializationManager>();
    Make("Late");
    LoadLevel();
    EXPECT_THAT(g_resets, ElementsAre("Late"));
}

// A reset that destroys one registrant and creates another: the destroyed one is skipped at
// once, the newcomer waits for the next load.
TEST_F(Reinitialization, RegistrationsMadeDuringAResetTakeEffectSafely) {
    scene.CreateObject("Registry").AddComponent<ReinitializationManager>();
    Resettable& first = Make("First");
    Make("Victim");
    bool spawned = false;
    first.onInitialize = [&] {
        // The second load resets First again; without this flag it would look for a Victim that is
        // already gone and create another Newcomer.
        if (spawned) return;
        spawned = true;
        engine::DestroyImmediate(scene.FindObject("Victim"));
        Make("Newcomer");
    };
    LoadLevel();
    EXPECT_THAT(g_resets, ElementsAre("First"));
    LoadLevel();
    EXPECT_THAT(g_resets, UnorderedElementsAre("First", "Newcomer"));
}

// The registry resets the player on a board that is already built, even when the registry and
// the player were created before the board's spawner and subscribed first.
TEST_F(Reinitialization, ResetsRunOnTheNewBoardWhateverOrderTheListenersWereCreatedIn) {
    board_test::RegisterTypes();
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    scene.CreateObject("Registry").AddComponent<ReinitializationManager>();
    // Starting at 0 makes a missing spawner and an unbuilt board look the same, and both fail the
    // final check.
    std::size_t ballsSeen = 0;
    Make("Player").onInitialize = [&] {
        ballsSeen = Spawner::Instance() ? Spawner::Instance()->balls.size() : 0;
    };
    Spawner& spawner = scene.CreateObject("Board").AddComponent<Spawner>();
    spawner.ballTemplate = engine::Template::Load("templates/ball.json");
    spawner.parameters = engine::Assets::Load<BallParameters>("board/ball_parameters.json");
    Level& level = scene.CreateObject("Level").AddComponent<Level>();
    // The table holds three numbers, 0, 1 and 2, which is where the three balls expected below
    // come from.
    level.info.table = {{{0, 1}}, {{2}}};

    LoadLevel(&level);

    EXPECT_THAT(g_resets, ElementsAre("Player"));
    EXPECT_EQ(ballsSeen, 3u) << "the player was reset before the board was built";
}

}  // namespace
