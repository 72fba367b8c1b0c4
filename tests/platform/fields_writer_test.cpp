// Writing described fields back to JSON: every kind of field a loader reads comes back with the
// same value, references keep pointing at the same objects, and what cannot be named is an error.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/bound_event.h"
#include "platform/fields.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_object.h"
#include "platform/template.h"
#include "platform/type_registry.h"

using namespace engine;
using nlohmann::json;

namespace {

// Serves in two roles below: loaded from a file, where it is written as its path, and made in
// code, where its fields are written in place.
struct WrittenTuning : DataAsset {
    float speed = 1;
    std::string label;
    void Describe(Fields& f) override { f("speed", speed)("label", label); }
};

// No names are given for these values here, in contrast to Axis, whose value is expected as "Z".
// The test checks only that the value survives, not how it is written.
enum class Plain { A, B, C };

// A plain struct, not a component, nested as a field. Its own Describe is enough for it to be
// written and loaded, and the reference inside shows that paths also work below the top level.
struct Inner {
    int count = 0;
    Ref<SceneObject> target;
    void Describe(Fields& f) { f("count", count)("target", target); }
};

// Two of these sit on the same root, one to write from and one to load into. A new kind of field
// needs a member here, an entry in Describe, and both a value and a check in the test below;
// without the last two it would pass unnoticed.
struct EveryKind : Component {
    bool flag = false;
    int whole = 0;
    unsigned char small = 0;
    float number = 0;
    std::string text;
    Axis named = Axis::X;
    Plain plain = Plain::A;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Vec2i cell{0};
    Quat rotation = kIdentity;
    ColorRGBA tint;
    Curve curve;
    std::map<std::string, float> byName;
    std::vector<int> list;
    std::array<Vec3, 2> pair{};
    Inner inner;
    Ref<SceneObject> object;
    Ref<MeshRenderer> renderer;
    std::shared_ptr<WrittenTuning> shared;
    std::shared_ptr<WrittenTuning> inPlace;
    std::shared_ptr<Template> original;
    BoundEvent<> onThing;

    // Runs in both directions: with a writer the members are read, with a loader they are
    // assigned. The names become the JSON keys that the test looks up.
    void Describe(Fields& f) override {
        f("flag", flag)("whole", whole)("small", small)("number", number)("text", text)("named", named);
        f("plain", plain)("v2", v2)("v3", v3)("v4", v4)("cell", cell)("rotation", rotation)("tint", tint);
        f("curve", curve)("byName", byName)("list", list)("pair", pair)("inner", inner)("object", object);
        f("renderer", renderer)("shared", shared)("inPlace", inPlace)("original", original)("onThing",
                                                                                            onThing);
    }
};

class FieldsWriterTest : public ::testing::Test {
protected:
    // Builds the tree Root / Visual / Lamp, with the renderer on the lamp and both EveryKind
    // components on the root. The registry is a singleton while the fixture is made anew for each
    // test, so tests sharing a process register the same names again.
    FieldsWriterTest() {
        TypeRegistry& r = TypeRegistry::Instance();
        RegisterEngineTypes(r);
        r.RegisterAsset<WrittenTuning>("WrittenTuning");
        r.RegisterComponent<EveryKind>("EveryKind");
        Assets::SetRoot(std::string(MERGESHOT_TEST_DATA_DIR) + "/platform/assets");

        root = SceneObject::Create("Root");
        SceneObject& visual = root->AddChild(SceneObject::Create("Visual"));
        lamp = &visual.AddChild(SceneObject::Create("Lamp"));
        lamp->AddComponent<MeshRenderer>();
        source = &root->AddComponent<EveryKind>();
        copy = &root->AddComponent<EveryKind>();
    }

    // The writer gets the paths as well, since a reference to an object or component can only be
    // written as a path inside a known tree.
    json Write(EveryKind& from) {
        json out;
        Fields writer = Fields::Writer(out, &paths);
        from.Describe(writer);
        return out;
    }
    // Unknown keys are rejected after Describe, because only then is it settled which keys were
    // asked for. A key that the writer makes up and the loader never reads therefore fails the
    // test.
    void Load(const json& in, EveryKind& into) {
        Fields loader = Fields::Loader(in, {"written", "", ""}, &paths);
        into.Describe(loader);
        loader.RejectUnknownKeys();
    }

    std::unique_ptr<SceneObject> root;
    SceneObject* lamp = nullptr;
    EveryKind* source = nullptr;
    EveryKind* copy = nullptr;
    // Holds a single null root until a test assigns the real one, as the tree is only built in the
    // constructor's body. Both tests that write do this first.
    TreePaths paths{{nullptr}, true};
};

TEST_F(FieldsWriterTest, EveryKindOfFieldComesBackWithItsValue) {
    // With true, paths are relative to the root: the root itself is "." and the lamp is
    // "Visual/Lamp".
    paths = TreePaths({root.get()}, true);
    EveryKind& s = *source;
    s.flag = true;
    s.whole = -7;
    // Beyond the 127 of a signed char and stored in a character type, so it must be written as the
    // number 200, neither wrapped to -56 nor turned into text.
    s.small = 200;
    // 0.15 has no exact binary form, and the result is compared with ==, so the text in between
    // must keep full float precision.
    s.number = 0.15f;
    s.text = "fifteen";
    s.named = Axis::Z;
    s.plain = Plain::C;
    s.v2 = {1.5f, -2};
    s.v3 = {0.1f, 0.2f, 0.3f};
    s.v4 = {1, 2, 3, 4};
    s.cell = {4, -2};
    s.rotation = EulerDegrees({10, -90, 30});
    s.tint = {1, 0.5f, 0.25f, 0.75f};
    Keyframe linear{0, 0, 0, 0, TangentMode::Linear}, given{1, 2, 0.5f, -3, TangentMode::Explicit};
    // One key with linear tangents, one with explicit ones, and one that leaves everything after
    // its first two values at the defaults.
    s.curve = Curve({linear, given, Keyframe{2, 5}});
    s.byName = {{"low", 0.1f}, {"high", 9}};
    s.list = {3, 1, 2};
    s.pair = {Vec3(1, 0, 0), Vec3(0, 0, 1)};
    s.inner = {5, lamp};
    s.object = &root->transform().Find("Visual")->gameObject();
    s.renderer = lamp->GetComponent<MeshRenderer>();
    s.shared = Assets::Load<WrittenTuning>("tuning/written.json");
    // Made in code, so there is no file path to write. It comes back as a different object with
    // the same speed, whereas the asset loaded above comes back as the very same one.
    s.inPlace = std::make_shared<WrittenTuning>();
    s.inPlace->speed = 4;
    s.original = Template::Load("templates/plain.json");
    json wiring = json::parse(R"([{"target": "Visual/Lamp", "method": "SetActive", "argument": false},
                                   {"target": ".", "method": "SetActive", "argument": true}])");
    const json authored = {{"onThing", wiring}};
    // The event is wired by loading it from JSON, as authored data would be, so the written form
    // can be compared with this input exactly.
    Fields wire = Fields::Loader(authored, {"wiring", "", ""}, &paths);
    wire("onThing", s.onThing);

    const json written = Write(s);
    // The copy lives in the same tree and loads with the same paths, which is why references can
    // be compared by address.
    Load(written, *copy);
    const EveryKind& c = *copy;
    EXPECT_EQ(c.flag, s.flag);
    EXPECT_EQ(c.whole, s.whole);
    EXPECT_EQ(c.small, s.small);
    EXPECT_EQ(c.number, s.number);
    EXPECT_EQ(c.text, s.text);
    EXPECT_EQ(c.named, s.named);
    EXPECT_EQ(written["named"], "Z") << "named enums are written by name";
    EXPECT_EQ(c.plain, s.plain);
    EXPECT_EQ(c.v2, s.v2);
    EXPECT_EQ(c.v3, s.v3);
    EXPECT_EQ(c.v4, s.v4);
    EXPECT_EQ(c.cell, s.cell);
    // Compared by dot product to allow for rounding. A quaternion of opposite sign is the same
    // rotation but would give -1, so the sign has to come back too.
    EXPECT_NEAR(glm::dot(c.rotation, s.rotation), 1, 1e-6f);
    EXPECT_EQ(c.tint, s.tint);
    EXPECT_EQ(c.curve, s.curve);
    EXPECT_EQ(c.byName, s.byName);
    EXPECT_EQ(c.list, s.list);
    EXPECT_EQ(c.pair, s.pair);
    EXPECT_EQ(c.inner.count, 5);
    EXPECT_EQ(c.inner.target.get(), lamp);
    EXPECT_EQ(c.object.get(), s.object.get());
    EXPECT_EQ(written["renderer"], "Visual/Lamp:MeshRenderer");
    EXPECT_EQ(c.renderer.get(), s.renderer.get());
    EXPECT_EQ(written["shared"], "tuning/written.json");
    EXPECT_EQ(c.shared, s.shared) << "a shared asset stays one asset";
    ASSERT_NE(c.inPlace, nullptr);
    EXPECT_NE(c.inPlace, s.inPlace) << "an asset made in place is written in place";
    EXPECT_EQ(c.inPlace->speed, 4);
    EXPECT_EQ(c.original, s.original);
    EXPECT_EQ(written["onThing"], wiring);

    // Both flags start opposite to what the wiring sets, so each of the two calls has a visible
    // effect: the lamp goes from true to false and the root from false to true.
    lamp->SetActive(true);
    root->SetActive(false);
    c.onThing.Invoke();
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(FieldsWriterTest, WhatTheTreeCannotNameIsAnError) {
    paths = TreePaths({root.get()}, true);
    std::unique_ptr<SceneObject> stranger = SceneObject::Create("Stranger");
    // The stranger belongs to no tree that the paths know, so there is nothing to write for it.
    source->object = stranger.get();
    EXPECT_THROW(Write(*source), AssetError);

    // Two siblings of one name: a path finds only the first.
    source->object = &root->AddChild(SceneObject::Create("Visual"));
    // Caught by hand to compare the message, which must name the field and the object's full path.
    // FAIL() covers the case where nothing is thrown.
    try {
        Write(*source);
        FAIL() << "written";
    } catch (const AssetError& e) {
        EXPECT_STREQ(
            e.what(),
            "<data>: field 'object': no path inside the tree being written leads to \"Root/Visual\"");
    }

    // The bad reference is cleared first; otherwise it could cause the next throw in place of the
    // template made in code.
    source->object = nullptr;
    source->original = std::make_shared<Template>(SceneObject::Create("Made in code"));
    EXPECT_THROW(Write(*source), AssetError);
}

TEST_F(FieldsWriterTest, ASceneNamesItsRootsAndATemplateItsRootAsADot) {
    std::unique_ptr<SceneObject> other = SceneObject::Create("Other");
    const TreePaths scene({root.get(), other.get()}, false);
    const TreePaths tree({root.get()}, true);
    SceneObject& visual = root->transform().Find("Visual")->gameObject();
    EXPECT_EQ(scene.PathOf(*root), "Root");
    EXPECT_EQ(scene.PathOf(*lamp), "Root/Visual/Lamp");
    EXPECT_EQ(scene.PathOf(*other), "Other");
    EXPECT_EQ(tree.PathOf(*root), ".");
    EXPECT_EQ(tree.PathOf(*lamp), "Visual/Lamp");
    // An object outside the tree yields an empty path here, not an exception; the error in the
    // test above is raised by writing.
    EXPECT_EQ(tree.PathOf(*other), "");
    // Each path must lead back to the object it came from, in both forms. The other root is left
    // out, as the tree has no path for it.
    for (SceneObject* object : {root.get(), &visual, lamp}) {
        EXPECT_EQ(scene.FindObject(scene.PathOf(*object)), object);
        EXPECT_EQ(tree.FindObject(tree.PathOf(*object)), object);
    }
}

}  // namespace
