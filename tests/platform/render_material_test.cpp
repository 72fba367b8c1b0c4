/*
 * Checks how materials store and load their properties, and how a MeshRenderer shares or copies
 * them. The fixture registers the render types and points the asset root at a temporary directory,
 * which must happen before a test writes a JSON file and loads it through Assets. The renderer
 * tests follow one rule: sharedMaterial() is common to its users, while material() gives the
 * renderer a copy of its own, which is then what it draws with.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/scene.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

const ColorRGBA kRed{1, 0, 0, 1};
const ColorRGBA kBlue{0, 0, 1, 1};

class MaterialTest : public ::testing::Test {
protected:
    // Both calls change process-wide state. Tests run in one process repeat the registration, so
    // it has to tolerate that.
    void SetUp() override {
        RegisterRenderTypes(TypeRegistry::Instance());
        Assets::SetRoot(dir_.string());
    }

    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    void Write(const std::string& name, const std::string& json) { std::ofstream(dir_ / name) << json; }

    test_support::TempDir dir_{"material-test"};
    Scene scene;
};

TEST_F(MaterialTest, OwnMaterialIsAPrivateCopyThatNeverTouchesTheSharedOne) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_BaseColor", kRed);
    auto& a = scene.CreateObject("A").AddComponent<MeshRenderer>();
    auto& b = scene.CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    EXPECT_FALSE(a.hasOwnMaterial());
    // Calling material() is what makes the copy, even if nothing is changed afterwards; code that
    // just wants to read should use sharedMaterial() or renderedMaterial().
    std::shared_ptr<Material> own = a.material();
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own) << "the copy is made once";
    EXPECT_EQ(own->GetColor("_BaseColor"), kRed);

    own->SetColor("_BaseColor", ColorRGBA::White());
    EXPECT_EQ(shared->GetColor("_BaseColor"), kRed);
    // This gives b its own copy too, yet its sharedMaterial() must still be the common one.
    EXPECT_EQ(b.material()->GetColor("_BaseColor"), kRed);
    EXPECT_EQ(a.renderedMaterial(), own);
    EXPECT_EQ(b.sharedMaterial(), shared);

    // New value materials replace the look: the copy of the old one must not hide them.
    auto next = std::make_shared<Material>();
    next->SetColor("_BaseColor", kBlue);
    // Assigning a shared material drops the renderer's copy, so the next material() call copies
    // the new one and yields blue rather than the old white.
    a.SetSharedMaterial(next);
    EXPECT_FALSE(a.hasOwnMaterial());
    EXPECT_EQ(a.renderedMaterial(), next);
    EXPECT_EQ(a.material()->GetColor("_BaseColor"), kBlue);
    EXPECT_EQ(next->GetColor("_BaseColor"), kBlue);
}

TEST_F(MaterialTest, UnsetPropertiesReadAsDefaults) {
    Material m;
    EXPECT_FALSE(m.HasColor("_BaseColor"));
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(m.GetColor("_BaseColor"), (ColorRGBA{0, 0, 0, 1}));
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(m.GetText("_Label"), "");
    auto& r = scene.CreateObject("NoMaterial").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.renderedMaterial(), nullptr);
    r.material()->SetColor("_BaseColor", kRed);  // a renderer without a material still gets one to change
    EXPECT_EQ(r.renderedMaterial()->GetColor("_BaseColor"), kRed);
}

// The name comes from the file name without its extension. A colour may be a hex string, where a
// missing alpha reads as 1 and the green 0x88 becomes 136 / 255 = 0.533, or an array of four
// numbers taken as they are.
TEST_F(MaterialTest, LoadsFromJsonAndCopiesEveryProperty) {
    Write("ball2.json", R"({"type": "Material", "shader": "Ball",
        "colors": {"_BaseColor": "#ff8800", "_SColor": [0.5, 0.2, 0, 0.75]},
        "floats": {"_Smoothness": 0.4}, "texts": {"_Label": "16"}})");
    auto m = Assets::Load<Material>("ball2.json");
    EXPECT_EQ(m->name(), "ball2");
    EXPECT_EQ(m->shader, Material::Shader::Ball);
    EXPECT_NEAR(m->GetColor("_BaseColor").g, 0x88 / 255.0f, 1e-6);
    EXPECT_EQ(m->GetColor("_BaseColor").a, 1.0f);
    EXPECT_EQ(m->GetColor("_SColor"), (ColorRGBA{0.5f, 0.2f, 0, 0.75f}));
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.4f);
    EXPECT_EQ(m->GetText("_Label"), "16");

    Material copy(*m);
    EXPECT_EQ(copy.name(), "ball2");
    EXPECT_EQ(copy.shader, Material::Shader::Ball);
    EXPECT_EQ(copy.colors(), m->colors());
    EXPECT_EQ(copy.floats(), m->floats());
    EXPECT_EQ(copy.texts(), m->texts());
    // The copy has its own property tables, so a change to it must leave the loaded asset alone.
    copy.SetText("_Label", "32");
    EXPECT_EQ(m->GetText("_Label"), "16");
}

TEST_F(MaterialTest, RendererReadsItsMeshByNameAndItsMaterialByPath) {
    Write("label.json", R"({"type": "Material", "texts": {"_Label": "2"}})");
    auto& r = scene.CreateObject("Label").AddComponent<MeshRenderer>();
    const auto json =
        nlohmann::json::parse(R"({"mesh": "Quad", "sharedMaterial": "label.json", "sortingOrder": 3})");
    Fields f = Fields::Loader(json, {"label.json", "Label", "MeshRenderer"}, nullptr);
    r.Describe(f);
    // Has to come after Describe, which is where the component names the keys it reads.
    f.RejectUnknownKeys();
    EXPECT_EQ(r.mesh, PrimitiveMesh::Quad);
    EXPECT_EQ(r.sortingOrder, 3);
    // Compares pointers: loading the same path again must give the very same object, not an equal
    // one.
    EXPECT_EQ(r.sharedMaterial(), Assets::Load<Material>("label.json"));
}

// A faulty file and the text its error message must contain. A nested value is named by its dotted
// path, a bad section by the section alone.
struct BadMaterial {
    const char* json;
    const char* field;
};

TEST_F(MaterialTest, BadPropertyValuesNameTheFileAndTheField) {
    const BadMaterial cases[] = {
        {R"({"type": "Material", "colors": {"_BaseColor": "#ff88"}})", "field 'colors._BaseColor'"},
        {R"({"type": "Material", "colors": {"_SColor": [1, 0]}})", "field 'colors._SColor'"},
        {R"({"type": "Material", "floats": {"_Glow": "bright"}})", "field 'floats._Glow'"},
        {R"({"type": "Material", "colors": ["#ffffff"]})", "field 'colors'"},
        // A misspelt shader would draw a ball's number as a dark quad.
        {R"({"type": "Material", "shader": "Lable"})", "field 'shader'"},
    };
    int i = 0;
    for (const BadMaterial& c : cases) {
        // A new name for each case, so that the message can be matched to the file at fault.
        const std::string name = "bad" + std::to_string(i++) + ".json";
        Write(name, c.json);
        try {
            Assets::Load(name);
            // Reached when no exception came. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
