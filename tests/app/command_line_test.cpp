// The mergeshot executable, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct Result {
    int exitCode;
    std::string output;  // stdout and stderr together
};

Result RunMergeshot(const std::string& arguments) {
    std::string command = std::string(MERGESHOT_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("mergeshot-cli-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // An assets folder `name` whose main scene is `sceneJson` (nothing is written when it is empty).
    std::string AssetsWithScene(const std::string& name, const std::string& sceneJson) {
        std::filesystem::path assets = dir_ / name;
        std::filesystem::create_directories(assets / "scenes");
        if (!sceneJson.empty()) std::ofstream(assets / "scenes" / "main.json") << sceneJson;
        return assets.string();
    }

    std::string DataDir() const { return (dir_ / "data").string(); }

    std::filesystem::path dir_;
};

std::size_t LineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

TEST_F(CommandLineTest, RunsTheShippedMainSceneHeadlessAndExitsCleanly) {
    Result r = RunMergeshot("--headless --frames 30 --data-dir " + DataDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("SceneObjectPoolsManager initialized"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, AFirstStartShowsTheFirstLevelInTheMainMenuAndSavesItsIndex) {
    std::string stateFile = (dir_ / "state.json").string();
    Result r = RunMergeshot("--headless --frames 600 --data-dir " + DataDir() + " --state-out " + stateFile);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    nlohmann::json state = nlohmann::json::parse(std::ifstream(stateFile));
    EXPECT_EQ(state["frame"], 600);
    EXPECT_EQ(state["gameState"], "MainMenu");
    EXPECT_EQ(state["levelIndex"], 0);
    EXPECT_EQ(state["level"]["name"], "Level 1");
    EXPECT_EQ(state["level"]["number"], 1);
    EXPECT_EQ(state["level"]["loop"], 1);
    ASSERT_FALSE(state["board"].empty());
    const nlohmann::json& first = state["board"][0];
    EXPECT_EQ(first["name"], "Ball [A]");
    EXPECT_EQ(first["y"], 0);
    EXPECT_EQ(first["value"], 2);
    EXPECT_EQ(state["prefs"]["LevelIndex"], 0);

    nlohmann::json saved = nlohmann::json::parse(std::ifstream(dir_ / "data" / "prefs.json"));
    EXPECT_EQ(saved["LevelIndex"], 0);
}

TEST_F(CommandLineTest, AStoredLevelIndexPicksTheLevelAndLoopsOverTheTail) {
    std::ofstream(dir_ / "data" / "prefs.json") << R"({"LevelIndex": 20})";
    std::string stateFile = (dir_ / "state.json").string();
    Result r = RunMergeshot("--headless --frames 5 --data-dir " + DataDir() + " --state-out " + stateFile);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json state = nlohmann::json::parse(std::ifstream(stateFile));
    // Twenty levels, looping over the hard end from the fifteenth: index 20 is the fifteenth
    // level, second time round.
    EXPECT_EQ(state["levelIndex"], 20);
    EXPECT_EQ(state["level"]["name"], "Level 15");
    EXPECT_EQ(state["level"]["loop"], 2);
}

TEST_F(CommandLineTest, HelpAndVersionExitZero) {
    Result help = RunMergeshot("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--frames"), std::string::npos);
    Result version = RunMergeshot("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("mergeshot ", 0), 0u) << version.output;
}

TEST_F(CommandLineTest, BadInputGivesOneLineAndANonZeroExit) {
    struct Case {
        std::string arguments;
        std::string mentions;
    };
    const Case cases[] = {
        {"--headless --bogus", "--bogus"},
        {"--headless --frames -3", "--frames"},
        {"--headless --frames many", "--frames"},
        {"--headless --autoplay --levels 0", "--levels: expected a number of levels from 1, got 0"},
        {"--headless --assets " + AssetsWithScene("no_scene", ""), "main.json"},
        {"--headless --assets " + AssetsWithScene("corrupt", "{\"objects\": [ {\"name\": "),
         "not valid JSON"},
        {"--headless --assets " +
             AssetsWithScene("unknown_type",
                             R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"),
         "unknown component type \"Nope\""},
    };
    for (const Case& c : cases) {
        Result r = RunMergeshot(c.arguments + " --data-dir " + DataDir());
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_EQ(LineCount(r.output), 1u) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

// Links are resolved: the main scene or the level folder reached through a link that leaves the
// assets is refused by name, not read.
TEST_F(CommandLineTest, AssetFoldersThatLinkOutOfTheAssetsAreRefused) {
    namespace fs = std::filesystem;
    fs::path shipped = MERGESHOT_ASSETS_DIR;
    fs::path copy = dir_ / "linked_resources";
    fs::copy(shipped, copy, fs::copy_options::recursive);
    fs::remove_all(copy / "resources");
    fs::create_directory_symlink(shipped / "resources", copy / "resources");
    Result resources =
        RunMergeshot("--headless --frames 3 --assets " + copy.string() + " --data-dir " + DataDir());
    EXPECT_NE(resources.exitCode, 0);
    EXPECT_NE(resources.output.find("\"resources\": the path leads outside " + copy.string()),
              std::string::npos)
        << resources.output;

    fs::path scene = dir_ / "linked_scene";
    fs::create_directories(scene);
    fs::create_directory_symlink(shipped / "scenes", scene / "scenes");
    Result linked =
        RunMergeshot("--headless --frames 3 --assets " + scene.string() + " --data-dir " + DataDir());
    EXPECT_NE(linked.exitCode, 0);
    EXPECT_NE(linked.output.find("\"scenes/main.json\": the path leads outside"), std::string::npos)
        << linked.output;
}

// An empty folder name is refused like a missing one, never taken for the player's own folder;
// a log in a folder that is not there says why it cannot be written.
TEST_F(CommandLineTest, AnEmptyDataFolderAndAnUnreachableLogAreRefusedSayingWhy) {
    Result empty = RunMergeshot("--headless --frames 3 --data-dir ''");
    EXPECT_NE(empty.exitCode, 0);
    EXPECT_NE(empty.output.find("--data-dir: expected a folder, got an empty name"), std::string::npos)
        << empty.output;
    Result log = RunMergeshot("--headless --frames 3 --log /nonexistent/dir/x --data-dir " + DataDir());
    EXPECT_NE(log.exitCode, 0);
    EXPECT_NE(log.output.find("cannot write the log file /nonexistent/dir/x: No such file or directory"),
              std::string::npos)
        << log.output;
}

// A log that cannot take its lines (a full disk) fails the run and says so, once.
TEST_F(CommandLineTest, ALogFileThatCannotBeWrittenFailsTheRun) {
    Result r = RunMergeshot("--headless --frames 3 --log /dev/full --data-dir " + DataDir());
    EXPECT_NE(r.exitCode, 0);
    std::size_t at = r.output.find("cannot write the log file /dev/full: No space left on device");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cannot write the log file", at + 1), std::string::npos) << r.output;
}
