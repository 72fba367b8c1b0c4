// Inputs that once crashed a fuzz target (tests/data/fuzz/<target>/, as scripts/fuzz.sh found
// them), fed to the same loader again: each is bad data that must be refused with an error naming
// the file, never end the process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/scene_mutation.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "support/run_mergeshot.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Replays stored inputs through the loaders, with Inputs listing the files of one target and each
// test looping over its own. Most loaders are called in this process, where a crash would take the
// test program down; input scripts go to the executable instead. Roots, caches and preferences are
// reached through static calls, so they outlast a single input, and the tests repoint or clear
// them as they go. A new file in a target's folder is picked up without a change here.
std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(MERGESHOT_TEST_DATA_DIR) / "fuzz" / target))
        files.push_back(entry.path());
    // An empty folder would let the caller's loop pass without testing anything. This is EXPECT
    // because ASSERT can't be used in a function that returns a value; a missing folder already
    // throws in directory_iterator.
    EXPECT_FALSE(files.empty()) << target;
    return files;
}

class FuzzRegressions : public ::testing::Test {
protected:
    // Runs anew for each test against the same registry instance, so registration has to bear
    // being repeated. It also puts back the assets root, which tests move.
    FuzzRegressions() {
        engine::Log::SetConsoleEnabled(false);
        RegisterGameTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    }

    test_support::TempDir scratch_{"fuzz-regressions"};
};

TEST_F(FuzzRegressions, LevelsDataAssetsAndScenes) {
    engine::Resources::SetRoot(scratch_.string());
    for (const fs::path& file : Inputs("level")) {
        // Every input takes the same name, so Load("level") stays fixed and the error can be
        // checked for level.json.
        fs::copy_file(file, scratch_ / "level.json", fs::copy_options::overwrite_existing);
        engine::Log::Capture log;
        EXPECT_FALSE(engine::Resources::Load("level")) << file;
        // Exactly one line per bad file: silence and a string of follow-up errors both fail.
        // ASSERT also guards the lines()[0] below.
        ASSERT_EQ(log.lines().size(), 1u) << file;
        EXPECT_NE(log.lines()[0].text.find("level.json"), std::string::npos) << log.lines()[0].text;
        engine::Resources::UnloadUnusedAssets();
    }
    for (const fs::path& file : Inputs("asset")) {
        // Each input is loaded as asset.json, so the cache is emptied first to keep an earlier
        // result from standing in for this file.
        engine::Assets::ClearCache();
        fs::copy_file(file, scratch_ / "asset.json", fs::copy_options::overwrite_existing);
        engine::Assets::SetRoot(scratch_.string());
        EXPECT_THROW(engine::Assets::Load("asset.json"), engine::AssetError) << file;
    }
    // The scenes are read from where they lie, with the root moved back from the scratch folder so
    // that asset lookups go to the real assets.
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    for (const fs::path& file : Inputs("scene")) {
        engine::Scene scene;
        EXPECT_THROW(engine::LoadScene(scene, file.string()), engine::AssetError) << file;
    }
}

TEST_F(FuzzRegressions, SavedProgress) {
    for (const fs::path& file : Inputs("prefs")) {
        // A folder for each input keeps one file's preferences away from the next; copy_file
        // without an overwrite option would also throw on an existing prefs.json.
        fs::path data = scratch_ / file.filename();
        fs::create_directories(data);
        fs::copy_file(file, data / "prefs.json");
        engine::Prefs::Open(data.string());
        // Damaged progress need not be refused here: it must still allow a read, a change and a
        // successful write.
        engine::Prefs::SetInt("LevelIndex", engine::Prefs::GetInt("LevelIndex") / 2);
        EXPECT_TRUE(engine::Prefs::Flush()) << file;
        EXPECT_TRUE(fs::exists(data / "prefs.json")) << file;
    }
}

// Binary mode and istreambuf_iterator keep every byte, whitespace included. A file that can't be
// opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scene with the templates it copies, and the main scene with components swapped and fields
// dropped: refused, or loaded and played, never a crash or a load without end.
TEST_F(FuzzRegressions, TemplateFilesAndMutatedScenes) {
    const fs::path assets = scratch_ / "assets";
    fs::create_directories(assets);
    engine::Assets::SetRoot(assets.string());
    for (const fs::path& file : Inputs("templates")) {
        const std::vector<std::uint8_t> bytes = Bytes(file);
        const std::vector<std::string> parts = fuzz::SplitFiles(bytes.data(), bytes.size());
        // Part 0 is the scene and the rest are its templates: three parts become scene.json and
        // the names TemplateFileName gives for 1 and 2.
        for (std::size_t i = 0; i < parts.size(); ++i)
            std::ofstream(assets / (i == 0 ? "scene.json" : fuzz::TemplateFileName(i))) << parts[i];
        // Template names recur from one input to the next, so templates cached earlier must not be
        // used for this one.
        engine::Template::ClearCache();
        engine::Scene scene;
        EXPECT_THROW(engine::LoadScene(scene, (assets / "scene.json").string()), engine::AssetError) << file;
    }

    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    engine::Resources::SetRoot(MERGESHOT_ASSETS_DIR "/resources");
    engine::Prefs::Open((scratch_ / "data").string());
    // Read once and used as the base for every input, whose bytes steer the mutation. The type
    // names come from the registry, so they depend on the registration in the fixture's
    // constructor.
    const nlohmann::json mainScene = engine::ReadJsonFile(MERGESHOT_ASSETS_DIR "/scenes/main.json");
    const std::vector<std::string> types = engine::TypeRegistry::Instance().ComponentNames();
    for (const fs::path& file : Inputs("mutated_scene")) {
        const std::vector<std::uint8_t> bytes = Bytes(file);
        std::ofstream(scratch_ / "mutated.json")
            << fuzz::MutatedScene(mainScene, bytes.data(), bytes.size(), types);
        engine::Scene scene;
        try {
            engine::LoadScene(scene, (scratch_ / "mutated.json").string());
        } catch (const engine::AssetError& e) {
            // A refusal is a valid outcome if it names the file. Exceptions of other types are not
            // caught here and fail the test.
            EXPECT_NE(std::string(e.what()).find("mutated.json"), std::string::npos) << e.what();
            continue;
        }
        // A scene that loads is also run briefly, so a crash that shows only once its components
        // are at work is found too.
        scene.Run(3, 1.0f / 60);
    }
}

TEST_F(FuzzRegressions, InputScripts) {
    for (const fs::path& file : Inputs("input_script")) {
        const std::string arguments = "--headless --frames 1 --data-dir " + (scratch_ / "data").string() +
                                      " --input '" + file.string() + "'";
        // The code must be exactly 1: an accepted script that ends with 0 fails just as a crash
        // does.
        EXPECT_EQ(test_support::RunMergeshotQuietly(arguments), 1)
            << file << ": refused with a message, not a crash";
    }
}

}  // namespace
