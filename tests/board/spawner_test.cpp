/*
 * Exercises the spawner: how a level's columns become linked balls on the grid, how a following
 * level replaces them, and where the player's next ball value comes from. Levels are written as
 * lists of columns, each listing value indices from the bottom up, and the board is read back as
 * cells and values. An index i stands for the value 2 to the power i + 1, so 0 is 2 and 3 is 16.
 * The closing test builds a spawner from JSON without the board fixture and expects unusable ball
 * templates to be refused.
 */
#include <nlohmann/json.hpp>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/game_random.h"
#include "board_fixture.h"
#include "platform/template.h"
#include "platform/transform.h"

namespace board_test {
namespace {

using ::testing::ElementsAre;

TEST_F(BoardTest, SpawnNamesBallsColumnByColumnAndLinksNeighbours) {
    // Three columns of heights 3, 1 and 2. The second argument is the target's index: 10 gives
    // 2048, as checked further down.
    Level& level = LoadLevel({{0, 0, 1}, {2}, {1, 1}}, 10);
    std::vector<std::pair<std::string, Cell>> spawned;
    for (const engine::Ref<Ball>& ball : spawner->balls) {
        spawned.emplace_back(ball->gameObject().name(), Cell{ball->Position().x, ball->Position().y});
        EXPECT_EQ(ball->gameObject().parent(), &level.gameObject());
    }
    EXPECT_THAT(spawned, ElementsAre(std::pair{"Ball [A]", Cell{0, 0}}, std::pair{"Ball [B]", Cell{0, 1}},
                                     std::pair{"Ball [C]", Cell{0, 2}}, std::pair{"Ball [D]", Cell{1, 0}},
                                     std::pair{"Ball [E]", Cell{2, 0}}, std::pair{"Ball [F]", Cell{2, 1}}));
    EXPECT_EQ(Board(),
              (BoardValues{{{0, 0}, 2}, {{0, 1}, 2}, {{0, 2}, 4}, {{1, 0}, 8}, {{2, 0}, 4}, {{2, 1}, 4}}));

    // The middle ball of column 0 has neighbours above and below, but none in column 1, which is
    // only one ball high.
    Ball* b = At(0, 1);
    EXPECT_EQ(b->GetNeighbour(Neighbour::Lower), At(0, 0));
    EXPECT_EQ(b->GetNeighbour(Neighbour::Upper), At(0, 2));
    EXPECT_EQ(b->GetNeighbour(Neighbour::Next), nullptr);
    EXPECT_EQ(b->GetNeighbour(Neighbour::Previous), nullptr);
    Ball* d = At(1, 0);
    EXPECT_EQ(d->GetNeighbour(Neighbour::Previous), At(0, 0));
    EXPECT_EQ(d->GetNeighbour(Neighbour::Next), At(2, 0));
    EXPECT_EQ(d->GetNeighbour(Neighbour::Upper), nullptr);

    EXPECT_EQ(spawner->targetValue->Value(), 2048);
    // The height is the highest row number, not a count: three balls in column 0 occupy rows 0 to
    // 2.
    EXPECT_EQ(spawner->GetMaxHeight(), 2);
    EXPECT_EQ(merges + spawnsAllowed, 0) << "spawning resolves nothing";
    EXPECT_THAT(
        spawner->GetBalls(At(0, 0), Neighbour::Upper),
        ElementsAre(engine::Ref<Ball>(At(0, 0)), engine::Ref<Ball>(At(0, 1)), engine::Ref<Ball>(At(0, 2))));
}

TEST_F(BoardTest, GridFollowsTheSpawnerAlongWorldZAndY) {
    // The columns start at z = 3, so the two columns land in cells 3 and 4. The x offset of 7.3
    // does not enter the cell, yet the balls keep it in their world position.
    spawner->transform().SetPosition({7.3f, 0.2f, 3});
    spawner->transform().SetLocalEulerAngles({0, 90, 0});  // the spawner's rotation plays no part
    LoadLevel({{0, 1}, {2}});
    EXPECT_EQ(Board(), (BoardValues{{{3, 0}, 2}, {{3, 1}, 4}, {{4, 0}, 8}}));
    EXPECT_EQ(At(4, 0)->transform().position(), engine::Vec3(7.3f, 0.2f, 4));
}

TEST_F(BoardTest, NextLevelRebuildsTheBoard) {
    // Two balls of value 2 merge into 4, which is exactly the target for index 1, so the first
    // level ends with targetReached set.
    LoadLevel({{0, 0}}, 1, "First");
    spawner->Refresh();
    Settle();
    ASSERT_TRUE(spawner->targetReached);

    LoadLevel({{3}, {4}, {5}}, 0, "Second");
    // The flag has to be cleared by the load itself, since nothing refreshes the board between the
    // load and this check.
    EXPECT_FALSE(spawner->targetReached);
    EXPECT_EQ(Board(), (BoardValues{{{0, 0}, 16}, {{1, 0}, 32}, {{2, 0}, 64}}));
    EXPECT_EQ(spawner->targetValue->Value(), 2);
    EXPECT_EQ(Named("Ball [A]").index, 3) << "names start again from A";
}

TEST_F(BoardTest, PlayerValuesComeFromTheLevelListFirst) {
    Level& level = LoadLevel({{6}});
    level.manualValues = true;
    // Values are taken from the front and removed, so the list is empty after two calls.
    level.playerValues = {3, 1};
    EXPECT_EQ(spawner->GetPlayerBallValue(), 3);
    EXPECT_EQ(spawner->GetPlayerBallValue(), 1);
    EXPECT_TRUE(level.playerValues.empty());
    // The board holds a single ball, so the random choice of a row can only give 6 and the check
    // stays exact.
    EXPECT_EQ(spawner->GetPlayerBallValue(), 6) << "then the front ball of a row";

    level.manualValues = false;
    level.playerValues = {2};
    EXPECT_EQ(spawner->GetPlayerBallValue(), 6) << "the list is ignored unless manual values are on";
}

TEST_F(BoardTest, RandomPlayerValueIsTheFrontBallOfAUniformlyChosenRow) {
    // Row fronts (nearest column holding that row): row 0 and row 1 hold index 0 in column 0, row
    // 2 only exists in column 2 and holds 6. The balls behind the fronts never count.
    LoadLevel({{0, 0}, {5, 2}, {6, 6, 6}});
    // A fixed seed makes the draws repeatable, so the tolerances below cannot fail by chance from
    // run to run.
    GameRandom().seed(20240611u);
    std::map<int, int> draws;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) ++draws[spawner->GetPlayerBallValue()];
    // Checked before the lookups below, because indexing a map inserts missing keys and would
    // change its size.
    ASSERT_EQ(draws.size(), 2u) << "only front values are drawn";
    // Two of the three rows have 0 in front, hence 2/3. The standard deviation of this share over
    // 6000 draws is about 0.006, so 0.03 leaves nearly five of them.
    EXPECT_NEAR(draws[0] / double(kDraws), 2.0 / 3, 0.03);
    EXPECT_NEAR(draws[6] / double(kDraws), 1.0 / 3, 0.03);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

// A board of balls the shot cannot hit would leave the player waiting for ever: such a ball
// template is refused when the spawner loads, naming the file and the template.
TEST(SpawnerLoading, ABallTemplateWithoutABallAndItsColliderIsRefused) {
    // This test has no board fixture, so it registers the types and sets the asset root itself
    // before building the tree.
    RegisterTypes();
    engine::Assets::SetRoot(MERGESHOT_TEST_DATA_DIR "/board/assets");
    for (const char* ballTemplate : {"templates/no_ball.json", "templates/ball_without_collider.json"}) {
        // The extra braces around the component make "components" an array holding one object.
        nlohmann::json node = {{"name", "Spawner"},
                               {"components", {{{"type", "Spawner"}, {"ballTemplate", ballTemplate}}}}};
        try {
            engine::BuildTree(node, "main.json");
            // Records the failure without leaving the test, so the second template is still tried.
            ADD_FAILURE() << ballTemplate << " was accepted";
        } catch (const engine::AssetError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("main.json: object 'Spawner': Spawner"), std::string::npos) << message;
            EXPECT_NE(message.find(std::string(ballTemplate) + " needs a Ball with its collider"),
                      std::string::npos)
                << message;
        }
    }
}

}  // namespace
}  // namespace board_test
