// The mergeshot executable, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "support/run_mergeshot.h"
#include "support/temp_dir.h"

namespace {

using Result = test_support::Run;  // the output is stdout and stderr together
using test_support::RunMergeshot;

namespace fs = std::filesystem;

// The rows of a CSV file below its header, split at commas (the rating's names hold none).
std::vector<std::vector<std::string>> CsvRows(const std::string& path, std::string* header = nullptr) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    if (header) *header = line;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "data"); }

    // An assets folder `name` whose main scene is `sceneJson` (nothing is written when it is empty).
    std::string AssetsWithScene(const std::string& name, const std::string& sceneJson) {
        std::filesystem::path assets = dir_ / name;
        std::filesystem::create_directories(assets / "scenes");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program is started on it.
        if (!sceneJson.empty()) std::ofstream(assets / "scenes" / "main.json") << sceneJson;
        return assets.string();
    }

    std::string DataDir() const { return (dir_ / "data").string(); }

    test_support::TempDir dir_{"cli"};
};

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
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
    // An ASSERT, because parsing a dump that was not written would throw and hide the program's
    // own output.
    ASSERT_EQ(r.exitCode, 0) << r.output;

    nlohmann::json state = nlohmann::json::parse(std::ifstream(stateFile));
    EXPECT_EQ(state["frame"], 600);
    EXPECT_EQ(state["gameState"], "MainMenu");
    EXPECT_EQ(state["levelIndex"], 0);
    EXPECT_EQ(state["level"]["name"], "Level 1");
    EXPECT_EQ(state["level"]["number"], 1);
    EXPECT_EQ(state["level"]["loop"], 1);
    // On a non-const empty array, operator[] with 0 adds a null entry instead of failing, so
    // emptiness has to be checked first.
    ASSERT_FALSE(state["board"].empty());
    const nlohmann::json& first = state["board"][0];
    EXPECT_EQ(first["name"], "Ball [A]");
    EXPECT_EQ(first["y"], 0);
    EXPECT_EQ(first["value"], 2);
    EXPECT_EQ(state["prefs"]["LevelIndex"], 0);

    // The dump above is the program's own report; reading prefs.json shows that the index also
    // reached the disk.
    nlohmann::json saved = nlohmann::json::parse(std::ifstream(dir_ / "data" / "prefs.json"));
    EXPECT_EQ(saved["LevelIndex"], 0);
}

TEST_F(CommandLineTest, AStoredLevelIndexPastTheListPicksAMadeLevel) {
    std::ofstream(dir_ / "data" / "prefs.json") << R"({"LevelIndex": 20})";
    std::string stateFile = (dir_ / "state.json").string();
    Result r = RunMergeshot("--headless --frames 5 --data-dir " + DataDir() + " --state-out " + stateFile);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json state = nlohmann::json::parse(std::ifstream(stateFile));
    // Twenty levels are listed; the index after them is the first made level, not a repeat.
    EXPECT_EQ(state["levelIndex"], 20);
    EXPECT_EQ(state["level"]["name"], "Level 21");
    EXPECT_EQ(state["level"]["number"], 21);
    EXPECT_EQ(state["level"]["loop"], 1);
    EXPECT_GT(state["level"]["shotLimit"].get<int>(), 0);
}

// What the curve picture shows outside its two framed panels, where only its words go: the rows
// and columns of the frames are found in the picture itself (long runs of black).
struct PictureMargins {
    int dark[3] = {0, 0, 0};           // dark pixels left of the panels, under them, above them
    int leftRows = 0;                  // separate bands of rows with dark pixels left of the panels
    std::map<std::uint32_t, int> top;  // the colours above the panels, by count
};
PictureMargins ReadMargins(const std::string& png) {
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(png.c_str(), &width, &height, &channels, 3);
    PictureMargins out;
    if (!rgb) return out;
    auto at = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; };
    auto black = [&](int x, int y) { return at(x, y)[0] == 0 && at(x, y)[1] == 0 && at(x, y)[2] == 0; };
    auto dark = [&](int x, int y) { return at(x, y)[0] < 110 && at(x, y)[1] < 110 && at(x, y)[2] < 110; };
    int left = width, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = black(x, y) ? run + 1 : 0;
            if (run > width / 2) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    for (int x = 0; x < width && left == width; ++x)
        for (int y = top, run = 0; y <= bottom; ++y)
            if ((run = black(x, y) ? run + 1 : 0) > (bottom - top) / 4) left = x;
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
        bool any = false;
        for (int x = 0; x < width; ++x) {
            if (!dark(x, y)) continue;
            if (x < left - 2) out.dark[0]++, any = true;
            if (y > bottom + 2) out.dark[1]++;
            if (y < top - 2) out.dark[2]++;
        }
        if (any && !inBand) out.leftRows++;
        inBand = any;
    }
    for (int y = 0; y < top - 2; ++y)
        for (int x = 0; x < width; ++x) out.top[(at(x, y)[0] << 16) | (at(x, y)[1] << 8) | at(x, y)[2]]++;
    stbi_image_free(rgb);
    return out;
}

// The rating of two shipped levels: a CSV row per level and tap spread, and the curve's picture.
TEST_F(CommandLineTest, RatingLevelsWritesTheFiguresAndThePicture) {
    const std::string csv = (dir_ / "rating.csv").string(), png = (dir_ / "rating.png").string();
    const std::string levels = std::string(MERGESHOT_ASSETS_DIR) + "/resources/";
    Result r =
        RunMergeshot("levels rate '" + levels + "Level 1.json' '" + levels + "Level 10.json' --seeds 3 " +
                     "--spreads 0,0.1 --jobs 2 --csv " + csv + " --png " + png);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("levels per second per core"), std::string::npos) << r.output;
    std::string header;
    const std::vector<std::vector<std::string>> rows = CsvRows(csv, &header);
    EXPECT_EQ(header.rfind("level,name,target,shotLimit,tapSpread,plays,wins,minShots,medianShots", 0), 0u)
        << header;
    ASSERT_EQ(rows.size(), 4u);
    // Level 1 is one shot for anyone; level 10 costs the wide spread more shots.
    EXPECT_EQ(rows[0][1], "\"Level 1\"");
    EXPECT_EQ(rows[0][7], "1");
    EXPECT_EQ(rows[0][10], "1");
    std::ifstream levelTen(levels + "Level 10.json");
    EXPECT_EQ(rows[2][3],
              std::to_string(nlohmann::json::parse(levelTen)["components"][0]["shotLimit"].get<int>()))
        << "the level's own limit";
    EXPECT_EQ(rows[2][5], "3");
    EXPECT_LT(std::stoi(rows[2][8]), std::stoi(rows[3][8])) << "median shots, perfect against spread";
    EXPECT_GT(std::stof(rows[2][11]), 0) << "the hitting window";
    std::ifstream picture(png, std::ios::binary);
    std::string bytes(24, '\0');
    picture.read(bytes.data(), 24);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Labelled: numbers down the left at several heights, the levels and the axis under the
    // panels, and a legend above them with a stroke of each spread's colour (blue for the first,
    // green for the second) beside its name.
    const PictureMargins margins = ReadMargins(png);
    EXPECT_GE(margins.leftRows, 8) << "the values of both panels";
    EXPECT_GT(margins.dark[1], 100) << "the level numbers under the panels";
    EXPECT_GT(margins.dark[2], 400) << "the legend's names and the panels' titles";
    EXPECT_GT(margins.top.count((40 << 16) | (90 << 8) | 220), 0u) << "the legend's blue";
    EXPECT_GT(margins.top.count((30 << 16) | (160 << 8) | 70), 0u) << "the legend's green";

    const std::string broken = (dir_ / "broken.json").string();
    std::ofstream(broken) << R"({"name": "Broken", "components": [{"type": "Level", "info": {"target": 11,
        "table": [{"column": [0]}]}}]})";
    Result refused = RunMergeshot("levels rate " + broken + " --csv " + csv + " --png " + png);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find(broken + ": info.target is 11"), std::string::npos) << refused.output;
}

// Made levels, as the game makes them and as the tool rates them: every one passes the level
// checks and the player model wins it within its shot limit, at the start and far along.
TEST_F(CommandLineTest, EveryMadeLevelIsWonByThePlayerModelWithinItsLimit) {
    const std::string csv = (dir_ / "made.csv").string(), png = (dir_ / "made.png").string();
    for (const char* range : {"--from 21 --count 40", "--from 9990 --count 12"}) {
        const fs::path out = dir_ / "made";
        fs::remove_all(out);
        Result made =
            RunMergeshot(std::string("levels generate --as-in-game --out ") + out.string() + " " + range);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        Result rated = RunMergeshot("levels rate " + out.string() +
                                    " --seeds 3 --spreads 0,0.03 --jobs 4 --csv " + csv + " --png " + png);
        ASSERT_EQ(rated.exitCode, 0) << rated.output;
        std::map<std::string, float> bestRate;
        for (const std::vector<std::string>& cells : CsvRows(csv)) {
            EXPECT_GT(std::stoi(cells[3]), 0) << "a made level has a shot limit: " << cells[1];
            bestRate[cells[1]] = std::max(bestRate[cells[1]], std::stof(cells[10]));
        }
        EXPECT_EQ(bestRate.size(), std::string(range).ends_with("40") ? 40u : 12u);
        for (const auto& [name, rate] : bestRate)
            EXPECT_GT(rate, 0) << name << " was never won within its limit";
    }
}

// Generating with the rating sets each limit so the curve's player wins as often as it asks.
TEST_F(CommandLineTest, GeneratedLevelsGetTheLimitTheCurveAsksFor) {
    const fs::path out = dir_ / "generated";
    const std::string csv = (dir_ / "g.csv").string(), png = (dir_ / "g.png").string();
    Result r = RunMergeshot("levels generate --from 21 --count 3 --seeds 8 --spreads 0.06 --jobs 3 --out " +
                            out.string() + " --csv " + csv + " --png " + png);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int rows = 0;
    for (const std::vector<std::string>& cells : CsvRows(csv)) {
        ++rows;
        // The curve asks 85% on its first made levels.
        EXPECT_GE(std::stof(cells[10]), 0.85f) << cells[1];
        const std::string name = cells[1].substr(1, cells[1].size() - 2);
        nlohmann::json level = nlohmann::json::parse(std::ifstream(out / (name + ".json")));
        EXPECT_EQ(level["components"][0]["shotLimit"].get<int>(), std::stoi(cells[3])) << name;
    }
    EXPECT_EQ(rows, 3);
}

// Rated levels take the limit the curve asks for at their number, written into their own files
// and nothing else of them changed; a level left without a limit keeps none.
TEST_F(CommandLineTest, SettingLimitsFromTheRatingWritesEachLevelsLimitIntoItsFile) {
    const fs::path folder = dir_ / "listed";
    fs::create_directories(folder);
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string shipped = std::string(MERGESHOT_ASSETS_DIR) + "/resources/";
    std::string ten = read(shipped + "Level 10.json");
    const std::size_t at = ten.find("\"shotLimit\": ");
    ASSERT_NE(at, std::string::npos);
    ten.replace(at, ten.find(',', at) - at, "\"shotLimit\": 99");
    std::ofstream(folder / "Level 10.json") << ten;
    fs::copy_file(shipped + "Level 2.json", folder / "Level 2.json");
    const std::string csv = (dir_ / "s.csv").string(), png = (dir_ / "s.png").string();
    Result r = RunMergeshot("levels rate " + folder.string() +
                            " --set-limits --seeds 8 --spreads 0 --jobs 4 --csv " + csv + " --png " + png);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string written = read(folder / "Level 10.json");
    const int limit = nlohmann::json::parse(written)["components"][0]["shotLimit"].get<int>();
    EXPECT_GT(limit, 0);
    EXPECT_LT(limit, 99) << "the rating's limit in place of the one written";
    std::string expected = ten;
    expected.replace(at, std::string("\"shotLimit\": 99").size(), "\"shotLimit\": " + std::to_string(limit));
    EXPECT_EQ(written, expected) << "only the limit changes";
    EXPECT_EQ(read(folder / "Level 2.json"), read(shipped + "Level 2.json")) << "no limit, none set";
    // The curve's player, rated beside the asked spread, wins within the new limit as the curve asks.
    for (const std::vector<std::string>& cells : CsvRows(csv))
        if (cells[1] == "\"Level 10\"" && cells[4] == "0.06") {
            EXPECT_GE(std::stof(cells[10]), 0.85f);
        }
    EXPECT_NE(r.output.find("(was 99)"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, HelpAndVersionExitZero) {
    Result help = RunMergeshot("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--frames"), std::string::npos);
    Result version = RunMergeshot("--version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match at the very start or not at all, so 0 means that the output
    // begins with this prefix.
    EXPECT_EQ(version.output.rfind("mergeshot ", 0), 0u) << version.output;
}

TEST_F(CommandLineTest, BadInputGivesOneLineAndANonZeroExit) {
    struct Case {
        std::string arguments;
        std::string mentions;
    };
    // Building the array also runs AssetsWithScene, so the three broken assets folders exist
    // before the first launch.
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
        // Exactly one newline is accepted, so a silent failure (0) and an error followed by
        // further messages (2 or more) both fail here.
        EXPECT_EQ(LineCount(r.output), 1u) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

// Links are resolved: the main scene or the level folder reached through a link that leaves the
// assets is refused by name, not read.
TEST_F(CommandLineTest, AssetFoldersThatLinkOutOfTheAssetsAreRefused) {
    namespace fs = std::filesystem;
    fs::path shipped = MERGESHOT_ASSETS_DIR;
    // The link is put into a copy, so the shipped assets stay untouched and everything but the
    // resources folder is a real file inside the root.
    fs::path copy = dir_ / "linked_resources";
    fs::copy(shipped, copy, fs::copy_options::recursive);
    // The copied folder has to go first, as a link cannot be created at a path that already
    // exists.
    fs::remove_all(copy / "resources");
    fs::create_directory_symlink(shipped / "resources", copy / "resources");
    Result resources =
        RunMergeshot("--headless --frames 3 --assets " + copy.string() + " --data-dir " + DataDir());
    EXPECT_NE(resources.exitCode, 0);
    EXPECT_NE(resources.output.find("\"resources\": the path leads outside " + copy.string()),
              std::string::npos)
        << resources.output;

    // Here the link stands above the scene file: main.json is an ordinary file, but the folder
    // that leads to it points out of the assets.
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
    // /dev/full is a Linux device that opens normally and fails writes with "no space left", so
    // the error comes from writing the log and not from opening it.
    Result r = RunMergeshot("--headless --frames 3 --log /dev/full --data-dir " + DataDir());
    EXPECT_NE(r.exitCode, 0);
    std::size_t at = r.output.find("cannot write the log file /dev/full: No space left on device");
    ASSERT_NE(at, std::string::npos) << r.output;
    // Searching from at + 1 skips the match already found, so a hit would be a second report of
    // the same failure.
    EXPECT_EQ(r.output.find("cannot write the log file", at + 1), std::string::npos) << r.output;
}
