/*
 * Loads typed JSON assets and shares them through one process-wide cache. Load normalises the path
 * into a key, returns a cached asset if there is one, and otherwise resolves the file below the
 * root, parses it, creates the object named by "type" and fills its fields. FromJson shares the
 * last two steps but bypasses the cache.
 */
#include "platform/asset.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/bounded_json.h"
#include "platform/type_registry.h"

namespace engine {
namespace {

struct AssetCache {
    std::string root = "assets";
    std::unordered_map<std::string, std::shared_ptr<DataAsset>> byPath;
};

AssetCache& Cache() {
    static AssetCache cache;
    return cache;
}

// Describe must run before the key check, which rejects what it did not ask for; "type" is exempt
// because Create consumes it. OnLoaded comes last so that it sees complete fields.
void LoadFields(DataAsset& asset, const nlohmann::json& json, const Fields::Context& context) {
    Fields f = Fields::Loader(json, context, nullptr);
    asset.Describe(f);
    f.RejectUnknownKeys({"type"});
    asset.OnLoaded();
}

std::shared_ptr<DataAsset> Create(const nlohmann::json& json, const Fields::Context& context) {
    if (!json.is_object()) throw AssetError(context.file + ": an asset is a JSON object with a \"type\"");
    auto type = json.find("type");
    if (type == json.end() || !type->is_string())
        throw AssetError(context.file + ": the asset has no \"type\"");
    std::shared_ptr<DataAsset> asset = TypeRegistry::Instance().CreateAsset(type->get<std::string>());
    if (!asset) throw AssetError(context.file + ": unknown asset type \"" + type->get<std::string>() + "\"");
    return asset;
}

}  // namespace

nlohmann::json ReadJsonFile(const std::string& path) {
    FileRead read = ReadRegularFile(path);
    if (!read.text) {
        // A missing file gets its own message, apart from one that exists but cannot be read.
        if (read.errorCode == ENOENT) throw AssetError(path + ": the file is missing");
        throw AssetError(path + ": the file cannot be read: " + read.problem);
    }
    std::string problem;
    // The parser's message carries the line and column.
    std::optional<nlohmann::json> json = ParseBoundedJson(*read.text, problem);
    if (!json) throw AssetError(path + ": not valid JSON: " + problem);
    return std::move(*json);
}

void Assets::SetRoot(std::string root) {
    Cache().root = std::move(root);
}

const std::string& Assets::Root() {
    return Cache().root;
}

namespace {

// Compares whole path components, so "/data/assets2/x" is not inside "/data/assets" although the
// text begins alike. The folder itself counts as inside.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

}  // namespace

std::string ResolveBelow(const std::string& root, const std::string& relative) {
    namespace fs = std::filesystem;
    // Normalising first lets "a/../b.json" through as "b.json", while "a/../../b.json" becomes
    // "../b.json" and is refused.
    fs::path p = fs::path(relative).lexically_normal();
    if (relative.empty() || p.is_absolute() || (!p.empty() && *p.begin() == ".."))
        throw AssetError("\"" + relative + "\": the path must stay inside " + root);
    fs::path joined = fs::path(root) / p;
    // A link inside the root may still lead out of it: what counts is where the path really ends.
    std::error_code rootError, pathError;
    fs::path realRoot = fs::weakly_canonical(root, rootError);
    fs::path real = fs::weakly_canonical(joined, pathError);
    if (rootError || pathError || !IsInside(real, realRoot))
        throw AssetError("\"" + relative + "\": the path leads outside " + root +
                         (rootError || pathError ? "" : " (to " + real.string() + ")"));
    return joined.string();
}

std::shared_ptr<DataAsset> Assets::Load(const std::string& path) {
    AssetCache& cache = Cache();
    // "animation/./walk.json" and "animation/walk.json" become one key and so share one object.
    std::string key = std::filesystem::path(path).lexically_normal().generic_string();
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second;

    std::string file = ResolveBelow(cache.root, key);
    nlohmann::json json = ReadJsonFile(file);
    Fields::Context context{file, "", ""};
    std::shared_ptr<DataAsset> asset = Create(json, context);
    context.component = json["type"].get<std::string>();
    // Set before the fields load, because OnLoaded may name the path in its errors.
    asset->name_ = std::filesystem::path(key).stem().string();
    asset->path_ = key;
    // In the cache before its fields load, so that two assets may refer to each other.
    cache.byPath[key] = asset;
    try {
        LoadFields(*asset, json, context);
    } catch (...) {
        // Without this, a later Load would return the half-filled asset instead of trying again.
        cache.byPath.erase(key);
        throw;
    }
    return asset;
}

std::shared_ptr<DataAsset> Assets::FromJson(const nlohmann::json& json, const Fields::Context& context) {
    std::shared_ptr<DataAsset> asset = Create(json, context);
    // The copy keeps the enclosing file for error messages and changes only the component.
    Fields::Context inner = context;
    inner.component = json["type"].get<std::string>();
    LoadFields(*asset, json, inner);
    return asset;
}

// Drops only the cache's references: current holders keep their objects, and a later Load creates
// a separate one.
void Assets::ClearCache() {
    Cache().byPath.clear();
}

}  // namespace engine
