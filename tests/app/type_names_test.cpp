// A type is registered under the name it carries, and the shipped files write exactly those names:
// a class that takes its base's name, or a renamed one, shows here before it reaches a saved file.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/type_registry.h"

namespace {

using nlohmann::json;

// Both tests come through here, so in one process the registration is applied twice to the same
// shared instance and has to tolerate the repeat.
engine::TypeRegistry& Registry() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    RegisterGameTypes(registry);
    return registry;
}

TEST(TypeNames, EveryRegisteredNameMakesATypeOfItsOwnThatNamesItBack) {
    const engine::TypeRegistry& registry = Registry();
    std::set<std::type_index> types;
    for (const std::string& name : registry.ComponentNames()) {
        std::unique_ptr<engine::Component> made = registry.CreateComponent(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(registry.NameOf(*made), name);
        // The set holds the dynamic type of what was made and is shared with the asset loop below,
        // so one class registered under two names fails at its second insert, even when one name
        // is a component's and the other an asset's.
        EXPECT_TRUE(types.insert(typeid(*made)).second) << name << " makes a type another name makes";
    }
    for (const std::string& name : registry.AssetNames()) {
        std::shared_ptr<engine::DataAsset> made = registry.CreateAsset(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(registry.NameOf(*made), name);
        EXPECT_TRUE(types.insert(typeid(*made)).second) << name << " makes a type another name makes";
    }
    // A floor, not an exact count: new types need no edit here, while an almost empty registry,
    // over which both loops would pass without checking much, fails.
    EXPECT_GT(types.size(), 150u);
}

// Every component's "type" in the scenes and templates, and every data asset's, is registered as
// that kind.
void CollectTypes(const json& node, bool asset, std::set<std::string>& components,
                  std::set<std::string>& assets) {
    // The asset flag is dropped for the items, so whatever sits in a list counts as a component.
    if (node.is_array()) {
        for (const json& item : node) CollectTypes(item, false, components, assets);
        return;
    }
    if (!node.is_object()) return;
    if (auto type = node.find("type"); type != node.end() && type->is_string())
        (asset ? assets : components).insert(type->get<std::string>());
    // Only these four keys are followed. A "type" written deeper, say inside a component's
    // "fields", is that component's own data and is not collected.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() == "components" || it.key() == "objects" || it.key() == "children" || it.key() == "root")
            CollectTypes(*it, false, components, assets);
}

TEST(TypeNames, EveryTypeTheShippedFilesWriteIsRegisteredUnderThatName) {
    const engine::TypeRegistry& registry = Registry();
    const std::filesystem::path root = MERGESHOT_ASSETS_DIR;
    std::set<std::string> components, assets;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const json authored = engine::ReadJsonFile(entry.path().string());
        // One of these keys at the top marks a scene or template. In a file with none of them, the
        // top-level "type" is taken as a data asset's.
        const bool tree = authored.contains("objects") || authored.contains("components") ||
                          authored.contains("root") || authored.contains("children");
        CollectTypes(authored, !tree, components, assets);
    }
    for (const std::string& name : components) EXPECT_TRUE(registry.IsComponent(name)) << name;
    for (const std::string& name : assets) EXPECT_TRUE(registry.IsAsset(name)) << name;
    // These floors catch a walk that found few files or collected few names, which would leave the
    // loops above with next to nothing to check.
    EXPECT_GT(components.size(), 60u);
    EXPECT_GT(assets.size(), 15u);
}

}  // namespace
