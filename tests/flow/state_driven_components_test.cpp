#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/active_state_from_game_state.h"
#include "flow/enabled_state_from_game_state.h"
#include "flow/float_variable_from_game_state.h"
#include "flow/state_event_from_game_state.h"
#include "flow_fixture.h"
#include "foundation/register_foundation_types.h"
#include "platform/log.h"
#include "platform/physics/sphere_collider.h"
#include "platform/template.h"

namespace {

using flow_test::FlowFixture;
using flow_test::kFrame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class Behaviour : public engine::Component {};

class StateDriven : public FlowFixture {
protected:
    StateDriven() {
        auto& types = engine::TypeRegistry::Instance();
        RegisterFoundationTypes(types);
        types.Register<ActiveStateFromGameState>();
        types.Register<EnabledStateFromGameState>();
        types.Register<StateEventFromGameState>();
        types.Register<FloatVariableFromGameState>();
        types.RegisterComponent<Behaviour>("Behaviour");
    }

    // The game-state manager after its first frame: in the main menu. Without a level manager
    // the first level never loads, so nothing else changes the state.
    GameStateManager& StartManager() {
        GameStateManager& manager = AddGameStateManager();
        scene.Step(kFrame);
        states = &manager;
        return manager;
    }

    static std::size_t Listeners() { return GameStateManagerBase::GameStateChangedEvent.Count(); }

    // One of each kind, each with its own object, as a scene would hold them.
    struct AllFour {
        ActiveStateFromGameState* active;
        EnabledStateFromGameState* enabled;
        Behaviour* behaviour;
        engine::SphereCollider* collider;
        StateEventFromGameState* event;
        int invoked = 0;
        FloatVariableFromGameState* writer;
        std::shared_ptr<FloatVariable> variable = std::make_shared<FloatVariable>();
    };

    // Masks: Gameplay for the object and the components; MainMenu and Gameplay for the event;
    // the variable is 2 in the main menu and 1 in gameplay.
    void AddAllFour(AllFour& four) {
        four.active =
            &Add<ActiveStateFromGameState>("Active", [](auto& c) { c.activeState = GameState::Gameplay; });
        engine::SceneObject& targets = scene.CreateObject("Targets");
        four.behaviour = &targets.AddComponent<Behaviour>();
        four.collider = &targets.AddComponent<engine::SphereCollider>();
        four.enabled = &Add<EnabledStateFromGameState>("Enabled", [&](auto& c) {
            c.activeState = GameState::Gameplay;
            c.behaviours = {four.behaviour};
            c.colliders = {four.collider};
        });
        four.event = &Add<StateEventFromGameState>("Event", [&](auto& c) {
            c.activeState = GameState::MainMenu | GameState::Gameplay;
            c.StateChangedCallback.listeners().Add([&four] { ++four.invoked; });
        });
        four.variable->SetValue(5);
        four.writer = &Add<FloatVariableFromGameState>("Writer", [&](auto& c) {
            c.variable = four.variable;
            c.settings = {{GameState::MainMenu, 2}, {GameState::Gameplay, 1}};
        });
    }

    GameStateManager* states = nullptr;
};

struct Placement {
    bool beforeManager;
    // After the manager's first frame:
    bool objectActive;
    bool componentsEnabled;
    int invoked;
    float value;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << (p.beforeManager ? "before" : "after");
}

class StateDrivenPlacement : public StateDriven, public ::testing::WithParamInterface<Placement> {};

// Components in the scene before the manager starts see its start-up change to the main menu;
// components added later wait for the next change. None applies its rule when it subscribes.
TEST_P(StateDrivenPlacement, FirstReactToTheChangeAfterTheySubscribed) {
    const Placement& p = GetParam();
    AllFour four;
    if (p.beforeManager) {
        AddAllFour(four);
        StartManager();
    } else {
        StartManager();
        AddAllFour(four);
    }

    EXPECT_EQ(four.active->gameObject().activeSelf(), p.objectActive);
    EXPECT_EQ(four.behaviour->enabled(), p.componentsEnabled);
    EXPECT_EQ(four.collider->enabled(), p.componentsEnabled);
    EXPECT_EQ(four.invoked, p.invoked);
    EXPECT_EQ(four.variable->Value(), p.value);

    states->SetGameState(GameState::Gameplay);
    EXPECT_TRUE(four.active->gameObject().activeSelf());
    EXPECT_TRUE(four.behaviour->enabled());
    EXPECT_TRUE(four.collider->enabled());
    EXPECT_EQ(four.invoked, p.invoked + 1);
    EXPECT_EQ(four.variable->Value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Components, StateDrivenPlacement,
                         ::testing::Values(Placement{true, false, false, 1, 2},
                                           Placement{false, true, true, 0, 5}),
                         [](const ::testing::TestParamInfo<Placement>& run) {
                             return run.param.beforeManager ? "AddedBeforeTheManagerStarts"
                                                            : "AddedAfterTheManagerStarted";
                         });

TEST_F(StateDriven, ActiveStateSwitchesItsObjectBackOnWithOneSubscription) {
    auto& active = Add<ActiveStateFromGameState>(
        "Panel", [](auto& c) { c.activeState = GameState::Gameplay | GameState::LevelComplete; });
    std::vector<bool> flags;
    active.ActiveStateChangedEvent.Add([&](bool on) { flags.push_back(on); });
    GameStateManager& manager = StartManager();
    ASSERT_FALSE(active.gameObject().activeSelf());
    std::size_t listeners = Listeners();

    manager.SetGameState(GameState::Gameplay);
    manager.SetGameState(GameState::LevelComplete);
    manager.SetGameState(GameState::Settings);
    manager.SetGameState(GameState::Gameplay);
    EXPECT_THAT(flags, ElementsAre(false, true, true, false, true));
    EXPECT_EQ(Listeners(), listeners);

    // A second start of the manager runs its queue again (and changes to the main menu once).
    manager.Init();
    EXPECT_EQ(Listeners(), listeners);
    EXPECT_THAT(flags, ElementsAre(false, true, true, false, true, false));
}

// A mask of None contains only a change to None.
TEST_F(StateDriven, ANoneMaskMatchesOnlyAChangeToNone) {
    GameStateManager& manager = StartManager();
    auto& active = Add<ActiveStateFromGameState>("Active", [](auto&) {});
    engine::SceneObject& targets = scene.CreateObject("Targets");
    auto& behaviour = targets.AddComponent<Behaviour>();
    Add<EnabledStateFromGameState>("Enabled", [&](auto& c) { c.behaviours = {&behaviour}; });
    int invoked = 0;
    Add<StateEventFromGameState>(
        "Event", [&](auto& c) { c.StateChangedCallback.listeners().Add([&] { ++invoked; }); });

    struct Step {
        GameState to;
        bool on;
        int invoked;
    };
    const Step steps[] = {{GameState::MainMenu, false, 0},
                          {GameState::None, true, 1},
                          {GameState::Gameplay | GameState::Settings, false, 1},
                          {GameState::None, true, 2}};
    for (const Step& step : steps) {
        manager.SetGameState(step.to);
        SCOPED_TRACE(ToString(step.to));
        EXPECT_EQ(active.gameObject().activeSelf(), step.on);
        EXPECT_EQ(behaviour.enabled(), step.on);
        EXPECT_EQ(invoked, step.invoked);
    }
}

// Every matching setting is written in list order, so the last match wins.
TEST_F(StateDriven, FloatVariableWritesEveryMatchAndKeepsItsValueWithout) {
    GameStateManager& manager = StartManager();
    auto variable = std::make_shared<FloatVariable>();
    std::vector<float> written;
    variable->ValueChangedEvent.Add([&](float v) { written.push_back(v); });
    Add<FloatVariableFromGameState>("Writer", [&](auto& c) {
        c.variable = variable;
        c.settings = {{GameState::MainMenu | GameState::Gameplay, 1},
                      {GameState::Gameplay, 2},
                      {GameState::Settings, 3}};
    });

    struct Step {
        GameState to;
        float value;
        std::vector<float> written;
    };
    const Step steps[] = {{GameState::MainMenu, 1, {1}},
                          {GameState::Gameplay, 2, {2}},  // 1 again changes nothing, then 2
                          {GameState::LevelComplete, 2, {}},
                          {GameState::None, 3, {1, 2, 3}}};
    for (const Step& step : steps) {
        written.clear();
        manager.SetGameState(step.to);
        SCOPED_TRACE(ToString(step.to));
        EXPECT_EQ(variable->Value(), step.value);
        EXPECT_THAT(written, ElementsAreArray(step.written));
    }
}

TEST_F(StateDriven, FloatVariableListensFromCreationWithoutAManager) {
    auto variable = std::make_shared<FloatVariable>();
    Add<FloatVariableFromGameState>("Writer", [&](auto& c) {
        c.variable = variable;
        c.settings = {{GameState::Gameplay, 4}};
    });

    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::None, GameState::Gameplay});

    EXPECT_EQ(variable->Value(), 4);
}

// Entries whose components were destroyed are passed over; the others still follow the state.
// A component with empty lists has nothing to do.
TEST_F(StateDriven, EnabledStatePassesOverDestroyedEntries) {
    GameStateManager& manager = StartManager();
    engine::SceneObject& targets = scene.CreateObject("Targets");
    auto& first = targets.AddComponent<Behaviour>();
    auto& gone = targets.AddComponent<Behaviour>();
    auto& last = targets.AddComponent<Behaviour>();
    auto& collider = targets.AddComponent<engine::SphereCollider>();
    Add<EnabledStateFromGameState>("Enabled", [&](auto& c) {
        c.activeState = GameState::Gameplay;
        c.behaviours = {&first, &gone, &last};
        c.colliders = {&collider};
    });
    Add<EnabledStateFromGameState>("Empty", [](auto& c) { c.activeState = GameState::Gameplay; });
    scene.DestroyImmediate(gone);

    manager.SetGameState(GameState::Settings);
    EXPECT_FALSE(first.enabled());
    EXPECT_FALSE(last.enabled());
    EXPECT_FALSE(collider.enabled());

    manager.SetGameState(GameState::Gameplay);
    EXPECT_TRUE(first.enabled());
    EXPECT_TRUE(last.enabled());
    EXPECT_TRUE(collider.enabled());
}

// The event is class-wide and outlives every scene object: destroyed components leave it and are
// never called again, whichever way they subscribed.
TEST_F(StateDriven, DestroyedComponentsLeaveTheEvent) {
    GameStateManager& manager = StartManager();
    std::size_t before = Listeners();
    AllFour four;
    AddAllFour(four);
    ASSERT_EQ(Listeners(), before + 4);

    for (engine::Component* c :
         std::vector<engine::Component*>{four.active, four.enabled, four.event, four.writer})
        scene.DestroyImmediate(c->gameObject());
    EXPECT_EQ(Listeners(), before);

    // Each of them would answer this change.
    manager.SetGameState(GameState::MainMenu);
    EXPECT_EQ(four.invoked, 0);
    EXPECT_EQ(four.variable->Value(), 5);
    EXPECT_TRUE(four.behaviour->enabled());
    EXPECT_TRUE(four.collider->enabled());
}

// The manager keeps its queue for good; a component destroyed before the manager starts must
// not subscribe when the queue runs.
TEST_F(StateDriven, ComponentsDestroyedBeforeTheManagerStartsNeverSubscribe) {
    AllFour four;
    AddAllFour(four);
    for (engine::Component* c :
         std::vector<engine::Component*>{four.active, four.enabled, four.event, four.writer})
        scene.DestroyImmediate(c->gameObject());

    StartManager();

    EXPECT_EQ(Listeners(), 0u);
    EXPECT_EQ(four.invoked, 0);
    EXPECT_TRUE(four.behaviour->enabled());
}

// A listener earlier in the list may destroy a component while a change is under way; the
// destroyed component is not called for that change.
TEST_F(StateDriven, AComponentDestroyedDuringAChangeIsNotCalled) {
    GameStateManager& manager = StartManager();
    engine::SceneObject* writerObject = nullptr;
    engine::Connection destroyer = GameStateManagerBase::GameStateChangedEvent.Connect([&](GameStateChange) {
        if (writerObject) scene.DestroyImmediate(*writerObject);
        writerObject = nullptr;
    });
    auto variable = std::make_shared<FloatVariable>();
    auto& writer = Add<FloatVariableFromGameState>("Writer", [&](auto& c) {
        c.variable = variable;
        c.settings = {{GameState::Gameplay, 1}};
    });
    writerObject = &writer.gameObject();

    manager.SetGameState(GameState::Gameplay);
    destroyer.Disconnect();

    EXPECT_EQ(variable->Value(), 0);
}

TEST_F(StateDriven, FloatVariableWithoutAVariableWarnsAndWritesNothing) {
    engine::Log::Capture log;
    Add<FloatVariableFromGameState>("Writer", [](auto& c) { c.settings = {{GameState::Gameplay, 1}}; });
    EXPECT_THAT(log.texts(), ElementsAre("Writer: FloatVariableFromGameState has no variable to write"));

    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::None, GameState::Gameplay});
}

// Designers author all four in JSON; the state event's callback is a list of calls.
TEST_F(StateDriven, AuthoredInJson) {
    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Hud",
        "components": [
            {"type": "ActiveStateFromGameState", "activeState": ["Gameplay", "Settings"]},
            {"type": "EnabledStateFromGameState", "activeState": "Settings", "behaviours": ["Panel:Behaviour"],
             "colliders": []},
            {"type": "StateEventFromGameState", "activeState": "Settings",
             "StateChangedCallback": [{"target": "Panel", "method": "SetActive", "argument": true}]},
            {"type": "FloatVariableFromGameState", "variable": {"type": "FloatVariable", "value": 5},
             "settings": [{"gameState": "Gameplay", "value": 1}, {"gameState": ["Settings"], "value": 2}]}
        ],
        "children": [{"name": "Panel", "active": false, "components": [{"type": "Behaviour"}]}]
    })");
    GameStateManager& manager = StartManager();
    engine::SceneObject& hud = scene.Add(engine::BuildTree(node, "hud.json"));
    engine::SceneObject& panel = *hud.children().front();
    auto* writer = hud.GetComponent<FloatVariableFromGameState>();

    manager.SetGameState(GameState::Gameplay);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(writer->variable->Value(), 1);

    manager.SetGameState(GameState::Settings);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(panel.GetComponent<Behaviour>()->enabled());
    EXPECT_EQ(writer->variable->Value(), 2);

    // Leaving the event's states does nothing to the panel.
    manager.SetGameState(GameState::MainMenu);
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(panel.GetComponent<Behaviour>()->enabled());
}

}  // namespace
