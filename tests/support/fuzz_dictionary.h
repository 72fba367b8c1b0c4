#pragma once
// The fuzz targets' dictionary of the names the game's files use (fuzz/types.dict): every
// registered component and asset type and every field they describe, so that a mutation can swap
// one type for another or write a field a type knows. The test checks the committed file against
// it; tests/tools/write_fuzz_dict.cpp (`cmake --build --preset ci --target fuzz_dict`) writes it.
#include <memory>
#include <set>
#include <string>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/type_registry.h"

namespace test_support {

// The one command that writes fuzz/types.dict afresh.
inline constexpr const char* kWriteFuzzDictionary = "cmake --build --preset ci --target fuzz_dict";

// What fuzz/types.dict should read for the types registered now.
inline std::string FuzzDictionary() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    RegisterGameTypes(registry);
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

}  // namespace test_support
