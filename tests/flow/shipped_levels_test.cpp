// Every level the game ships loads and stays within what the board can build.
#include <gtest/gtest.h>

#include <set>

#include "board/level.h"
#include "board/register_board_types.h"
#include "flow/level_manager.h"
#include "flow/level_validation.h"
#include "flow/levels.h"
#include "flow/register_flow_types.h"
#include "platform/asset.h"
#include "platform/template.h"
#include "platform/type_registry.h"

// The level list is read from the asset root and each level it names from the resources root
// beneath it, so both roots and the type registrations must be in place before the first load.
TEST(ShippedLevels, EveryListedLevelLoadsAndKeepsTheBoardsLimits) {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    RegisterBoardTypes(registry);
    RegisterFlowTypes(registry);
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    engine::Resources::SetRoot(std::string(MERGESHOT_ASSETS_DIR) + "/resources");

    auto levels = engine::Assets::Load<Levels>("levels/levels.json");
    // A fatal check, so a list that is too short ends the test before the loop.
    ASSERT_GE(levels->Count(), 20);
    std::set<std::string> seen;
    // Starts below zero so that the first level passes even with a target of 0.
    int previousTarget = -1;
    for (int i = 0; i < levels->Count(); ++i) {
        std::string name = (*levels)[i];
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        auto level = engine::Resources::Load(LevelManager::ResourcePath(levels->Folder(), name));
        ASSERT_TRUE(level);
        const Level* authored = level->prototype().GetComponent<Level>();
        ASSERT_NE(authored, nullptr);
        EXPECT_EQ(FindLevelProblem(*authored), "");
        // The difficulty only climbs: no level asks for less than the one before it.
        EXPECT_GE(authored->info.target, previousTarget);
        // Equal neighbours pass: targets 3, 3, 4 are accepted, while 4 followed by 3 fails.
        previousTarget = authored->info.target;
    }
    // After the loop this holds the last level's target. 2048 is 2 to the power 11, one more than
    // the target of 10.
    EXPECT_EQ(previousTarget, 10) << "the last level should ask for 2048";
}
