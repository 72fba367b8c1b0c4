// Everything a type describes can be authored: written to JSON, every described field reads back
// to the same values. Run over every registered type and over every shipped file, plus the
// designer wiring of each bound event.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/level_manager.h"
#include "flow/state_event_from_game_state.h"
#include "foundation/game_events.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

using nlohmann::json;

// The described fields of `original` as JSON, loaded into `copy` (which must take every key) and
// written again: what the two writes differ in did not survive the trip.
template <class T>
void ExpectRoundTrip(T& original, T& copy, const engine::TreePaths* paths, const std::string& what) {
    SCOPED_TRACE(what);
    json first;
    engine::Fields writer = engine::Fields::Writer(first, paths, {what, "", ""});
    original.Describe(writer);

    engine::Fields names = engine::Fields::NameLister();
    original.Describe(names);
    std::vector<std::string> written;
    for (auto it = first.begin(); it != first.end(); ++it) written.push_back(it.key());
    std::vector<std::string> described = names.names();
    std::sort(described.begin(), described.end());
    EXPECT_EQ(written, described) << "every described field is written";

    // A fresh object leaves its required fields empty, and a load refuses them so: what the trip
    // checks is every other field.
    for (const std::string& required : names.requiredNames()) {
        const json& value = first[required];
        if (value.is_null() || value == "" || value == json::array()) first.erase(required);
    }
    try {
        engine::Fields loader = engine::Fields::Loader(first, {what, "", ""}, paths);
        copy.Describe(loader);
        loader.RejectUnknownKeys();
    } catch (const engine::AssetError& e) {
        if (first.size() < described.size() &&
            std::string(e.what()).find("required, and missing") != std::string::npos)
            return;
        ADD_FAILURE() << "the written fields do not load: " << e.what() << "\n" << first.dump(2);
        return;
    }
    json second;
    engine::Fields again = engine::Fields::Writer(second, paths);
    copy.Describe(again);
    EXPECT_EQ(first, second);
}

class AuthoredFieldsTest : public ::testing::Test {
protected:
    AuthoredFieldsTest() { RegisterGameTypes(engine::TypeRegistry::Instance()); }

    static const engine::TypeRegistry& registry() { return engine::TypeRegistry::Instance(); }

    // Each component of the tree under `root`, against a fresh one of its type.
    void ExpectComponentsRoundTrip(const engine::SceneObject& root, const engine::TreePaths& paths,
                                   const std::string& file) {
        for (const auto& component : root.components()) {
            std::unique_ptr<engine::Component> copy = registry().CreateLike(*component);
            ASSERT_NE(copy, nullptr) << file << ": " << registry().NameOf(*component) << " is not registered";
            ExpectRoundTrip(*component, *copy, &paths,
                            file + ": " + root.Path() + ": " + registry().NameOf(*component));
        }
        for (const auto& child : root.children()) ExpectComponentsRoundTrip(*child, paths, file);
    }
};

TEST_F(AuthoredFieldsTest, EveryRegisteredTypeRoundTripsItsFields) {
    ASSERT_GT(registry().ComponentNames().size(), 40u);
    for (const std::string& name : registry().ComponentNames()) {
        std::unique_ptr<engine::Component> original = registry().CreateComponent(name);
        std::unique_ptr<engine::Component> copy = registry().CreateComponent(name);
        ExpectRoundTrip(*original, *copy, nullptr, name);
    }
    ASSERT_GT(registry().AssetNames().size(), 15u);
    for (const std::string& name : registry().AssetNames()) {
        std::shared_ptr<engine::DataAsset> original = registry().CreateAsset(name);
        std::shared_ptr<engine::DataAsset> copy = registry().CreateAsset(name);
        ExpectRoundTrip(*original, *copy, nullptr, name);
    }
}

// Authored values, references inside trees and across a scene's roots, curves, inline assets and
// bound calls: every shipped scene, template, level and data asset.
TEST_F(AuthoredFieldsTest, EveryShippedFileRoundTripsItsFields) {
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    const std::filesystem::path root = MERGESHOT_ASSETS_DIR;
    int scenes = 0, templates = 0, assets = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
        if (path.starts_with("strings/")) continue;  // the texts by language, not objects
        const json authored = engine::ReadJsonFile(entry.path().string());
        if (authored.contains("objects")) {
            engine::Scene scene;
            engine::LoadScene(scene, entry.path().string());
            std::vector<engine::SceneObject*> roots;
            for (const auto& object : scene.roots()) roots.push_back(object.get());
            const engine::TreePaths paths(roots, false);
            for (engine::SceneObject* object : roots) ExpectComponentsRoundTrip(*object, paths, path);
            ++scenes;
        } else if (authored.contains("type")) {
            std::shared_ptr<engine::DataAsset> original = engine::Assets::Load(path);
            std::shared_ptr<engine::DataAsset> copy = registry().CreateAsset(registry().NameOf(*original));
            ExpectRoundTrip(*original, *copy, nullptr, path);
            ++assets;
        } else {
            std::shared_ptr<engine::Template> original = engine::Template::Load(path);
            const engine::TreePaths paths({&original->prototype()}, true);
            ExpectComponentsRoundTrip(original->prototype(), paths, path);
            ++templates;
        }
    }
    EXPECT_GE(scenes, 2);  // the main scene and the demo scenes beside it
    EXPECT_GT(templates, 20);
    EXPECT_GT(assets, 20);
}

// The listeners' responses and the level manager's callback are wired by designers like any
// other bound event, and written back as they were authored.
TEST_F(AuthoredFieldsTest, EveryBoundEventCanBeWiredInJson) {
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    const std::string file = MERGESHOT_TEST_DATA_DIR "/app/wiring.json";
    std::shared_ptr<engine::Template> wiring;
    try {
        wiring = engine::Template::LoadFile(file, "wiring.json");
    } catch (const engine::AssetError& e) {
        FAIL() << e.what();
    }
    engine::SceneObject& tree = wiring->prototype();
    engine::SceneObject& lamp = tree.transform().Find("Lamp")->gameObject();
    auto* parameterless = tree.GetComponent<ParameterlessGameEventListener>();
    auto* vector = tree.GetComponent<GameEvent_Vector3_Listener>();
    auto* array = tree.GetComponent<GameEvent_Vector3Array_Listener>();
    auto* levels = tree.GetComponent<LevelManager>();
    auto* state = tree.GetComponent<StateEventFromGameState>();
    ASSERT_TRUE(parameterless && vector && array && levels && state);

    parameterless->Response.Invoke();
    EXPECT_FALSE(lamp.activeSelf());
    vector->OnEventRaised(engine::Vec3(1, 2, 3));
    EXPECT_TRUE(lamp.activeSelf());
    std::vector<engine::Vec3> path{{0, 0, 0}};
    array->OnEventRaised(path);
    EXPECT_FALSE(lamp.activeSelf());
    levels->LevelLoadedCallback.Invoke(nullptr);
    EXPECT_TRUE(lamp.activeSelf());
    state->StateChangedCallback.Invoke();
    EXPECT_FALSE(lamp.activeSelf());

    const engine::TreePaths paths({&tree}, true);
    json written;
    engine::Fields writer = engine::Fields::Writer(written, &paths);
    parameterless->Describe(writer);
    EXPECT_EQ(written["Response"],
              json::parse(R"([{"target": "Lamp", "method": "SetActive", "argument": false}])"));
    EXPECT_EQ(written["Event"]["type"], "ParameterlessGameEvent") << "an inline asset is written inline";
    ExpectComponentsRoundTrip(tree, paths, file);
}

}  // namespace
