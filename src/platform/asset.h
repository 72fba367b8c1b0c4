#pragma once
// Data assets: authored values that live for the whole process (variables, tuning, level lists,
// ball parameters...). Each file is loaded once per path and shared: every component that refers
// to it sees the same object. Run-time changes stay in memory; nothing is written back.
//
// File format: {"type": "IntVariable", "value": 3}, the remaining keys being the asset's
// described fields.
#include <memory>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"

namespace engine {

class DataAsset : public Object {
public:
    ~DataAsset() override = default;
    virtual void Describe(Fields&) {}
    // Called once after the fields were loaded.
    virtual void OnLoaded() {}

    // The file name without its folder and extension ("TargetValue"), or what was set.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The path it was loaded from, relative to the assets root; empty for assets made in code.
    const std::string& path() const { return path_; }

private:
    friend class Assets;
    std::string name_;
    std::string path_;
};

class Assets {
public:
    // The folder that asset paths are relative to.
    static void SetRoot(std::string root);
    static const std::string& Root();

    // The asset at `path` (relative to the root), loaded on first use. Throws AssetError with
    // the file, the field and what is wrong.
    static std::shared_ptr<DataAsset> Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto asset = std::dynamic_pointer_cast<T>(Load(path));
        if (!asset) throw AssetError(path + ": the asset is not of the expected type");
        return asset;
    }
    // An asset written inline in another file: {"type": ..., fields...}. Not cached.
    static std::shared_ptr<DataAsset> FromJson(const nlohmann::json& json, const Fields::Context& context);

    // Forgets every cached asset (the next Load reads the file again).
    static void ClearCache();
};

// `relative` below `root`; throws AssetError when it is empty, absolute, climbs out with "..", or
// leads out through a symbolic link (the root itself may be a link).
std::string ResolveBelow(const std::string& root, const std::string& relative);

// Reads and parses a JSON file; throws AssetError naming the file and the position of a syntax error.
nlohmann::json ReadJsonFile(const std::string& path);

}  // namespace engine
