#pragma once
// The object at a path of names from a root of the scene ("UI/MainMenu/Contents/SettingsButton"),
// or null.
#include <string_view>

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace test_support {

inline engine::SceneObject* FindPath(engine::Scene& scene, std::string_view path) {
    std::size_t slash = path.find('/');
    engine::SceneObject* object = scene.FindObject(path.substr(0, slash));
    while (object && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        engine::SceneObject* child = nullptr;
        for (const auto& c : object->children())
            if (!child && c->name() == name) child = c.get();
        object = child;
    }
    return object;
}

}  // namespace test_support
