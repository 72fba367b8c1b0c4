#pragma once
// Material: the shader a renderer draws with and the named properties it feeds it ("_BaseColor",
// "_SColor", a label's "_Label" text...). Authored as a data asset:
//
//     {"type": "Material", "shader": "Ball",
//      "colors": {"_BaseColor": "#ff8800", "_SColor": [0.5, 0.2, 0, 1]},
//      "floats": {"_Smoothness": 0.4}, "texts": {"_Label": "16"}}
//
// "shader" is one of the names of Material::Shader; any other name is refused at load.
//
// A material is shared by every renderer that refers to it; a renderer that changes its look
// works on a copy of its own (MeshRenderer::material()).
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/asset.h"
#include "platform/math.h"

namespace engine {

class Material final : public DataAsset {
public:
    static constexpr const char* TypeName = "Material";
    Material() = default;
    // A copy carries the shader, every property and the name; it is a new asset of its own.
    Material(const Material& other);
    Material& operator=(const Material& other);

    void Describe(Fields& f) override;

    // How the renderer draws it: Lit in its colours with the toon shading; Ball likewise, glossy
    // unless it says its own "_Smoothness"; Label as a ball's number ("_Label" in "_BaseColor");
    // Floor as the ground's disc; Unlit in flat "_BaseColor".
    enum class Shader { Lit, Ball, Label, Floor, Unlit };
    Shader shader = Shader::Lit;

    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    // An unset colour reads as opaque black, as a shader's unassigned property does.
    ColorRGBA GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const ColorRGBA& color);

    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetFloat(std::string_view name, float value);

    const std::string& GetText(std::string_view name) const;  // empty when unset
    void SetText(std::string_view name, std::string text);

    // Every property, for the renderer that binds them.
    const std::map<std::string, ColorRGBA, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }

private:
    // Transparent comparators: the per-frame colour writes look names up without building strings.
    std::map<std::string, ColorRGBA, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> texts_;
};

template <>
struct EnumNames<Material::Shader> {
    static constexpr std::array names{"Lit", "Ball", "Label", "Floor", "Unlit"};
};

}  // namespace engine
