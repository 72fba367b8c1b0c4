#pragma once
// How two fuzz targets read their input, shared with the regression test that replays what they
// found (tests/app/fuzz_regressions_test.cpp):
//  - several files in one input: the parts between NUL bytes (which no accepted file holds), the
//    first a scene, the others templates "t1.json", "t2.json"... beside it;
//  - a scene's components mutated: each three bytes (what, which component, which type or field)
//    swap one component's type for a registered one, or drop one of its fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

inline std::vector<std::string> SplitFiles(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

inline std::string TemplateFileName(std::size_t part) {
    return "t" + std::to_string(part) + ".json";
}

inline void CollectComponents(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (nlohmann::json& c : *it)
            if (c.is_object()) out.push_back(&c);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (nlohmann::json& child : *it) CollectComponents(child, out);
}

inline nlohmann::json MutatedScene(nlohmann::json scene, const std::uint8_t* data, std::size_t size,
                                   const std::vector<std::string>& types) {
    std::vector<nlohmann::json*> components;
    for (nlohmann::json& root : scene["objects"]) CollectComponents(root, components);
    if (components.empty() || types.empty()) return scene;
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        nlohmann::json& component = *components[data[i + 1] % components.size()];
        if (data[i] % 2 == 0) {
            component["type"] = types[data[i + 2] % types.size()];
        } else {
            std::vector<std::string> keys;
            for (auto it = component.begin(); it != component.end(); ++it)
                if (it.key() != "type") keys.push_back(it.key());
            if (!keys.empty()) component.erase(keys[data[i + 2] % keys.size()]);
        }
    }
    return scene;
}

}  // namespace fuzz
