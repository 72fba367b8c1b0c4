#pragma once
// Maps the type names written in JSON to factories, for components and data assets, and back
// from a live object's type to its name (for cloning and error messages).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class DataAsset;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers T under the name it carries, T::TypeName: a component or a data asset by what it
    // derives from. The name is the one saved files and levels write, so it never changes.
    template <class T>
    void Register() {
        if constexpr (std::is_base_of_v<Component, T>)
            RegisterComponent<T>(T::TypeName);
        else
            RegisterAsset<T>(T::TypeName);
    }
    template <class T>
    void RegisterComponent(std::string name) {
        Add(
            std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); }, nullptr);
    }
    template <class T>
    void RegisterAsset(std::string name) {
        Add(std::move(name), typeid(T), nullptr, [] { return std::shared_ptr<DataAsset>(new T()); });
    }

    // Empty when the name is unknown.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    std::shared_ptr<DataAsset> CreateAsset(std::string_view name) const;
    // A new component of the same registered type as `prototype`; empty if its type is unknown.
    std::unique_ptr<Component> CreateLike(const Component& prototype) const;

    bool IsComponent(std::string_view name) const;
    bool IsAsset(std::string_view name) const;
    // Every registered name of each kind, sorted.
    std::vector<std::string> ComponentNames() const;
    std::vector<std::string> AssetNames() const;
    // The registered name of an object's dynamic type, or its mangled C++ name if unregistered.
    std::string NameOf(const Component& component) const;
    std::string NameOf(const DataAsset& asset) const;

private:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> component;
        std::function<std::shared_ptr<DataAsset>()> asset;
    };
    void Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> component,
             std::function<std::shared_ptr<DataAsset>()> asset);
    const Entry* Find(std::string_view name) const;

    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> nameByType_;
};

// Registers the engine's own components and assets (colliders, rigid bodies, joints...).
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
