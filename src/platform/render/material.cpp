/*
 * Keeps a material's properties in three maps keyed by name. The setters share Assign, the getters
 * fall back to a default for an unset name, and Describe passes the shader and maps to Fields
 * under their asset keys.
 */
#include "platform/render/material.h"

namespace engine {
namespace {

template <class Map, class Value>
void Assign(Map& map, std::string_view name, Value&& value) {
    // A std::string key is built only for a new name; an existing entry is overwritten in place,
    // so a reference from GetText stays valid and shows the new text.
    if (auto it = map.find(name); it != map.end())
        it->second = std::forward<Value>(value);
    else
        map.emplace(std::string(name), std::forward<Value>(value));
}

}  // namespace

Material::Material(const Material& other)
    : DataAsset(),
      shader(other.shader),
      colors_(other.colors_),
      floats_(other.floats_),
      texts_(other.texts_) {
    SetName(other.name());
}

Material& Material::operator=(const Material& other) {
    shader = other.shader;
    colors_ = other.colors_;
    floats_ = other.floats_;
    texts_ = other.texts_;
    SetName(other.name());
    return *this;
}

void Material::Describe(Fields& f) {
    f("shader", shader)("colors", colors_)("floats", floats_)("texts", texts_);
}

ColorRGBA Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? ColorRGBA{} : it->second;
}

void Material::SetColor(std::string_view name, const ColorRGBA& color) {
    Assign(colors_, name, color);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    Assign(floats_, name, value);
}

const std::string& Material::GetText(std::string_view name) const {
    // Static, so the returned reference outlives the call.
    static const std::string kEmpty;
    auto it = texts_.find(name);
    return it == texts_.end() ? kEmpty : it->second;
}

void Material::SetText(std::string_view name, std::string text) {
    Assign(texts_, name, std::move(text));
}

}  // namespace engine
