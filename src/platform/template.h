#pragma once
// Templates: stored scene-object trees that are instantiated at run time (the ball, effects,
// level boards). A template is loaded once per path and kept as an inactive prototype outside
// the scene; Instantiate clones the whole tree, with references that point inside the tree
// pointing into the clone.
//
// File format (one object node):
//   {"name": "Ball", "active": true, "layer": 8,
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Ball", "enabled": true, "index": 0, "squash": "Visual"}],
//    "children": [{"name": "Visual", ...}]}
// A reference to an object is its path from the tree's root ("Visual/Label"; "." for the root
// itself), optionally followed by ":Type" to pick a component by type name.
// A node {"template": "templates/player.json", "name": ..., "position": ...} stands for a copy of
// that template, with its name, placement, layer and active flag optionally overridden.
// A scene file is {"objects": [node, node, ...]}; its paths start with a root object's name.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"
#include "platform/scene_object.h"

namespace engine {

class Scene;

// The most one tree or scene may hold with every template copy in it expanded; a load past it is
// refused, naming the templates it went through. The main scene holds a few hundred objects.
constexpr std::size_t kMostObjectsPerTree = 65536;
constexpr std::size_t kMostComponentsPerTree = 262144;

class Template {
public:
    explicit Template(std::unique_ptr<SceneObject> prototype, std::string path = {});
    ~Template();

    const SceneObject& prototype() const { return *prototype_; }
    SceneObject& prototype() { return *prototype_; }
    const std::string& path() const { return path_; }
    // What one copy of the template makes.
    std::size_t objectCount() const { return objectCount_; }
    std::size_t componentCount() const { return componentCount_; }

    // Loads the template at `path` below the assets root, once per path. Throws AssetError.
    static std::shared_ptr<Template> Load(const std::string& path);
    // Loads a template from a file anywhere (no caching).
    static std::shared_ptr<Template> LoadFile(const std::string& file, const std::string& displayPath);
    static void ClearCache();

private:
    std::unique_ptr<SceneObject> prototype_;
    std::string path_;
    std::size_t objectCount_ = 0;
    std::size_t componentCount_ = 0;
};

// A copy of a whole tree (the template's prototype or any live object), placed at the root of
// the current scene or under `parent`. Creation hooks run before it returns.
SceneObject* Instantiate(const Template& original, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

// Reference paths inside one template's tree (from its root, "." for the root itself) or among a
// scene's roots (starting with a root's name), both ways: what a writer names, a loader finds.
class TreePaths final : public ReferenceResolver, public ReferenceNamer {
public:
    TreePaths(std::vector<SceneObject*> roots, bool rootIsImplicit)
        : roots_(std::move(roots)), rootIsImplicit_(rootIsImplicit) {}

    SceneObject* FindObject(std::string_view path) const override;
    std::string PathOf(const SceneObject& object) const override;

private:
    std::vector<SceneObject*> roots_;
    bool rootIsImplicit_;
};

// Clones a tree outside any scene (no hooks run). References inside the tree are remapped.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& original);

// Builds a tree from one JSON object node (see the format above). Throws AssetError.
std::unique_ptr<SceneObject> BuildTree(const nlohmann::json& node, const std::string& file);

// Loads a scene file into `scene`: builds every root, then adds them in file order. On an error
// nothing is added and an AssetError is thrown.
void LoadScene(Scene& scene, const std::string& file);

// LoadScene a step at a time, for a host that gives control back every few milliseconds (a
// browser page between its animation frames): the roots are built one by one, their fields read
// a batch at a time, and once every tree is in the scene the creation hooks run a root at a time,
// in file order. The scene ends as LoadScene leaves it. Nothing may step the scene or add to it
// until the load is done.
class SceneLoader {
public:
    // Reads nothing yet: the file is read and checked in the first step.
    SceneLoader(Scene& scene, std::string file);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Goes on with the load for about `budget` (one step at least); true once the scene is loaded.
    // An error throws AssetError (a file that is not a scene, from the first step), with nothing
    // added to the scene when it comes before the hooks.
    bool Continue(std::chrono::steady_clock::duration budget);
    bool done() const;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// Templates below the resources root, by path without extension ("Level 1" is "<root>/Level 1.json").
class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Empty (and a log line saying why) when the path leaves the root, the file is missing, or
    // the file does not load.
    static std::shared_ptr<Template> Load(const std::string& path);
    // Forgets templates no longer used by anyone but the cache.
    static void UnloadUnusedAssets();
};

}  // namespace engine
