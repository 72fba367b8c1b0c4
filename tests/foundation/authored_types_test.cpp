/*
 * Loads JSON assets from a test data folder through the registered types and checks that they
 * arrive as typed objects. A plain load is compared with the value in its file, while references
 * inside holders, lists and templates are compared by pointer, because code that shares a variable
 * or an event depends on getting the very same object. Each test relies on the fixture constructor
 * having set the asset root and registered the types first.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/animation_curve_variable.h"
#include "foundation/game_events.h"
#include "foundation/numeric_variable_wrapper.h"
#include "foundation/register_foundation_types.h"
#include "foundation/scene_object_pools_manager.h"
#include "foundation/scriptable_list.h"
#include "foundation/shared_variables.h"
#include "foundation/variables_holder.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class AuthoredTypesTest : public ::testing::Test {
protected:
    // The root comes first because the paths in the tests are relative to it. The constructor runs
    // again before each test, so registering the same types repeatedly in one process has to be
    // harmless.
    AuthoredTypesTest() {
        engine::Assets::SetRoot(MERGESHOT_TEST_DATA_DIR "/foundation/assets");
        RegisterFoundationTypes(engine::TypeRegistry::Instance());
    }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return engine::Assets::Load<T>(path);
    }
};

TEST_F(AuthoredTypesTest, VariablesLoadTheirAuthoredValue) {
    auto target = Load<IntVariable>("variables/TargetValue.json");
    EXPECT_EQ(target->Value(), 3);
    EXPECT_EQ(target->name(), "TargetValue");
    EXPECT_FLOAT_EQ(Load<FloatVariable>("variables/Sensitivity.json")->Value(), 0.25f);
    EXPECT_TRUE(Load<BoolVariable>("variables/VibroEnabled.json")->Value());
    EXPECT_EQ(Load<StringVariable>("variables/LevelName.json")->Value(), "Level 3");
    EXPECT_EQ(Load<VectorVariable>("variables/Pointer.json")->Value(), engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(Load<AnimationCurveVariable>("variables/Pulse.json")->Evaluate(1), 4);

    auto holder = Load<VariablesHolder>("variables/Holder.json");
    ASSERT_EQ(holder->variables.size(), 2u);
    // Compares pointers, not values: a second object that also held 3 would fail here.
    EXPECT_EQ(holder->variables[0], target) << "one shared asset per file";
}

TEST_F(AuthoredTypesTest, ListsLoadTheirElementsAndShareReferencedLists) {
    auto board = Load<ListIfListsOfInt>("lists/Board.json");
    ASSERT_EQ(board->Count(), 3);
    EXPECT_THAT((*board)[0]->list, ElementsAre(1, 2, 3));
    EXPECT_THAT((*board)[1]->list, ElementsAre(4));
    // Entries 0 and 2 must be one list object, so a change made through either would show in both.
    EXPECT_EQ((*board)[0], (*board)[2]);
    EXPECT_THAT(Load<ListOfString>("lists/Levels.json")->list, ElementsAre("Level 1", "Level 2"));
    EXPECT_THAT(Load<ListOfVector3>("lists/Path.json")->list,
                ElementsAre(engine::Vec3(0, 1, 2), engine::Vec3(3, 4, 5)));
}

TEST_F(AuthoredTypesTest, ABadElementIsReportedWithFileAndField) {
    try {
        Load<ListOfInt>("lists/Broken.json");
        // FAIL records the failure and returns from the test, so a load that succeeds cannot pass
        // silently. An exception of another type is not caught here and fails the test too.
        FAIL() << "the broken list loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Broken.json"));
        // The index is zero-based, so the message points at the second element.
        EXPECT_THAT(e.what(), HasSubstr("list[1]"));
    }
}

TEST_F(AuthoredTypesTest, WrapperReadsItsTypeByName) {
    const nlohmann::json json = {{"type", "Float"},
                                 {"floatVariable", "variables/Sensitivity.json"},
                                 {"rangeStartFloat", 0},
                                 {"rangeEndFloat", 0.5}};
    NumericVariableWrapper wrapper;
    engine::Fields f = engine::Fields::Loader(json, {"inline", "", "NumericVariableWrapper"}, nullptr);
    wrapper.Describe(f);
    f.RejectUnknownKeys();
    EXPECT_FALSE(wrapper.IsInt());
    // Sensitivity holds 0.25, which lies halfway through the range 0 to 0.5, so the remapped value
    // is 0.5.
    EXPECT_FLOAT_EQ(wrapper.Value_Remapped(), 0.5f);
}

TEST_F(AuthoredTypesTest, ListenersInATemplateRegisterWithTheSharedEventAsset) {
    engine::Scene scene;
    auto templ = engine::Template::Load("templates/Listeners.json");
    engine::SceneObject* copy = engine::Instantiate(*templ);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<SceneObjectPoolsManager>(), nullptr);

    auto* listener = copy->GetComponent<ParameterlessGameEventListener>();
    ASSERT_NE(listener, nullptr);
    auto event = Load<ParameterlessGameEvent>("events/CoinsArrived.json");
    EXPECT_EQ(listener->Event, event);
    int responses = 0;
    listener->Response.listeners().Add([&] { ++responses; });
    // The listener was never registered by hand. It is reached because instantiating the template
    // enabled it on this same event object.
    event->Invoke(*listener);
    EXPECT_EQ(responses, 1);

    EXPECT_EQ(copy->GetComponent<GameEvent_Vector3_Listener>()->Event,
              Load<GameEvent_Vector3>("events/Hit.json"));
    EXPECT_EQ(copy->GetComponent<GameEvent_Vector3Array_Listener>()->Event,
              Load<GameEvent_Vector3Array>("events/Path.json"));
}

}  // namespace
