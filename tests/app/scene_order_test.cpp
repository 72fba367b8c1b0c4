// The order of the objects in the main scene, and of the components on the managers' object, is
// only the order they were written in: the game plays the same however the file is arranged.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_mergeshot.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Rearrange = std::function<void(nlohmann::json& list)>;

class SceneOrderTest : public ::testing::Test {
protected:
    // A copy of the shipped assets whose main scene has its top-level objects and the components
    // of its Managers object rearranged.
    fs::path RearrangedAssets(const std::string& name, const Rearrange& rearrange) {
        const fs::path assets = dir_ / name;
        fs::copy(MERGESHOT_ASSETS_DIR, assets, fs::copy_options::recursive);
        const fs::path scenePath = assets / "scenes" / "main.json";
        nlohmann::ordered_json scene;
        std::ifstream(scenePath) >> scene;
        nlohmann::json plain = scene;  // keys as the game reads them; order within an object is moot
        nlohmann::json& objects = plain["objects"];
        bool managersFound = false;
        for (nlohmann::json& object : objects) {
            if (object.value("name", "") != "Managers") continue;
            EXPECT_GE(object["components"].size(), 5u) << "the managers' object holds the game's managers";
            rearrange(object["components"]);
            managersFound = true;
        }
        EXPECT_TRUE(managersFound);
        rearrange(objects);
        std::ofstream(scenePath) << plain.dump(2);
        return assets;
    }

    // The state dump of the bot's run over a few levels with one seed, from the given assets.
    nlohmann::json Play(const fs::path& assets) {
        const fs::path data = dir_ / ("data" + std::to_string(runs_++));
        fs::create_directories(data);
        const fs::path state = data / "state.json";
        std::string arguments = "--headless --autoplay --levels 8 --seed 3 --data-dir " + data.string() +
                                " --state-out " + state.string();
        if (!assets.empty()) arguments += " --assets " + assets.string();
        const test_support::Run run = test_support::RunMergeshot(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        nlohmann::json dump;
        if (std::ifstream in(state); in) dump = nlohmann::json::parse(in);
        return dump;
    }

    test_support::TempDir dir_{"scene-order"};
    int runs_ = 0;
};

void Reverse(nlohmann::json& list) {
    std::reverse(list.begin(), list.end());
}

void RotateByOne(nlohmann::json& list) {
    std::rotate(list.begin(), list.begin() + 1, list.end());
}

void Shuffle(nlohmann::json& list) {
    std::mt19937 random(20240607);
    std::shuffle(list.begin(), list.end(), random);
}

}  // namespace

TEST_F(SceneOrderTest, RearrangingTheMainSceneChangesNoResult) {
    const nlohmann::json shipped = Play({});
    ASSERT_EQ(shipped["levelsCompleted"], 8) << shipped.dump(2);

    // clang-format off
    const std::array<std::pair<const char*, Rearrange>, 3> arrangements{{
        {"reversed",  Reverse},
        {"rotated",   RotateByOne},
        {"shuffled",  Shuffle},
    }};
    // clang-format on
    for (const auto& [name, rearrange] : arrangements) {
        const nlohmann::json rearranged = Play(RearrangedAssets(name, rearrange));
        EXPECT_EQ(rearranged, shipped) << name << " scene:\n" << rearranged.dump(2);
    }
}
