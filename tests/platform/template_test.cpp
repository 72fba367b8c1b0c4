/*
 * Tests that JSON files become object trees and that authored mistakes are refused with a message
 * saying where. The test components describe their fields to a visitor, the fixture registers them
 * under the names the JSON uses, and loading turns a file into a shared prototype, which is then
 * cloned into a scene. Registry, roots and caches are process-wide, so the fixture sets names and
 * roots again before each test. Later cases load whole scenes, at once or in steps, and check the
 * order of building, linking and creation hooks, and the limits on paths, links and size.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

struct TestTuning : DataAsset {
    float speed = 1;
    std::string label;
    void Describe(Fields& f) override { f("speed", speed)("label", label); }
};

struct TestMarker : Component {
    int id = 0;
    // Starts at -1 because a marker created at the origin records 0, so a hook that did not run
    // can be told from one that ran there.
    Vec3 positionAtCreate{-1};
    void Describe(Fields& f) override { f("id", id); }
    void OnCreate() override { positionAtCreate = transform().position(); }
};

// Looks in its creation hook for a marker anywhere in the scene.
struct TestLookout : Component {
    int foundId = -1;
    void OnCreate() override {
        // The search runs inside a hook, so it succeeds only if the marker's object is already in
        // the scene, and foundId is right only if the marker's fields were already read.
        if (auto* marker = gameObject().scene()->FindFirstActive<TestMarker>()) foundId = marker->id;
    }
};

// A plain struct, not a component, so its Describe overrides nothing. TestHolder passes it as one
// field, and errors inside it carry a dotted path such as settings.count.
struct Settings {
    int count = 0;
    Ref<SceneObject> target;
    void Describe(Fields& f) { f("count", count)("target", target); }
};

struct TestHolder : Component {
    std::shared_ptr<TestTuning> tuning;
    Ref<SceneObject> self;
    Ref<SceneObject> visual;
    Ref<TestMarker> marker;
    std::vector<Ref<TestMarker>> markers;
    Settings settings;
    Axis axis = Axis::X;
    ColorRGBA tint;
    Curve curve;
    void Describe(Fields& f) override {
        f("tuning", tuning)("self", self)("visual", visual)("marker", marker)("markers", markers);
        f("settings", settings)("axis", axis)("tint", tint)("curve", curve);
    }
};

const std::string kData = std::string(MERGESHOT_TEST_DATA_DIR) + "/platform";

class TemplateTest : public ::testing::Test {
protected:
    // The names given here are the ones the JSON writes after "type". Some tests point the roots
    // at scratch directories, and setting both again here keeps that from leaking into the next
    // test.
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::Instance();
        r.RegisterAsset<TestTuning>("TestTuning");
        r.RegisterComponent<TestMarker>("TestMarker");
        r.RegisterComponent<TestHolder>("TestHolder");
        r.RegisterComponent<TestLookout>("TestLookout");
        Assets::SetRoot(kData + "/assets");
        Resources::SetRoot(kData + "/resources/levels");
    }

    // Writes `json` to a scratch file and returns its path.
    std::string Scratch(const std::string& name, const std::string& json) {
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before a loader can open the path.
        std::ofstream(scratch_ / name) << json;
        return (scratch_ / name).string();
    }

    test_support::TempDir scratch_{"template-test"};
    Scene scene;
};

}  // namespace

TEST_F(TemplateTest, LoadsEveryKindOfFieldAndResolvesPathsInsideTheTree) {
    auto t = Template::Load("templates/ball.json");
    const SceneObject& root = t->prototype();
    auto* holder = root.GetComponent<TestHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(root.layer(), 8);
    EXPECT_FLOAT_EQ(holder->tuning->speed, 2.5f);
    EXPECT_EQ(holder->tuning->name(), "speed");
    EXPECT_EQ(holder->self.get(), &root);
    EXPECT_EQ(holder->visual->name(), "Visual");
    EXPECT_EQ(holder->marker->id, 2);
    ASSERT_EQ(holder->markers.size(), 2u);
    EXPECT_EQ(holder->markers[0]->id, 1);
    EXPECT_EQ(holder->settings.count, 3);
    EXPECT_EQ(holder->settings.target.get(), holder->visual.get());
    EXPECT_EQ(holder->axis, Axis::Z);
    EXPECT_NEAR(holder->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(holder->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(holder->curve.Evaluate(0.5f), 1.0f);  // linear keys make a straight line
    EXPECT_EQ(holder->curve.length(), 3u);
    EXPECT_FALSE(root.transform().Find("Visual/Tip")->gameObject().activeSelf());
}

TEST_F(TemplateTest, DataAssetsAndTemplatesAreLoadedOncePerPathAndShared) {
    // Two spellings of one file must meet in one cache entry. The pointers are compared, so a
    // second load with equal contents would fail.
    EXPECT_EQ(Assets::Load("tuning/speed.json"), Assets::Load("tuning/./speed.json"));
    EXPECT_EQ(Template::Load("templates/ball.json"), Template::Load("templates/ball.json"));
    auto t = Template::Load("templates/ball.json");
    EXPECT_EQ(t->prototype().GetComponent<TestHolder>()->tuning,
              Assets::Load<TestTuning>("tuning/speed.json"));
}

TEST_F(TemplateTest, InstantiateClonesTheTreeAndPointsInternalReferencesIntoTheCopy) {
    auto t = Template::Load("templates/ball.json");
    // No scene is passed, yet the copies land in the fixture's scene, as the search at the end of
    // this test shows. With two copies, a link crossing from one into the other would show up.
    SceneObject* a = Instantiate(*t);
    SceneObject* b = Instantiate(*t);
    ASSERT_TRUE(a && b);
    auto* ha = a->GetComponent<TestHolder>();
    auto* hb = b->GetComponent<TestHolder>();
    EXPECT_EQ(ha->self.get(), a);
    EXPECT_EQ(ha->visual.get(), &a->transform().Find("Visual")->gameObject());
    EXPECT_EQ(ha->marker.get(), a->transform().Find("Visual/Tip")->gameObject().GetComponent<TestMarker>());
    EXPECT_EQ(ha->markers[1].get(), ha->marker.get());
    EXPECT_EQ(ha->settings.target.get(), ha->visual.get());
    EXPECT_NE(ha->visual.get(), hb->visual.get());
    EXPECT_EQ(ha->tuning, hb->tuning);  // assets are shared, not copied
    EXPECT_EQ(ha->curve, t->prototype().GetComponent<TestHolder>()->curve);
    // The prototype is untouched and outside the scene.
    EXPECT_EQ(t->prototype().GetComponent<TestHolder>()->self.get(), &t->prototype());
    EXPECT_EQ(t->prototype().scene(), nullptr);
    EXPECT_EQ(scene.FindFirstActive<TestHolder>(), ha);
}

TEST_F(TemplateTest, InstantiateUnderAParentPlacesTheCopyInWorldSpaceBeforeItsHooksRun) {
    auto t = Template::Load("templates/ball.json");
    SceneObject& parent = scene.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalRotation(AngleAxis(90, {0, 1, 0}));
    // The position is in world space and has to be converted for the parent: (1, 2, 3) less (10,
    // 0, 0) is (-9, 2, 3), and undoing the quarter turn about Y gives a local (-3, 2, -9). Taken
    // as local values, the arguments would put the copy at (13, 2, -1).
    SceneObject* copy = Instantiate(*t, Vec3(1, 2, 3), kIdentity, &parent.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &parent);
    Vec3 p = copy->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    Quat r = copy->transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(r, kIdentity)), 1, 1e-5);
    auto* visualMarker = copy->transform().Find("Visual")->gameObject().GetComponent<TestMarker>();
    // The hook recorded 2.5, half a unit above the copy's own height of 2. A hook run before
    // placement would have recorded a height without that 2 in it.
    EXPECT_NEAR(visualMarker->positionAtCreate.y, 2.5f, 1e-5);
}

TEST_F(TemplateTest, AnUnregisteredComponentTypeCannotBeClonedAndSaysWhich) {
    struct Unregistered : Component {};
    auto tree = SceneObject::Create("Odd");
    tree->AddComponent<Unregistered>();
    EXPECT_THROW(CloneTree(*tree), AssetError);
}

// One bad file and what its error has to say. The member what names both the scratch file and the
// test case, so it has to be unique and made of letters, digits and underscores.
struct BadData {
    const char* what;
    // A std::string, not a C string, since one case has a NUL in the middle and the bytes after it
    // must reach the file.
    std::string json;
    std::vector<std::string> mustMention;
};

// A tree whose children are nested `depth` deep.
std::string Nested(int depth) {
    // The argument counts the wrappers, so the tree has depth + 1 objects: Nested(30) makes 31.
    std::string json;
    for (int i = 0; i < depth; ++i) json += R"({"name": "N", "children": [)";
    json += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json;
}

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(TemplateErrorTest, BadAuthoredDataFailsWithFileObjectAndField) {
    const BadData& bad = GetParam();
    std::string file = Scratch(std::string(bad.what) + ".json", bad.json);
    try {
        Template::LoadFile(file, bad.what);
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(file), std::string::npos) << message;
        for (const std::string& part : bad.mustMention)
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// deep_list_within_bounds opens 54 levels (the root, components, the component, markers and 50
// more), below 64, so it must get as far as reading the field. 1e999 is too big for a double and
// fails in the parser, while 1e39 fits a double but not a float, and 1e300 a double but not an
// int, so those two fail at the field. In bytes_after_nul the first object fills offsets 0 to 12,
// which puts the NUL at 13. In list_element the dot names the root, which has no TestMarker.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        BadData{"malformed", R"({"name": "A", )", {"not valid JSON", "line 1"}},
        BadData{"unknown_type", R"({"name": "A", "components": [{"type": "Nope"}]})", {"object 'A'", "Nope"}},
        BadData{
            "wrong_field_type",
            R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestMarker", "id": "x"}]}]})",
            {"object 'A/B'", "TestMarker", "field 'id'", "whole number"}},
        BadData{"unknown_field",
                R"({"name": "A", "components": [{"type": "TestMarker", "idd": 1}]})",
                {"unknown field 'idd'"}},
        BadData{"missing_asset",
                R"({"name": "A", "components": [{"type": "TestHolder", "tuning": "tuning/none.json"}]})",
                {"field 'tuning'", "none.json"}},
        BadData{"wrong_asset_type",
                R"({"name": "A", "components": [{"type": "TestHolder", "tuning": "templates/ball.json"}]})",
                {"field 'tuning'", "ball.json"}},
        BadData{"missing_object",
                R"({"name": "A", "components": [{"type": "TestHolder", "visual": "Nowhere"}]})",
                {"field 'visual'", "Nowhere"}},
        BadData{"nested_field",
                R"({"name": "A", "components": [{"type": "TestHolder", "settings": {"count": 1.5}}]})",
                {"field 'settings.count'"}},
        BadData{"list_element",
                R"({"name": "A", "components": [{"type": "TestHolder", "markers": [".", 3]}]})",
                {"field 'markers[0]'"}},
        BadData{"enum_name",
                R"({"name": "A", "components": [{"type": "TestHolder", "axis": "W"}]})",
                {"field 'axis'", "X, Y, Z"}},
        BadData{"escaping_asset",
                R"({"name": "A", "components": [{"type": "TestHolder", "tuning": "../../etc/passwd"}]})",
                {"must stay inside"}},
        BadData{"deep_list",
                R"({"name": "A", "components": [{"type": "TestHolder", "markers": )" +
                    std::string(200000, '[') + std::string(200000, ']') + "}]}",
                {"nested deeper than 64"}},
        BadData{"deep_list_within_bounds",
                R"({"name": "A", "components": [{"type": "TestHolder", "markers": [)" + std::string(50, '[') +
                    std::string(50, ']') + "]}]}",
                {"field 'markers[0]'", "expected a reference"}},
        BadData{"deep_children", Nested(30), {"'children' nested deeper than 24"}},
        BadData{"beyond_double",
                R"({"name": "A", "components": [{"type": "TestMarker", "id": 1e999}]})",
                {"not valid JSON", "number overflow"}},
        BadData{"beyond_float",
                R"({"name": "A", "components": [{"type": "TestHolder", "tint": [1e39, 0, 0]}]})",
                {"field 'tint'", "too large"}},
        BadData{"beyond_int",
                R"({"name": "A", "components": [{"type": "TestMarker", "id": 1e300}]})",
                {"field 'id'", "out of range"}},
        BadData{"bytes_after_nul",
                std::string(R"({"name": "A"})") + '\0' + R"(, "components": 1})",
                {"NUL byte at offset 13"}}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(TemplateTest, ASceneWithAnErrorAddsNothing) {
    // Good is valid and Bad's reference starts from it, so the error comes when there is already
    // something built that could be left behind in the scene.
    std::string file = Scratch("scene.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "TestMarker"}]},
        {"name": "Bad", "components": [{"type": "TestHolder", "visual": "Good/Missing"}]}]})");
    EXPECT_THROW(LoadScene(scene, file), AssetError);
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_EQ(scene.ComponentCount(), 0u);
    // Loaded a step at a time, the error comes from the step that meets it, and the steps before
    // it left nothing in the scene either.
    SceneLoader loader(scene, file);
    EXPECT_FALSE(loader.Continue({})) << "a step reads the file, the next builds a root";
    // Continue returns true when nothing is left to do. The loop should end by the throw; if
    // loading finished instead, the check would fail.
    EXPECT_THROW(for (bool done = false; !done;) done = loader.Continue({}), AssetError);
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_EQ(scene.ComponentCount(), 0u);
}

TEST_F(TemplateTest, SceneReferencesStartWithARootName) {
    // Managers is written before Board yet refers into it, so references can be resolved only
    // after the roots are built. The part before the first slash picks a root, and the part after
    // the colon picks a component type on the object found.
    std::string file = Scratch("scene.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "TestHolder", "visual": "Board/Visual", "marker": "Board/Visual:TestMarker"}]},
        {"name": "Board", "children": [{"name": "Visual", "components": [{"type": "TestMarker", "id": 5}]}]}]})");
    LoadScene(scene, file);
    ASSERT_EQ(scene.roots().size(), 2u);
    auto* holder = scene.FindFirstActive<TestHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->marker->id, 5);
    EXPECT_EQ(holder->visual->scene(), &scene);
}

TEST_F(TemplateTest, ASceneIsAllInPlaceBeforeItsFirstCreationHook) {
    std::string file = Scratch("scene.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "TestLookout"}]},
        {"name": "Late", "components": [{"type": "TestMarker", "id": 3}]}]})");
    LoadScene(scene, file);
    EXPECT_EQ(scene.FindObject("Early")->GetComponent<TestLookout>()->foundId, 3)
        << "a hook finds an object written after its own";
    EXPECT_EQ(scene.FindObject("Late")->GetComponent<TestMarker>()->positionAtCreate, Vec3(0));

    // And so it is when the scene is loaded a step at a time, the hooks a root at a time.
    Scene sliced;
    SceneLoader loader(sliced, file);
    // Starts at 1 to count the last call, which returns true and so ends the loop without reaching
    // the increment.
    int steps = 1;
    while (!loader.Continue({})) ++steps;
    EXPECT_GE(steps, 6) << "the file, two roots, their fields, placing them and two roots' hooks";
    EXPECT_EQ(sliced.FindObject("Early")->GetComponent<TestLookout>()->foundId, 3);
}

TEST_F(TemplateTest, ASceneNodeCanStandForATemplateCopyWithItsOwnPlacement) {
    // A node with a template key takes its contents from that file, while the name and position
    // beside it are its own. Watcher's path starts with Player, the name given here, so that name
    // must be in place before references are resolved.
    std::string file = Scratch("scene.json", R"({"objects": [
        {"template": "templates/ball.json", "name": "Player", "position": [0, 1, 0]},
        {"name": "Watcher", "components": [{"type": "TestHolder", "marker": "Player/Visual/Tip:TestMarker"}]}]})");
    LoadScene(scene, file);
    SceneObject* player = scene.FindObject("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->layer(), 8);  // kept from the template
    EXPECT_FLOAT_EQ(player->transform().position().y, 1.0f);
    auto* holder = player->GetComponent<TestHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->self.get(), player);  // the copy's own references point into the copy
    EXPECT_EQ(scene.FindObject("Watcher")->GetComponent<TestHolder>()->marker.get(), holder->marker.get());

    // The components list is empty and still refused: the key itself may not stand beside
    // template.
    std::string bad =
        Scratch("bad.json", R"({"objects": [{"template": "templates/ball.json", "components": []}]})");
    EXPECT_THROW(LoadScene(scene, bad), AssetError);
}

TEST_F(TemplateTest, ResourcesLoadByPathWithoutExtensionAndRefuseToLeaveTheirRoot) {
    // Resources::Load answers a failure with null and a log line, where Assets::Load throws, so
    // the log is captured to see the reason.
    Log::Capture log;
    auto one = Resources::Load("one");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->prototype().GetComponent<TestMarker>()->id, 7);
    EXPECT_EQ(Resources::Load("one"), one);

    struct Refused {
        std::string path;
        std::string reason;
    };
    for (const Refused& r : {Refused{"missing", "no template"}, Refused{"../secret", "must stay inside"},
                             Refused{kData + "/resources/secret", "must stay inside"}}) {
        log.Clear();
        EXPECT_FALSE(Resources::Load(r.path)) << r.path;
        ASSERT_EQ(log.lines().size(), 1u) << r.path;
        EXPECT_NE(log.lines()[0].text.find(r.reason), std::string::npos) << log.lines()[0].text;
    }
}

// Links are resolved before a file is read: a link inside a root that leads out of it is refused
// like a path with "..", and what is not a regular file is never read (a FIFO would block).
TEST_F(TemplateTest, LinksOutOfTheirRootAndSpecialFilesAreRefused) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(Scratch("outside.json", R"({"type": "TestTuning", "speed": 9})")).parent_path();
    fs::path root = dir / "root";
    fs::create_directories(root);
    std::ofstream(root / "inside.json") << R"({"type": "TestTuning", "speed": 2})";
    fs::create_symlink(dir / "outside.json", root / "link.json");
    fs::create_symlink(root / "inside.json", root / "alias.json");
    fs::create_symlink(root, dir / "root-link");
    // Nothing writes to this FIFO, so an ordinary open for reading would wait for ever; the loader
    // has to look at the file's type first.
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);

    Assets::SetRoot(root.string());
    EXPECT_EQ(Assets::Load<TestTuning>("alias.json")->speed, 2) << "a link that stays inside is fine";
    try {
        Assets::Load("link.json");
        ADD_FAILURE() << "a link out of the root was followed";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("leads outside"), std::string::npos) << e.what();
    }
    try {
        Assets::Load("fifo.json");
        ADD_FAILURE() << "a FIFO was read";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("a FIFO, not a regular file"), std::string::npos) << e.what();
    }
    // Empties what was read through the real path, so the next load has to go through the linked
    // root.
    Assets::ClearCache();
    Assets::SetRoot((dir / "root-link").string());
    EXPECT_EQ(Assets::Load<TestTuning>("inside.json")->speed, 2) << "the root itself may be a link";

    Log::Capture log;
    Resources::SetRoot(root.string());
    EXPECT_FALSE(Resources::Load("link"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("leads outside"), std::string::npos) << log.lines()[0].text;
    fs::remove_all(dir);
}

TEST_F(TemplateTest, UnloadUnusedAssetsDropsOnlyTemplatesNobodyHolds) {
    auto held = Resources::Load("one");
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load("one"), held);
    // A weak pointer watches the template without owning it. The strong one has to be let go
    // before the second unload, or the template would still count as used.
    std::weak_ptr<Template> weak = held;
    held.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(weak.expired());
}

// Eight small files, each holding eight copies of the next, ask for 8^7 objects; the load is
// refused when the tree outgrows its bound, naming the templates it went through.
TEST_F(TemplateTest, TemplateCopiesThatMultiplyPastTheBoundAreRefused) {
    std::string top;
    // Written from the leaves up, so that after the last pass top is the path of fan0.json. Level
    // 7 gets no children because the inner loop's condition is false from the start.
    for (int level = 7; level >= 0; --level) {
        std::string children;
        for (int i = 0; level < 7 && i < 8; ++i)
            children += std::string(i ? ", " : "") + R"({"template": "fan)" + std::to_string(level + 1) +
                        R"(.json"})";
        top = Scratch(
            "fan" + std::to_string(level) + ".json",
            R"({"name": "Fan", "components": [{"type": "TestMarker"}], "children": [)" + children + "]}");
    }
    Assets::SetRoot(std::filesystem::path(top).parent_path().string());
    std::string sceneFile = Scratch("fan_scene.json", R"({"objects": [{"template": "fan0.json"}]})");
    try {
        LoadScene(scene, sceneFile);
        FAIL() << "the scene loaded";
    } catch (const AssetError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("past 65536 objects"), std::string::npos) << message;
        // A full fan2 tree has 1 + 8 + 64 + 512 + 4096 + 32768 = 37449 objects, which fits, but
        // two of them under one fan1 make 74898, past 65536. That agrees with a chain ending at
        // fan2, and the closing parenthesis in the expected text checks that it goes no deeper.
        EXPECT_NE(message.find("fan_scene.json > fan0.json > fan1.json > fan2.json)"), std::string::npos)
            << message;
    }
    EXPECT_TRUE(scene.roots().empty());

    // Within the bound, the copies are all built: 1 + 8 + 64 + 512 + 4096 objects.
    Template::ClearCache();
    auto within = Template::Load("fan3.json");
    EXPECT_EQ(within->objectCount(), 4681u);
    // Equal to the object count because each Fan carries one marker.
    EXPECT_EQ(within->componentCount(), 4681u);
}
