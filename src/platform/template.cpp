/*
 * Builds trees of scene objects from JSON, copies them and puts them into a scene. Building has
 * two passes: BuildObjects makes objects and components and notes each component's JSON in a
 * pending list, and LoadPendingFields fills them in once the whole tree exists, so fields can
 * refer to objects by path. A template keeps one finished tree as its prototype; nodes that stand
 * for it and Instantiate both copy it through CloneTree. LoadScene does its work in one call,
 * SceneLoader the same work in steps. The template cache and the chain of names being loaded are
 * static state shared by these paths.
 */
#include "platform/template.h"
#include "platform/bounded_json.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace engine {
namespace {

// Points into the tree and into the parsed JSON, so both must stay in place until
// LoadPendingFields has run. The two strings serve error messages.
struct PendingFields {
    Component* component;
    const nlohmann::json* json;
    std::string objectPath;
    std::string typeName;
};

// Far deeper than any authored tree, and far from the stack's end for every recursive walk of one
// (building, cloning, lifecycle calls, destruction).
constexpr int kMostTreeDepth = 24;
// Templates whose nodes stand for other templates, one inside the other.
constexpr std::size_t kMostNestedTemplates = 8;

// The templates (and the scene) being loaded, outermost first: what an error of the innermost
// one is reached through.
std::vector<std::string>& LoadChain() {
    // Template::LoadFile and BuildRoot each push a name and pop it again, on success and on a
    // throw, so the chain is empty between loads.
    static std::vector<std::string> chain;
    return chain;
}

// What one tree or scene may hold once every template copy in it is expanded: a few kilobytes of
// templates copied into one another can otherwise ask for millions of objects.
struct BuildBudget {
    std::size_t objects = 0;
    std::size_t components = 0;

    // Called before the objects are made, so the part that would break a limit is never built. A
    // template's counts already include the copies inside it: one of 100 objects placed three
    // times costs 300.
    void Spend(std::size_t moreObjects, std::size_t moreComponents, const std::string& file,
               const std::string& objectPath, const std::string& copied) {
        objects += moreObjects;
        components += moreComponents;
        if (objects <= kMostObjectsPerTree && components <= kMostComponentsPerTree) return;
        std::string chain;
        for (const std::string& link : LoadChain()) chain += (chain.empty() ? "" : " > ") + link;
        if (!copied.empty()) chain += (chain.empty() ? "" : " > ") + copied;
        throw AssetError(fmt::format(
            "{}: object '{}': the tree grows past {} objects or {} components once its template copies "
            "are expanded (through {})",
            file, objectPath, kMostObjectsPerTree, kMostComponentsPerTree, chain.empty() ? file : chain));
    }
};

std::unique_ptr<SceneObject> BuildObjects(const nlohmann::json& node, const std::string& file,
                                          const std::string& parentPath, std::vector<PendingFields>& pending,
                                          BuildBudget& budget, int depth = 0) {
    // The root has depth 0, so 24 levels pass and a node at depth 24 is refused.
    if (depth >= kMostTreeDepth)
        throw AssetError(file + ": object '" + parentPath + "': 'children' nested deeper than " +
                         std::to_string(kMostTreeDepth) + " levels");
    if (!node.is_object())
        throw AssetError(file + ": an object node is a JSON object, found " + Excerpt(node));
    // A node may stand for a copy of a template: {"template": "templates/player.json", "position": ...}.
    // Its name, placement, layer and active flag may be overridden; its contents come from the template.
    std::shared_ptr<Template> base;
    std::string name = "SceneObject";
    if (auto it = node.find("template"); it != node.end()) {
        Fields::Context context{file, parentPath, ""};
        Fields f = Fields::Loader(node, context, nullptr);
        f("template", base);
        name = base->prototype().name();
    }
    bool active = base ? base->prototype().activeSelf() : true;
    int layer = base ? base->prototype().layer() : 0;
    Vec3 position = base ? base->prototype().transform().localPosition() : Vec3(0, 0, 0);
    Vec3 scale = base ? base->prototype().transform().localScale() : Vec3(1, 1, 1);
    Quat rotation = base ? base->prototype().transform().localRotation() : kIdentity;
    {
        Fields::Context context{file, parentPath, ""};
        Fields f = Fields::Loader(node, context, nullptr);
        // The name is read alone first, because the path in the error context needs it. The second
        // loader reads it again, as its check for unknown keys would otherwise stumble over it.
        f("name", name);
        context.object = parentPath.empty() ? name : parentPath + "/" + name;
        f = Fields::Loader(node, context, nullptr);
        f("name", name)("active", active)("layer", layer)("position", position)("rotation", rotation)("scale",
                                                                                                      scale);
        // A copy may not list components or children of its own: beside "template" those keys are
        // refused as unknown.
        if (base)
            f.RejectUnknownKeys({"template"});
        else
            f.RejectUnknownKeys({"components", "children"});
        if (layer < 0 || layer > 31) f.Fail("field 'layer': layers are 0 to 31");
    }
    // A copy adds nothing to the pending list, since its fields were filled when the template was
    // loaded and CloneTree carries them over.
    if (base) {
        budget.Spend(base->objectCount(), base->componentCount(), file,
                     parentPath.empty() ? name : parentPath + "/" + name, base->path());
        std::unique_ptr<SceneObject> copy = CloneTree(base->prototype());
        copy->SetName(name);
        copy->SetLayer(layer);
        copy->SetActive(active);
        copy->transform().SetLocalPosition(position);
        copy->transform().SetLocalRotation(rotation);
        copy->transform().SetLocalScale(scale);
        return copy;
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const auto components = node.find("components");
    // Counts the listed components before one is created. A value that is not a list counts as
    // zero here and is refused below.
    budget.Spend(1, components != node.end() && components->is_array() ? components->size() : 0, file, path,
                 "");

    auto object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->SetActive(active);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalRotation(rotation);
    object->transform().SetLocalScale(scale);

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) throw AssetError(file + ": object '" + path + "': 'components' must be a list");
        for (const auto& c : *it) {
            auto type = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type == c.end() || !type->is_string())
                throw AssetError(file + ": object '" + path + "': a component needs a \"type\"");
            std::string typeName = type->get<std::string>();
            std::unique_ptr<Component> component = TypeRegistry::Instance().CreateComponent(typeName);
            if (!component)
                throw AssetError(file + ": object '" + path + "': unknown component type \"" + typeName +
                                 "\"");
            // The loader handles "enabled" itself and does not leave it to the component's
            // Describe, so LoadPendingFields has to let the key pass.
            if (auto enabled = c.find("enabled"); enabled != c.end()) {
                if (!enabled->is_boolean())
                    throw AssetError(file + ": object '" + path + "': " + typeName +
                                     ": 'enabled' is true or false");
                component->SetEnabled(enabled->get<bool>());
            }
            Component& added = object->AddComponent(std::move(component));
            pending.push_back({&added, &c, path, typeName});
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) throw AssetError(file + ": object '" + path + "': 'children' must be a list");
        for (const auto& child : *it)
            object->AddChild(BuildObjects(child, file, path, pending, budget, depth + 1));
    }
    return object;
}

void LoadPendingFields(std::span<const PendingFields> pending, const std::string& file,
                       const ReferenceResolver& resolver) {
    for (const PendingFields& p : pending) {
        Fields f = Fields::Loader(*p.json, {file, p.objectPath, p.typeName}, &resolver);
        p.component->Describe(f);
        f.RejectUnknownKeys({"type", "enabled"});
    }
}

// First half of a clone: the same shape with new components whose fields are not copied yet. The
// remap table leads from each original object and component to its copy, and `components` lists
// the pairs that CloneTree then fills.
std::unique_ptr<SceneObject> CloneObjects(const SceneObject& original, RemapTable& remap,
                                          std::vector<std::pair<Component*, Component*>>& components) {
    auto copy = SceneObject::Create(original.name());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    copy->transform().SetLocalPosition(original.transform().localPosition());
    copy->transform().SetLocalRotation(original.transform().localRotation());
    copy->transform().SetLocalScale(original.transform().localScale());
    remap[&original] = copy.get();
    for (const auto& c : original.components()) {
        std::unique_ptr<Component> clone = TypeRegistry::Instance().CreateLike(*c);
        if (!clone)
            throw AssetError("cannot clone \"" + original.Path() + "\": its component type " +
                             TypeRegistry::Instance().NameOf(*c) + " is not registered");
        clone->SetEnabled(c->enabled());
        Component& added = copy->AddComponent(std::move(clone));
        remap[c.get()] = &added;
        components.emplace_back(c.get(), &added);
    }
    for (const auto& child : original.children()) copy->AddChild(CloneObjects(*child, remap, components));
    return copy;
}

// Two caches with different keys: byPath uses normalized paths below the assets root, resources
// the path as handed to Resources::Load. The loading set holds the files open at this moment, to
// spot a template that contains itself.
struct TemplateCache {
    std::unordered_map<std::string, std::shared_ptr<Template>> byPath;
    std::unordered_set<std::string> loading;
    std::string resourcesRoot = "assets/resources";
    std::unordered_map<std::string, std::shared_ptr<Template>> resources;
};

TemplateCache& Templates() {
    static TemplateCache cache;
    return cache;
}

// Null for position or rotation keeps the tree's own local value. Takes ownership: when there is
// no scene, the tree is destroyed on return and the result is null.
SceneObject* Place(std::unique_ptr<SceneObject> tree, const Vec3* position, const Quat* rotation,
                   Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : Scene::Current();
    if (!scene) {
        Log::Error("Instantiate: there is no scene to put \"" + tree->name() + "\" in");
        return nullptr;
    }
    // World placement is turned into local values before the tree joins the scene, so that its
    // creation hooks already see it where it belongs.
    if (position)
        tree->transform().SetLocalPosition(parent ? parent->InverseTransformPoint(*position) : *position);
    // World rotation is the parent's times the local one, so the parent's inverse goes in front.
    // With the parent turned 90 degrees about y and 120 asked for about y, the local value is 30.
    if (rotation)
        tree->transform().SetLocalRotation(parent ? glm::inverse(parent->rotation()) * *rotation : *rotation);
    return &scene->Add(std::move(tree), parent);
}

}  // namespace

// With an implicit root, paths start below it, as in Arm/Hand, and "." is the root itself.
// Otherwise the first part names a root, as in Player/Arm/Hand.
SceneObject* TreePaths::FindObject(std::string_view path) const {
    if (rootIsImplicit_) {
        if (path.empty() || path == ".") return roots_.front();
        Transform* t = roots_.front()->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        // The first root of that name decides: when the rest of the path is not below it, the
        // result is null and later roots of the same name are not tried.
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
}

std::string TreePaths::PathOf(const SceneObject& object) const {
    std::string path;
    const SceneObject* at = &object;
    // Climbs until it meets one of the roots, putting each name in front. Running off the top
    // means the object is outside these trees, which gives an empty path.
    for (; at && std::find(roots_.begin(), roots_.end(), at) == roots_.end(); at = at->parent())
        path = path.empty() ? at->name() : at->name() + "/" + path;
    if (!at) return {};
    if (!rootIsImplicit_) path = path.empty() ? at->name() : at->name() + "/" + path;
    if (path.empty()) path = ".";
    // Siblings of one name: only the first can be found by its path.
    return FindObject(path) == &object ? path : std::string();
}

std::unique_ptr<SceneObject> BuildTree(const nlohmann::json& node, const std::string& file) {
    std::vector<PendingFields> pending;
    BuildBudget budget;
    std::unique_ptr<SceneObject> root = BuildObjects(node, file, "", pending, budget);
    TreePaths resolver({root.get()}, true);
    LoadPendingFields(pending, file, resolver);
    return root;
}

std::unique_ptr<SceneObject> CloneTree(const SceneObject& original) {
    RemapTable remap;
    std::vector<std::pair<Component*, Component*>> components;
    std::unique_ptr<SceneObject> copy = CloneObjects(original, remap, components);
    // A second pass, because a field may refer to an object or component that is copied later than
    // its owner. By now the remap table is complete and holds the matching copy.
    for (auto [source, target] : components) {
        Fields gather = Fields::Gatherer();
        source->Describe(gather);
        Fields clone = Fields::Cloner(gather.gathered(), remap);
        target->Describe(clone);
    }
    return copy;
}

namespace {

nlohmann::json ReadSceneFile(const std::string& file) {
    nlohmann::json json = ReadJsonFile(file);
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
        throw AssetError(file + ": a scene is {\"objects\": [...]}");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects") throw AssetError(file + ": unknown field '" + it.key() + "'");
    return json;
}

// The scene file's next root built, with its fields left for later (they may name other roots).
std::unique_ptr<SceneObject> BuildRoot(const nlohmann::json& node, const std::string& file,
                                       std::vector<PendingFields>& pending, BuildBudget& budget) {
    // Pushed per root and not per scene: SceneLoader returns between roots, and a name left here
    // would show up in the errors of unrelated loads.
    LoadChain().push_back(file);
    try {
        std::unique_ptr<SceneObject> root = BuildObjects(node, file, "", pending, budget);
        LoadChain().pop_back();
        return root;
    } catch (...) {
        LoadChain().pop_back();
        throw;
    }
}

}  // namespace

void LoadScene(Scene& scene, const std::string& file) {
    nlohmann::json json = ReadSceneFile(file);
    std::vector<PendingFields> pending;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<SceneObject*> rootPointers;
    BuildBudget budget;
    for (const auto& node : json["objects"]) {
        roots.push_back(BuildRoot(node, file, pending, budget));
        rootPointers.push_back(roots.back().get());
    }
    TreePaths resolver(rootPointers, false);
    LoadPendingFields(pending, file, resolver);
    // The only call that touches the scene comes last, so an error in the file leaves the scene as
    // it was.
    scene.AddRoots(std::move(roots));
}

struct SceneLoader::Work {
    Work(Scene& into, std::string path) : scene(into), file(std::move(path)) {}

    // The templates the scene's nodes stand for, in file order: each is loaded in a step of its
    // own before the roots that copy them are built.
    void FindTemplates(const nlohmann::json& node) {
        // Malformed nodes are passed over in silence here; BuildObjects reports them later.
        // Repeats may stay in the list, since the second load is answered from the cache.
        if (!node.is_object()) return;
        if (auto it = node.find("template"); it != node.end() && it->is_string())
            templates.push_back(it->get<std::string>());
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (const auto& child : *it) FindTemplates(child);
    }

    Scene& scene;
    std::string file;
    nlohmann::json json;
    std::vector<PendingFields> pending;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<SceneObject*> rootPointers;
    BuildBudget budget;
    bool read = false;  // the file
    std::vector<std::string> templates;
    std::size_t templatesLoaded = 0;
    std::unique_ptr<TreePaths> resolver;
    std::size_t fieldsRead = 0;
    std::vector<Ref<SceneObject>> placed;
    std::size_t hooked = 0;
    bool done = false;

    // One step of the load: one template loaded, one root built, a few components' fields read,
    // the trees placed, or one root's creation hooks run.
    void Step() {
        // Each phase returns after one piece of work, and its test fails once it is finished, so
        // later calls fall through to the next phase.
        if (!read) {
            json = ReadSceneFile(file);
            for (const auto& node : json["objects"]) FindTemplates(node);
            read = true;
            return;
        }
        if (templatesLoaded < templates.size()) {
            try {
                // The counter moves on before the load, so a failing template is not tried in this
                // phase again. Failures are not cached, so BuildRoot loads it anew and lets the
                // error out.
                Template::Load(templates[templatesLoaded++]);
            } catch (const AssetError&) {
                // said when the root that copies it is built, with the object that names it
            }
            return;
        }
        // After the trees are placed `json` is null; this lookup then yields a null value of size
        // 0, and the step passes on to the hooks.
        const nlohmann::json& nodes = json["objects"];
        if (roots.size() < nodes.size()) {
            roots.push_back(BuildRoot(nodes[roots.size()], file, pending, budget));
            rootPointers.push_back(roots.back().get());
            return;
        }
        // Made once, and not before the last root stands, since a field may name an object under
        // another root.
        if (!resolver) resolver = std::make_unique<TreePaths>(rootPointers, false);
        if (fieldsRead < pending.size()) {
            constexpr std::size_t kFieldsPerStep = 16;
            const std::size_t end = std::min(pending.size(), fieldsRead + kFieldsPerStep);
            LoadPendingFields(std::span(pending).subspan(fieldsRead, end - fieldsRead), file, *resolver);
            fieldsRead = end;
            return;
        }
        if (!roots.empty()) {
            pending.clear();
            json = nlohmann::json();
            placed = scene.PlaceRoots(std::move(roots));
            // A moved-from vector has no promised content in general; clearing it makes sure this
            // phase does not run twice.
            roots.clear();
            return;
        }
        if (hooked < placed.size()) scene.RunCreationHooks(placed[hooked++]);
        // Set in the same step as the last hook. A scene without objects comes here with nothing
        // placed and is done at once.
        done = hooked == placed.size();
    }
};

SceneLoader::SceneLoader(Scene& scene, std::string file)
    : work_(std::make_unique<Work>(scene, std::move(file))) {}

SceneLoader::~SceneLoader() = default;

bool SceneLoader::Continue(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    // At least one step runs even with a zero budget, and the clock is read only between steps, so
    // a call can overrun by the length of one step.
    do work_->Step();
    while (!work_->done && std::chrono::steady_clock::now() < until);
    return work_->done;
}

bool SceneLoader::done() const {
    return work_->done;
}

namespace {
void CountTree(const SceneObject& object, std::size_t& objects, std::size_t& components) {
    ++objects;
    components += object.components().size();
    for (const auto& child : object.children()) CountTree(*child, objects, components);
}
}  // namespace

Template::Template(std::unique_ptr<SceneObject> prototype, std::string path)
    : prototype_(std::move(prototype)), path_(std::move(path)) {
    // Reads the member, as the parameter has been moved from. The totals let BuildBudget charge
    // for a copy without walking the tree.
    CountTree(*prototype_, objectCount_, componentCount_);
}

Template::~Template() = default;

std::shared_ptr<Template> Template::LoadFile(const std::string& file, const std::string& displayPath) {
    TemplateCache& cache = Templates();
    // A file still in the set is being loaded further up the call stack: a.json holding b.json
    // holding a.json fails at the third call. The outer entry stays for its own call to remove.
    if (!cache.loading.insert(file).second) throw AssetError(file + ": the template contains itself");
    // The set already includes this file, so eight pass and the ninth is refused. The entry is
    // removed by hand, as the try block has not begun.
    if (cache.loading.size() > kMostNestedTemplates) {
        cache.loading.erase(file);
        throw AssetError(file + ": templates nested in one another more than " +
                         std::to_string(kMostNestedTemplates) + " deep");
    }
    LoadChain().push_back(displayPath.empty() ? file : displayPath);
    try {
        nlohmann::json json = ReadJsonFile(file);
        auto t = std::make_shared<Template>(BuildTree(json, file), displayPath);
        cache.loading.erase(file);
        LoadChain().pop_back();
        return t;
    } catch (...) {
        // Without this cleanup a retry after an error would be taken for a template containing
        // itself.
        cache.loading.erase(file);
        LoadChain().pop_back();
        throw;
    }
}

std::shared_ptr<Template> Template::Load(const std::string& path) {
    TemplateCache& cache = Templates();
    // Normalizing makes templates/a.json and templates/x/../a.json share one entry, and so one
    // prototype.
    std::string key = std::filesystem::path(path).lexically_normal().generic_string();
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second;
    auto t = LoadFile(ResolveBelow(Assets::Root(), key), key);
    cache.byPath[key] = t;
    return t;
}

// Drops only the cache's share: a template still held elsewhere lives on, and the next load makes
// a new prototype.
void Template::ClearCache() {
    Templates().byPath.clear();
    Templates().resources.clear();
}

SceneObject* Instantiate(const Template& original, Transform* parent) {
    return Instantiate(original.prototype(), parent);
}

SceneObject* Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
    return Instantiate(original.prototype(), position, rotation, parent);
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return Place(CloneTree(original), nullptr, nullptr, parent);
}

SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
    // Both are world values, which Place converts for the parent.
    return Place(CloneTree(original), &position, &rotation, parent);
}

void Resources::SetRoot(std::string root) {
    Templates().resourcesRoot = std::move(root);
    // The keys are paths below the root, so entries of the old root would answer for the new one.
    Templates().resources.clear();
}

const std::string& Resources::Root() {
    return Templates().resourcesRoot;
}

// Unlike in Template::Load, an AssetError is logged and becomes null, so the caller has to test
// the result. Other exceptions pass through.
std::shared_ptr<Template> Resources::Load(const std::string& path) {
    TemplateCache& cache = Templates();
    if (auto it = cache.resources.find(path); it != cache.resources.end()) return it->second;
    std::string file;
    try {
        file = ResolveBelow(cache.resourcesRoot, path + ".json");
    } catch (const AssetError& e) {
        Log::Error(std::string("Resources: ") + e.what());
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(file)) {
        Log::Error("Resources: no template \"" + path + "\" (" + file + ")");
        return nullptr;
    }
    try {
        auto t = Template::LoadFile(file, path);
        cache.resources[path] = t;
        return t;
    } catch (const AssetError& e) {
        Log::Error(std::string("Resources: ") + e.what());
        return nullptr;
    }
}

void Resources::UnloadUnusedAssets() {
    // A count of one means the cache is the only owner.
    std::erase_if(Templates().resources, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
