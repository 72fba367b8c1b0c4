/*
 * Keeps two maps in step: one from a name to its factories, one from a C++ type back to its name.
 * Add fills both, and the other methods only read them. Creation by name goes through Find and
 * then the stored factory, while CreateLike first turns an object's type into a name and then
 * takes the same path.
 */
#include "platform/type_registry.h"

#include <algorithm>
#include <cassert>

#include "platform/asset.h"
#include "platform/component.h"

namespace engine {

// Built on the first call, so code that registers types during static initialisation still finds a
// constructed registry.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Registering a name again replaces both of its factories, so one name can't hold a component and
// an asset at once.
void TypeRegistry::Add(std::string name, std::type_index type,
                       std::function<std::unique_ptr<Component>()> component,
                       std::function<std::shared_ptr<DataAsset>()> asset) {
    // Copied, not moved, because the name is still needed as the key and in the entry below.
    nameByType_[type] = name;
    Entry& e = byName_[name];
    e.name = name;
    e.component = std::move(component);
    e.asset = std::move(asset);
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
    // The map is keyed by std::string with the default hash, so a string_view must be converted
    // before the lookup.
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
    const Entry* e = Find(name);
    // A name registered only as an asset has an empty component factory and yields null, just like
    // an unknown name.
    return e && e->component ? e->component() : nullptr;
}

std::shared_ptr<DataAsset> TypeRegistry::CreateAsset(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->asset ? e->asset() : nullptr;
}

std::unique_ptr<Component> TypeRegistry::CreateLike(const Component& prototype) const {
    // typeid of a reference to a polymorphic object gives its dynamic type. Only the type is used:
    // no field values are copied from the prototype.
    auto it = nameByType_.find(typeid(prototype));
    return it == nameByType_.end() ? nullptr : CreateComponent(it->second);
}

bool TypeRegistry::IsComponent(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->component;
}

bool TypeRegistry::IsAsset(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->asset;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : byName_)
        if (entry.component) names.push_back(name);
    // Hash map iteration order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TypeRegistry::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : byName_)
        if (entry.asset) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string TypeRegistry::NameOf(const Component& component) const {
    auto it = nameByType_.find(typeid(component));
    return it == nameByType_.end() ? typeid(component).name() : it->second;
}

std::string TypeRegistry::NameOf(const DataAsset& asset) const {
    auto it = nameByType_.find(typeid(asset));
    return it == nameByType_.end() ? typeid(asset).name() : it->second;
}

}  // namespace engine
