// The fuzz targets' dictionary of the names the game's files use (fuzz/types.dict): every
// registered component and asset type and every field they describe, so that a mutation can swap
// one type for another or write a field a type knows. It follows the registry: a type or field
// added without its entry fails here, with the file's expected contents.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/type_registry.h"

namespace {

std::string ExpectedDictionary() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    std::set<std::string> types, fields;
    for (const std::string& name : registry.ComponentNames()) {
        types.insert(name);
        engine::Fields names = engine::Fields::NameLister();
        registry.CreateComponent(name)->Describe(names);
        fields.insert(names.names().begin(), names.names().end());
    }
    for (const std::string& name : registry.AssetNames()) {
        types.insert(name);
        engine::Fields names = engine::Fields::NameLister();
        registry.CreateAsset(name)->Describe(names);
        fields.insert(names.names().begin(), names.names().end());
    }
    std::string text =
        "# The registered component and asset types and their described fields, for libFuzzer's -dict\n"
        "# (checked against the registry by tests/app/fuzz_dictionary_test.cpp).\n";
    for (const std::string& name : types) text += "\"\\\"" + name + "\\\"\"\n";
    for (const std::string& name : fields) text += "\"\\\"" + name + "\\\"\"\n";
    return text;
}

TEST(FuzzDictionary, NamesEveryRegisteredTypeAndField) {
    RegisterGameTypes(engine::TypeRegistry::Instance());
    std::ifstream in(MERGESHOT_TEST_DATA_DIR "/../../fuzz/types.dict", std::ios::binary);
    const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string expected = ExpectedDictionary();
    EXPECT_GT(expected.size(), 2000u);
    EXPECT_EQ(committed, expected) << "fuzz/types.dict should read:\n" << expected;
}

}  // namespace
