#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/level_index_wrapper.h"
#include "flow/level_manager.h"
#include "flow_fixture.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/template.h"

namespace {

using flow_test::FlowFixture;
using flow_test::LoadedLevels;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Past the end, the position is the loop start plus the distance from it modulo the length of the
// tail. With ten levels and a loop from 3 the tail has 7, so index 16 is 13 past the start, 13
// modulo 7 is 6, and the position is 9.
TEST(LevelIndexWrapper, PlaysEveryLevelOnceThenLoopsOverTheTail) {
    struct Case {
        int index, loopFrom, count, position, loop;
    };
    const Case cases[] = {
        {0, 3, 10, 0, 1},  {9, 3, 10, 9, 1},  {10, 3, 10, 3, 2}, {16, 3, 10, 9, 2},
        {17, 3, 10, 3, 3}, {24, 3, 10, 3, 4}, {2, 0, 3, 2, 1},   {3, 0, 3, 0, 2},
        {5, 0, 3, 2, 2},   {6, 0, 3, 0, 3},   {7, 2, 3, 2, 6},
    };
    for (const Case& c : cases) {
        // A new wrapper for each case, so results kept in its fields cannot carry over.
        LevelIndexWrapper w;
        EXPECT_EQ(w.Wrap(c.index, c.loopFrom, c.count), c.position) << c.index << " loop from " << c.loopFrom;
        // indexOfLoop counts from 0 and the table from 1. Index 24 with a loop from 3 is 21 past
        // the start, three whole tails of 7, which makes it the fourth loop.
        EXPECT_EQ(w.indexOfLoop + 1, c.loop) << c.index << " loop from " << c.loopFrom;
        // Turns true at the first index past the list, so index 9 of ten levels is still false and
        // 10 is true.
        EXPECT_EQ(w.allLevelsCompleted, c.index >= c.count);
    }
}

TEST(LevelIndexWrapper, DataOutsideTheListNeverDividesByZero) {
    LevelIndexWrapper w;
    EXPECT_EQ(w.Wrap(5, 0, 0), 0);     // no levels
    // The loop start is pulled back to 9, which leaves a tail of one level instead of none to
    // divide by.
    EXPECT_EQ(w.Wrap(12, 10, 10), 9);  // loop start past the end: only the last level loops
    // The loop start becomes 0, so 12 modulo 10 gives 2.
    EXPECT_EQ(w.Wrap(12, -4, 10), 2);  // loop start before the list: the whole list loops
}

TEST(LevelResourcePath, FollowsTheProjectFolderRules) {
    struct Case {
        std::string folder, name, path;
    };
    // Folder and name are joined with a slash, each "+" becomes a slash, the file ending is
    // dropped, and so is the path up to the first Resources folder. Levels with "Resources+Level
    // 1.json" is first Levels/Resources/Level 1 and ends as Level 1.
    const Case cases[] = {
        {"Resources", "Level 1.json", "Level 1"},
        {"Resources", "Pack+Level 2.json", "Pack/Level 2"},
        {"Resources", "Pack++Deep+Level.v2.json", "Pack/Deep/Level.v2"},  // the last "." ends the name
        {"Resources", "+Level 1.json", "Level 1"},                        // "//" counts as one slash
        {"Levels", "Level 1.json", "Levels/Level 1"},
        {"Levels", "Resources+Level 1.json", "Level 1"},
        {"Resources", "Old Resources+Level 1.json",
         "Old Resources/Level 1"},  // only the first one is dropped
        {"", "Level 1.json", "/Level 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::ResourcePath(c.folder, c.name), c.path) << c.folder << " + " << c.name;

    Levels levels;
    // The folder is what follows the last separator of either kind, so a path without one, or with
    // one at its very end, gives an empty name.
    const std::pair<std::string, std::string> folders[] = {{"Assets/Resources", "Resources"},
                                                           {"Assets\\Game\\Levels", "Levels"},
                                                           {"Resources", ""},
                                                           {"Assets/", ""}};
    for (const auto& [root, folder] : folders) {
        levels.rootFolder = root;
        EXPECT_EQ(levels.Folder(), folder) << root;
    }
}

using LevelManagerTest = FlowFixture;

TEST_F(LevelManagerTest, FirstStartWithoutAStoredIndexLoadsTheFirstLevelAndStoresZero) {
    // Makes sure the store starts empty, since the checks below would prove nothing if the key
    // were there already.
    ASSERT_FALSE(engine::Prefs::HasKey("LevelIndex"));
    // Creating the manager is enough to store the 0; neither a load nor a step has happened yet.
    LevelManager& manager = AddLevelManager();
    EXPECT_TRUE(engine::Prefs::HasKey("LevelIndex"));
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex", -1), 0);

    LoadedLevels loaded;
    manager.LoadLevel();
    EXPECT_THAT(loaded.seen, ElementsAre("Level 1.json"));
    EXPECT_TRUE(manager.LevelLoaded());
    // Fatal, because the lines below read through the value.
    ASSERT_TRUE(manager.latestLevelInfo());
    EXPECT_EQ(manager.latestLevelInfo()->level_name, "Level 1");
    // The number is the position in the list counted from 1, while the count is the stored index
    // plus one and keeps growing when the list loops.
    EXPECT_EQ(manager.latestLevelInfo()->level_number, 1);
    EXPECT_EQ(manager.latestLevelInfo()->level_count, 1);
}

TEST_F(LevelManagerTest, AStoredIndexIsWhereTheGameResumes) {
    engine::Prefs::SetInt("LevelIndex", 4);
    // Three levels with a loop from 1 leave a tail of two: index 4 is 3 past the start, 3 modulo 2
    // is 1, so the position is 2.
    LevelManager& manager = AddLevelManager(1);
    EXPECT_EQ(levelIndex->Value(), 4);
    manager.LoadLevel();
    EXPECT_THAT(LevelObjects(), ElementsAre("Level 3.json")) << "index 4 is the second level of the loop";
}

TEST_F(LevelManagerTest, EachLoadReplacesTheLevelAndLoopsOverTheTail) {
    LevelManager& manager = AddLevelManager(1);
    LoadedLevels loaded;
    struct Expected {
        std::string name;
        int number, loop;
    };
    // Indexes 3 to 5 run over the two-level tail. Index 5 is 4 past the loop start, two whole
    // tails, so it lands on position 1 in loop 3.
    const Expected expected[] = {{"Level 1", 1, 1},      {"Pack+Level 2", 2, 1}, {"Level 3", 3, 1},
                                 {"Pack+Level 2", 2, 2}, {"Level 3", 3, 2},      {"Pack+Level 2", 2, 3}};
    for (int index = 0; index < 6; ++index) {
        manager.SetLevelIndex(index);
        manager.LoadLevel();
        const Expected& e = expected[index];
        // Stops here on a failed load, because the level info is read through just below.
        ASSERT_TRUE(manager.LevelLoaded()) << index;
        EXPECT_THAT(LevelObjects(), ElementsAre(e.name + ".json")) << "one level object after load " << index;
        const LevelInfo& info = *manager.latestLevelInfo();
        EXPECT_EQ(info.level_name, e.name);
        EXPECT_EQ(info.level_number, e.number);
        EXPECT_EQ(info.level_loop, e.loop);
        EXPECT_EQ(info.level_count, index + 1);
    }
    EXPECT_EQ(loaded.seen.size(), 6u);
    // A level left over from an earlier load would show up as an extra root object.
    EXPECT_EQ(scene.roots().size(), 2u) << "the manager and the one level";
}

// With a level maker, the index past the list plays made levels, counting on and never looping; a
// level the maker cannot make, or makes broken, is reported and play goes on with the next number.
TEST_F(LevelManagerTest, PastTheListAMakerMakesEveryLevelAndNoneLoops) {
    std::vector<int> asked;
    LevelManager::SetLevelMaker([&](int number) -> std::shared_ptr<engine::Template> {
        asked.push_back(number);
        if (number == 6) throw engine::AssetError("no board for six");
        const int target = number == 7 ? 11 : 3;  // 11 is past 2048
        nlohmann::json level = {
            {"name", "made"},
            {"components",
             {{{"type", "Level"}, {"info", {{"target", target}, {"table", {{{"column", {0}}}}}}}}}}};
        return std::make_shared<engine::Template>(engine::BuildTree(level, "made"), "made");
    });
    LevelManager& manager = AddLevelManager(1);
    LoadedLevels loaded;
    manager.SetLevelIndex(3);
    manager.LoadLevel();
    EXPECT_THAT(LevelObjects(), ElementsAre("Level 4"));
    EXPECT_EQ(manager.latestLevelInfo()->level_number, 4);
    EXPECT_EQ(manager.latestLevelInfo()->level_loop, 1);
    EXPECT_EQ(manager.latestLevelInfo()->level_count, 4);

    engine::Log::Capture log;
    manager.SetLevelIndex(5);
    manager.LoadLevel();
    EXPECT_THAT(LevelObjects(), ElementsAre("Level 8"));
    EXPECT_EQ(levelIndex->Value(), 7);
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 7);
    EXPECT_THAT(asked, ElementsAre(4, 6, 7, 8));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("the level maker could not make Level 6: no board for six")));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("the made Level 7: info.target is 11")));
    // The list itself still plays from its own templates.
    manager.SetLevelIndex(1);
    manager.LoadLevel();
    EXPECT_THAT(LevelObjects(), ElementsAre("Pack+Level 2.json"));
    // At the top of the range the last index plays on rather than stepping back into a loop.
    manager.SetCurrentLevelIndex(LevelManagerBase::MostLevelIndex);
    manager.IncrementLevelIndex();
    EXPECT_EQ(levelIndex->Value(), LevelManagerBase::MostLevelIndex);
    LevelManager::SetLevelMaker({});
    manager.IncrementLevelIndex();
    EXPECT_LT(levelIndex->Value(), LevelManagerBase::MostLevelIndex) << "without a maker the loop is back";
}

TEST_F(LevelManagerTest, IndexChangesAreStoredAtOnceAndStayInTheList) {
    LevelManager& manager = AddLevelManager();
    manager.IncrementLevelIndex();
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 1);

    // The index is 1 here, so the first call reaches 0 and the second has to stay there.
    manager.Previous();
    manager.Previous();
    EXPECT_EQ(levelIndex->Value(), 0);
    // Five steps from 0 would reach 5, but Next stops at 2, the last of the three names.
    for (int i = 0; i < 5; ++i) manager.Next();
    EXPECT_EQ(levelIndex->Value(), 2);
    // The slider has to follow the index when it is changed by these calls.
    EXPECT_EQ(manager.slider, 2);
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 2);

    manager.ClearPrefs();
    EXPECT_FALSE(engine::Prefs::HasKey("LevelIndex")) << "cleared, and 0 is not stored in its place";
    EXPECT_EQ(levelIndex->Value(), 0);
}

// Level data outside the limits costs an error line naming the list or template and the field.
// With nothing else to load, the previous level is gone, nothing is announced, and LevelLoaded
// stays false.
TEST_F(LevelManagerTest, LevelDataOutsideTheLimitsIsReportedAndNotLoaded) {
    struct Case {
        std::string what;
        std::vector<std::string> names;
        int loopFrom = 0;
        std::string rootFolder = "Assets/Resources";
        std::vector<std::string> fragments;
    };
    // clang-format off
    const Case cases[] = {
        {"empty list",              {},                           0,  "Assets/Resources", {"level list Levels", "has no names"}},
        {"loop start past the end", {"Level 1.json"},             1,  "Assets/Resources", {"loopFromIndex 1", "(0-0)"}},
        {"loop start below 0",      {"Level 1.json"},             -1, "Assets/Resources", {"loopFromIndex -1"}},
        {"no extension",            {"Level 1"},                  0,  "Assets/Resources", {"names[0] \"Level 1\"", "no file extension"}},
        {"climbs out",              {"../secret.json"},           0,  "Assets/Resources", {"names[0] \"../secret.json\"", "outside the resources root"}},
        {"absolute",                {"Level 1.json"},             0,  "Resources",        {"\"/Level 1\"", "outside the resources root"}},
        {"missing template",        {"Level 9.json"},             0,  "Assets/Resources", {"no template \"Level 9\""}},
        {"no Level",                {"bad+no level.json"},        0,  "Assets/Resources", {"\"bad/no level\"", "no Level component"}},
        {"target",                  {"bad+target.json"},          0,  "Assets/Resources", {"\"bad/target\"", "info.target is 11"}},
        {"table value",             {"bad+table value.json"},     0,  "Assets/Resources", {"\"bad/table value\"", "info.table[1].column[1] is 12", "0-10"}},
        {"player value",            {"bad+player value.json"},    0,  "Assets/Resources", {"playerValues[1] is -1"}},
        {"shot limit",              {"bad+shot limit.json"},      0,  "Assets/Resources", {"shotLimit is -3"}},
        {"too many balls",          {"bad+too many.json"},        0,  "Assets/Resources", {"holds 27 balls", "26"}},
        {"empty board",             {"bad+empty board.json"},     0,  "Assets/Resources", {"info.table holds no ball"}},
    };
    // clang-format on
    LevelManager& manager = AddLevelManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a good level that is loaded, so that its removal can be seen and
        // no broken data is left from the case before.
        levels->names = {"Level 1.json"};
        levels->rootFolder = "Assets/Resources";
        manager.loopFromIndex = 0;
        manager.SetLevelIndex(0);
        manager.LoadLevel();
        ASSERT_THAT(LevelObjects(), ElementsAre("Level 1.json"));

        levels->names = c.names;
        levels->rootFolder = c.rootFolder;
        manager.loopFromIndex = c.loopFrom;
        // Made after the good load, so the list stays empty unless the broken data is announced as
        // a level.
        LoadedLevels loaded;
        engine::Log::Capture log;
        manager.LoadLevel();

        EXPECT_THAT(loaded.seen, IsEmpty());
        EXPECT_FALSE(manager.LevelLoaded());
        EXPECT_THAT(LevelObjects(), IsEmpty()) << "the previous level is gone and no new one came";
        // A failed load must not move the player's index.
        EXPECT_EQ(levelIndex->Value(), 0);
        // Fatal, because the first line is read below.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_LE(log.lines().size(), 2u) << "the reason, and that no level loads";
        for (const engine::Log::Line& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Error);
        // The reason has to be the first line; the message that no level loads may only follow it.
        for (const std::string& fragment : c.fragments) EXPECT_THAT(log.lines()[0].text, HasSubstr(fragment));
    }
}

// A broken level costs its error line, not the game: play goes on with the next level that loads,
// and the index moves on with it so that the next win leads past it too.
TEST_F(LevelManagerTest, ABrokenLevelIsSkippedForTheNextOneThatLoads) {
    // Position 1 has a bad target value and position 2 has no template, so a search from index 1
    // has to pass both and ends at position 3.
    levels->names = {"Level 1.json", "bad+target.json", "Level 9.json", "Level 3.json"};
    engine::Prefs::SetInt("LevelIndex", 1);
    LevelManager& manager = AddLevelManager();
    LoadedLevels loaded;
    engine::Log::Capture log;
    manager.LoadLevel();

    EXPECT_THAT(loaded.seen, ElementsAre("Level 3.json"));
    EXPECT_TRUE(manager.LevelLoaded());
    EXPECT_EQ(levelIndex->Value(), 3);
    // Storing the new index matters as well: with the old one, the next start would run into the
    // broken level again.
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 3);
    EXPECT_EQ(manager.latestLevelInfo()->level_number, 4);
    // Fatal, because the two lines below are read by position; they follow the order in which the
    // levels were tried.
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0].text, HasSubstr("info.target is 11"));
    EXPECT_THAT(log.lines()[1].text, HasSubstr("no template \"Level 9\""));

    // With every level broken the player's place is kept for when the files are mended.
    levels->names = {"bad+target.json", "Level 9.json"};
    // Starts at the last of two broken levels, so the search has to try the whole list and give
    // up, leaving the index at 1.
    manager.SetLevelIndex(1);
    manager.LoadLevel();
    EXPECT_FALSE(manager.LevelLoaded());
    EXPECT_EQ(levelIndex->Value(), 1);
    EXPECT_THAT(log.lines().back().text, HasSubstr("No level of the level list Levels can be loaded"));
}

// A level behind the player plays again without moving their progress; one the player has not
// reached is refused, and one that cannot be loaded gives way to the player's own level.
TEST_F(LevelManagerTest, AReplayPlaysAnEarlierLevelAndLeavesTheProgressWhereItWas) {
    levels->names = {"Level 1.json", "Level 9.json", "Level 3.json"};
    engine::Prefs::SetInt("LevelIndex", 2);
    LevelManager& manager = AddLevelManager();
    LoadedLevels loaded;
    engine::Log::Capture log;

    EXPECT_FALSE(manager.ReplayLevel(3)) << "not reached yet";
    EXPECT_FALSE(manager.ReplayLevel(-1));
    EXPECT_TRUE(manager.ReplayLevel(2));
    EXPECT_FALSE(manager.Replaying()) << "the player's own level is ordinary play";

    ASSERT_TRUE(manager.ReplayLevel(0));
    manager.LoadLevel();
    EXPECT_THAT(loaded.seen, ElementsAre("Level 1.json"));
    EXPECT_EQ(manager.latestLevelInfo()->level_number, 1);
    manager.KeepStepPastThisLevel();  // the replay is won
    EXPECT_EQ(levelIndex->Value(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 2) << "a replay's win takes the player nowhere new";
    EXPECT_TRUE(manager.EndReplay());
    EXPECT_EQ(manager.PlayedLevelIndex(), 2);

    ASSERT_TRUE(manager.ReplayLevel(1));
    manager.LoadLevel();
    EXPECT_EQ(loaded.seen.back(), "Level 3.json") << "the broken replay gives way to the player's level";
    EXPECT_FALSE(manager.Replaying());
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 2);
    EXPECT_THAT(log.lines().back().text, HasSubstr("The replayed level 2 could not be loaded"));

    // Setting the index, as the settings screen does, is play from there.
    ASSERT_TRUE(manager.ReplayLevel(0));
    manager.SetLevelIndex(1);
    EXPECT_FALSE(manager.Replaying());
    EXPECT_EQ(manager.PlayedLevelIndex(), 1);
}

// An empty column is a column without balls, wherever it stands.
TEST_F(LevelManagerTest, EmptyColumnsBetweenFilledOnesAreABoard) {
    levels->names = {"Gap.json"};
    LevelManager& manager = AddLevelManager();
    manager.LoadLevel();
    EXPECT_TRUE(manager.LevelLoaded());
    EXPECT_THAT(LevelObjects(), ElementsAre("Gap.json"));
}

// Any stored number gives a playable level: below 0 starts again from the first level, and the
// top of the int range steps back by whole loops, keeping the level it maps to and the order after it.
TEST_F(LevelManagerTest, EveryStoredIndexPlaysAndTheIndexNeverOverflows) {
    // INT_MAX is odd, and with a tail of two levels from position 1 it maps to position 1. Index 3
    // is the first one past the list that maps there too, so stepping back to it keeps both the
    // level and the one that follows.
    struct Case {
        int stored;
        int index;              // after the manager read it
        std::string level;      // loaded for it
        std::string nextLevel;  // loaded after one more level
    };
    // With the loop over positions 1 and 2 of three levels.
    // clang-format off
    const Case cases[] = {
        {-7,                                  0,                                   "Level 1.json",      "Pack+Level 2.json"},
        {INT_MIN,                             0,                                   "Level 1.json",      "Pack+Level 2.json"},
        {LevelManagerBase::MostLevelIndex,    LevelManagerBase::MostLevelIndex,    "Level 3.json",      "Pack+Level 2.json"},
        {INT_MAX,                             3,                                   "Pack+Level 2.json", "Level 3.json"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetInt("LevelIndex", c.stored);
        // Capturing starts before the manager is created, since that is when the stored index is
        // read and corrected.
        engine::Log::Capture log;
        LevelManager& manager = AddLevelManager(1);
        EXPECT_EQ(levelIndex->Value(), c.index);
        // The corrected index replaces the stored one at once, before a level is loaded.
        EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), c.index);
        if (c.stored != c.index) {
            EXPECT_THAT(log.texts(), Contains(HasSubstr("cannot be played from")));
        }
        manager.LoadLevel();
        EXPECT_THAT(LevelObjects(), ElementsAre(c.level));
        // The count is the index plus one, so an index left at INT_MAX would overflow it.
        EXPECT_GT(manager.latestLevelInfo()->level_count, 0);

        // For the row that starts at MostLevelIndex, this has to step back by whole loops instead
        // of going past the limit.
        manager.IncrementLevelIndex();
        EXPECT_GE(levelIndex->Value(), 0);
        EXPECT_LE(levelIndex->Value(), LevelManagerBase::MostLevelIndex);
        manager.LoadLevel();
        EXPECT_THAT(LevelObjects(), ElementsAre(c.nextLevel));
        EXPECT_GT(manager.latestLevelInfo()->level_count, 0);
        // The level is a root object of its own and does not go with the manager. It is removed
        // first, while the manager can still name it; otherwise the next row would find two
        // levels.
        engine::DestroyImmediate(manager.CurrentLevelObject());
        engine::DestroyImmediate(&manager.gameObject());
    }
}

}  // namespace
