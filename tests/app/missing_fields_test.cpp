// Every component type with nothing authored, and every component of the main scene with each of
// its authored fields left out: the scene is refused with an error naming the file, or it loads
// and plays; nothing ends the process. Fields a component cannot work without are described as
// required, and numbers with their ranges: such a scene is refused naming the file, the object
// and the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60;

// Each test gets a new fixture, but the registry, asset roots and prefs set up here are shared by
// the whole process, so the constructor body runs again on the same registry for the next test.
class MissingFields : public ::testing::Test {
protected:
    MissingFields() {
        engine::Log::SetConsoleEnabled(false);
        RegisterGameTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Resources::SetRoot(MERGESHOT_ASSETS_DIR "/resources");
        // The scratch folder holds the saved progress, so scenes that write prefs while playing
        // leave the repository and the other test folders alone.
        fs::create_directories(scratch_ / "data");
        engine::Prefs::Open((scratch_ / "data").string());
        mainScene_ = engine::ReadJsonFile(MERGESHOT_ASSETS_DIR "/scenes/main.json");
    }

    // Loads `scene` and plays a few frames; the error when it is refused, empty when it played.
    std::string Play(const json& scene) {
        const fs::path file = scratch_ / "scene.json";
        // The unnamed stream is closed at the end of this statement, so the whole scene is on disk
        // before LoadScene opens it.
        std::ofstream(file, std::ios::trunc) << scene.dump();
        engine::Scene played;
        // Only an AssetError during loading counts as a refusal. Another exception, or one thrown
        // later by Run, leaves Play and fails the test.
        try {
            engine::LoadScene(played, file.string());
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            return e.what();
        }
        played.Run(5, kFrame);
        return {};
    }

    // Each component object of the main scene, with where it sits.
    static void Components(json& node, std::vector<json*>& out) {
        // Collects the node's own components before its children's. The pointers lead into the
        // caller's JSON, so they hold only while no components or children array in it is resized.
        if (auto it = node.find("components"); it != node.end())
            for (json& c : *it) out.push_back(&c);
        if (auto it = node.find("children"); it != node.end())
            for (json& child : *it) Components(child, out);
    }

    test_support::TempDir scratch_{"missing-fields"};
    json mainScene_;
};

TEST_F(MissingFields, EveryTypeWithNothingAuthoredAloneAndInTheMainScene) {
    const std::vector<std::string> names = engine::TypeRegistry::Instance().ComponentNames();
    // Guards against a loop that passes because hardly any types were registered.
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The extra braces make `components` a list holding one object; with one pair fewer it
        // would be the object itself.
        const json bare = {{"name", "Bare"}, {"components", {{{"type", name}}}}};
        // The result is dropped because both a refusal and a clean run are fine here; Play itself
        // checks that a refusal names the file.
        Play({{"objects", {bare}}});
        json withMain = mainScene_;
        withMain["objects"].push_back(bare);
        Play(withMain);
    }
}

TEST_F(MissingFields, EveryAuthoredFieldOfTheMainSceneLeftOut) {
    std::vector<json*> components;
    for (json& root : mainScene_["objects"]) Components(root, components);
    ASSERT_GT(components.size(), 50u);
    // Without this baseline, a scene that is refused even when whole would make every case below
    // count as a refusal.
    ASSERT_EQ(Play(mainScene_), "") << "the main scene as shipped plays";
    int cases = 0, refused = 0;
    for (json* component : components) {
        // The keys are copied first, since the loop below erases from the object and would upset
        // an iterator over it.
        std::vector<std::string> keys;
        for (auto it = component->begin(); it != component->end(); ++it)
            if (it.key() != "type") keys.push_back(it.key());
        for (const std::string& key : keys) {
            SCOPED_TRACE((*component)["type"].get<std::string>() + " without " + key);
            // The value is put back after the run, so each case lacks exactly one field. The
            // component pointers stay good because only keys inside the objects change.
            json removed = std::move((*component)[key]);
            component->erase(key);
            if (!Play(mainScene_).empty()) ++refused;
            (*component)[key] = std::move(removed);
            ++cases;
        }
    }
    EXPECT_GT(cases, 200);
    // Integer division: 203 cases give a bound of 50, so at most 49 may be refused.
    EXPECT_LT(refused, cases / 4) << "most fields have a default the game plays with";
}

struct Refusal {
    // Becomes the end of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* what;
    const char* component;  // one component, alone on an object named "Thing"
    const char* field;      // the field the error names
};

class RequiredAndRanged : public MissingFields, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RequiredAndRanged, IsRefusedNamingFileObjectAndField) {
    const json component = json::parse(GetParam().component);
    const std::string error = Play({{"objects", {{{"name", "Thing"}, {"components", {component}}}}}});
    // If the scene plays, the error is empty and both searches fail. The quotes make the whole
    // name match, not a part of a longer one.
    EXPECT_NE(error.find("object 'Thing'"), std::string::npos) << error;
    EXPECT_NE(error.find("field '" + std::string(GetParam().field) + "'"), std::string::npos) << error;
}

// The first four rows leave a required field out or set it to null; the other eight give a number
// out of range. Field of view is refused at exactly 0 and 180, so both ends lie outside the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequiredAndRanged,
    testing::Values(
        Refusal{"spawner_without_ball", R"({"type": "Spawner", "parameters": "board/ball_parameters.json"})",
                "ballTemplate"},
        Refusal{"spawner_without_parameters", R"({"type": "Spawner", "ballTemplate": "templates/ball.json"})",
                "parameters"},
        Refusal{"level_manager_without_index",
                R"({"type": "LevelManager", "levels": "levels/levels.json",
                    "levelProgress": "variables/LevelProgress.json"})",
                "levelIndex"},
        Refusal{"spawner_with_null_ball", R"({"type": "Spawner", "ballTemplate": null})", "ballTemplate"},
        Refusal{"camera_seeing_nothing", R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
        Refusal{"camera_seeing_all_round", R"({"type": "Camera", "fieldOfView": 180})", "fieldOfView"},
        Refusal{"camera_negative", R"({"type": "Camera", "fieldOfView": -40})", "fieldOfView"},
        Refusal{"camera_huge", R"({"type": "Camera", "fieldOfView": 1e9})", "fieldOfView"},
        Refusal{"camera_near_plane_at_the_eye", R"({"type": "Camera", "nearClip": 0})", "nearClip"},
        Refusal{"camera_far_plane_behind", R"({"type": "Camera", "farClip": -5})", "farClip"},
        Refusal{"anchor_far_out", R"({"type": "RectTransform", "anchorMin": [1e9, 0]})", "anchorMin"},
        Refusal{"anchor_far_below", R"({"type": "RectTransform", "anchorMax": [0, -9.2e18]})", "anchorMax"}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
