/*
 * Tests events whose calls are written in JSON: each names a target, a method and perhaps an
 * argument. Tree builds a small object tree around such a list, BuildTree binds the calls, and
 * Invoke runs them followed by the listeners added in code. Recorder components write what reaches
 * them into the shared calls list, which the tests compare with the expected order. Other tests
 * cover copying from a template, targets destroyed before or during an event, and load errors for
 * faulty calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/bound_event.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

using engine::BoundMethods;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Global because the type registry creates the recorders, which leaves a test no chance to hand
// them a list of its own. The fixture's constructor clears it for each test.
std::vector<std::string> calls;

// Answers authored calls by writing down what it was asked, under its object's name.
class Recorder : public engine::Component {
public:
    void Ping() { Note("Ping"); }
    void Add(int n) { Note("Add " + std::to_string(n)); }
    // std::to_string prints six decimals, so 0.5 is noted as "Scale 0.500000".
    void Scale(float f) { Note("Scale " + std::to_string(f)); }
    void Say(const std::string& text) { Note("Say " + text); }
    void Flag(bool on) { Note(on ? "Flag on" : "Flag off"); }
    // Destroys the object this component sits on, so nothing may use the component afterwards. It
    // leaves no note in calls.
    void Vanish() { engine::DestroyImmediate(&gameObject()); }

private:
    // Reads the object's name at the time of the call, so a test can rename objects to tell their
    // notes apart.
    void Note(const std::string& what) { calls.push_back(gameObject().name() + ": " + what); }
};

class Announcer : public engine::Component {
public:
    engine::BoundEvent<int> onAnnounce;
    // Ties the event to its JSON key; the same name appears as the field in load errors.
    void Describe(engine::Fields& f) override { f("onAnnounce", onAnnounce); }
};

class BoundEvents : public ::testing::Test {
protected:
    // Runs once for each test, so the same types and methods are registered again and again in one
    // process. This must come before BuildTree, which looks up the names written in the JSON.
    BoundEvents() {
        calls.clear();
        auto& types = engine::TypeRegistry::Instance();
        types.RegisterComponent<Recorder>("Recorder");
        types.RegisterComponent<Announcer>("Announcer");
        BoundMethods::Register<Recorder>("Ping", &Recorder::Ping);
        BoundMethods::Register<Recorder>("Add", &Recorder::Add);
        BoundMethods::Register<Recorder>("Scale", &Recorder::Scale);
        BoundMethods::Register<Recorder>("Say", &Recorder::Say);
        BoundMethods::Register<Recorder>("Flag", &Recorder::Flag);
        BoundMethods::Register<Recorder>("Vanish", &Recorder::Vanish);
        // Registered on the base class, yet an authored call finds it through a Recorder target.
        BoundMethods::Register<engine::Component>("SetEnabled", &engine::Component::SetEnabled);
    }

    // Root (Announcer with `onAnnounce`, Recorder) with a child Panel (Recorder).
    static nlohmann::json Tree(nlohmann::json onAnnounce) {
        // The brace depth matters: a list made up of pairs that start with a string becomes a JSON
        // object, and one more level makes an array of such objects. The Announcer stands before
        // the Recorder and the child, so its calls name targets that come later in the document.
        return {{"name", "Root"},
                {"components",
                 {{{"type", "Announcer"}, {"onAnnounce", std::move(onAnnounce)}}, {{"type", "Recorder"}}}},
                {"children", {{{"name", "Panel"}, {"components", {{{"type", "Recorder"}}}}}}}};
    }

    // Panel is the only child, so this must not be called once it has been destroyed.
    static engine::SceneObject& Panel(engine::SceneObject& root) { return *root.children().front(); }

    engine::Scene scene;
};

// Authored calls run in authored order with their authored arguments, and before the listeners
// that code adds, which get the event's own argument.
TEST_F(BoundEvents, AuthoredCallsRunInOrderBeforeCodeListeners) {
    // A target is a path, with a component after the colon; "." is the event's own object, and
    // without a colon the object itself is called. SetEnabled and SetActive leave no note, so
    // their effect is checked on Panel's state.
    auto root =
        engine::BuildTree(Tree({{{"target", "Panel:Recorder"}, {"method", "Add"}, {"argument", 3}},
                                {{"target", ".:Recorder"}, {"method", "Ping"}},
                                {{"target", "Panel:Recorder"}, {"method", "Say"}, {"argument", "hi"}},
                                {{"target", "Panel:Recorder"}, {"method", "Scale"}, {"argument", 0.5}},
                                {{"target", "Panel:Recorder"}, {"method", "Flag"}, {"argument", true}},
                                {{"target", "Panel:Recorder"}, {"method", "SetEnabled"}, {"argument", false}},
                                {{"target", "Panel"}, {"method", "SetActive"}, {"argument", false}}}),
                          "tree.json");
    auto& announcer = *root->GetComponent<Announcer>();
    announcer.onAnnounce.listeners().Add([](int n) { calls.push_back("listener " + std::to_string(n)); });

    // The 7 reaches only the code listener; the authored Add still gets its own 3.
    announcer.onAnnounce.Invoke(7);

    EXPECT_THAT(calls, ElementsAre("Panel: Add 3", "Root: Ping", "Panel: Say hi", "Panel: Scale 0.500000",
                                   "Panel: Flag on", "listener 7"));
    EXPECT_FALSE(Panel(*root).GetComponent<Recorder>()->enabled()) << "a method registered on a base type";
    EXPECT_FALSE(Panel(*root).activeSelf());
}

// A template's calls point inside the template; every instance's calls point inside that instance.
// Listeners added by code stay with the event they were added to.
TEST_F(BoundEvents, InstancesCallIntoThemselves) {
    engine::Template prototype(
        engine::BuildTree(Tree({{{"target", "Panel:Recorder"}, {"method", "Ping"}},
                                {{"target", "Panel"}, {"method", "SetActive"}, {"argument", false}}}),
                          "tree.json"));
    // Added to the prototype alone. The instance invoked below must not run it, so its note must
    // be missing from calls.
    prototype.prototype().GetComponent<Announcer>()->onAnnounce.listeners().Add(
        [](int) { calls.push_back("prototype's listener"); });

    engine::SceneObject* first = engine::Instantiate(prototype);
    engine::SceneObject* second = engine::Instantiate(prototype);
    // Both panels start out with the same name, so they are renamed to show which one answered.
    // The authored target still says "Panel", and the call gets through because it is bound to the
    // object and not looked up by name on each Invoke.
    Panel(*first).SetName("First panel");
    Panel(*second).SetName("Second panel");

    first->GetComponent<Announcer>()->onAnnounce.Invoke(1);

    EXPECT_THAT(calls, ElementsAre("First panel: Ping"));
    EXPECT_FALSE(Panel(*first).activeSelf());
    EXPECT_TRUE(Panel(*second).activeSelf());
    EXPECT_TRUE(Panel(prototype.prototype()).activeSelf());
}

TEST_F(BoundEvents, CallsOnDestroyedTargetsAreSkipped) {
    auto root = engine::BuildTree(Tree({{{"target", "Panel:Recorder"}, {"method", "Ping"}},
                                        {{"target", ".:Recorder"}, {"method", "Ping"}}}),
                                  "tree.json");
    engine::SceneObject& added = scene.Add(std::move(root));
    // Removes the first call's target at once, while the event that refers to it lives on in Root.
    // Invoke must pass over that call and carry on with the next.
    scene.DestroyImmediate(Panel(added));

    added.GetComponent<Announcer>()->onAnnounce.Invoke(0);

    EXPECT_THAT(calls, ElementsAre("Root: Ping"));
}

// A call may destroy the object that holds the event (a close button removing its own popup):
// the rest of the event still runs, minus the calls into what was destroyed.
TEST_F(BoundEvents, ACallMayDestroyTheEventsOwnObject) {
    engine::SceneObject& added =
        scene.Add(engine::BuildTree(Tree({{{"target", ".:Recorder"}, {"method", "Vanish"}},
                                          {{"target", "Panel:Recorder"}, {"method", "Ping"}}}),
                                    "tree.json"));
    // Taken before the event runs, because added dangles once Root is destroyed, whereas a Ref
    // then turns empty and can still be tested.
    engine::Ref<engine::SceneObject> root(added);
    auto& announcer = *added.GetComponent<Announcer>();
    announcer.onAnnounce.listeners().Add([](int n) { calls.push_back("listener " + std::to_string(n)); });

    // The first call destroys Root, and with it Panel and the announcer whose event is running.
    // Panel's Ping is therefore skipped, but the listener still gets its 2. Neither announcer nor
    // added may be touched after this line.
    announcer.onAnnounce.Invoke(2);

    EXPECT_FALSE(root);
    EXPECT_THAT(calls, ElementsAre("listener 2"));
}

// One faulty list of calls. The field is the path the error must give, with a zero-based index for
// the call, and the message is a part of the error's text. The description also becomes the test's
// name.
struct BadCall {
    const char* what;
    nlohmann::json onAnnounce;
    const char* field;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadCall's namespace.
// Failures then show the short description.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.what;
}

class BadlyAuthoredCalls : public BoundEvents, public ::testing::WithParamInterface<BadCall> {};

// The error names the file, the object, the component and the field of the faulty call.
TEST_P(BadlyAuthoredCalls, AreErrorsThatNameTheCall) {
    const BadCall& bad = GetParam();
    try {
        // Nothing is invoked here: a faulty call has to be refused while the tree loads.
        engine::BuildTree(Tree(bad.onAnnounce), "tree.json");
        FAIL() << "loaded";
    } catch (const engine::AssetError& e) {
        std::string text = e.what();
        EXPECT_THAT(text,
                    HasSubstr("tree.json: object 'Root': Announcer: field '" + std::string(bad.field) + "'"));
        EXPECT_THAT(text, HasSubstr(bad.message));
    }
}

// Each row breaks one thing, so the message can be tied to it. The last row puts a good call
// before the bad one, which is why its field reads onAnnounce[1]. In the unknown component row
// Announcer does exist, but on Root, so the search must stay on the named object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadlyAuthoredCalls,
    ::testing::Values(
        BadCall{"not a list", {{"target", "Panel"}}, "onAnnounce", "a list of calls"},
        BadCall{"unknown method",
                {{{"target", "Panel:Recorder"}, {"method", "Jump"}}},
                "onAnnounce[0].method",
                "no method \"Jump\" on Recorder on \"Root/Panel\""},
        BadCall{"component method on an object",
                {{{"target", "Panel"}, {"method", "Ping"}}},
                "onAnnounce[0].method",
                "no method \"Ping\" on the object \"Root/Panel\""},
        BadCall{"unknown object",
                {{{"target", "Panle:Recorder"}, {"method", "Ping"}}},
                "onAnnounce[0].target",
                "no object \"Panle\""},
        BadCall{"unknown component",
                {{{"target", "Panel:Announcer"}, {"method", "Ping"}}},
                "onAnnounce[0].target",
                "no component \"Announcer\" on \"Root/Panel\""},
        BadCall{"no target", {{{"method", "Ping"}}}, "onAnnounce[0]", "a call needs a \"target\""},
        BadCall{"no method", {{{"target", "Panel"}}}, "onAnnounce[0]", "a call needs a \"method\""},
        BadCall{"unknown key",
                {{{"target", "Panel"}, {"method", "SetActive"}, {"argument", true}, {"arg", 1}}},
                "onAnnounce[0]",
                "unknown field 'arg'"},
        BadCall{"missing argument",
                {{{"target", "Panel"}, {"method", "SetActive"}}},
                "onAnnounce[0].argument",
                "\"SetActive\" takes an argument: true or false"},
        BadCall{"argument of the wrong type",
                {{{"target", "Panel:Recorder"}, {"method", "Add"}, {"argument", 1.5}}},
                "onAnnounce[0].argument",
                "expected a whole number"},
        BadCall{"argument to a method without one",
                {{{"target", "Panel:Recorder"}, {"method", "Ping"}},
                 {{"target", "Panel:Recorder"}, {"method", "Ping"}, {"argument", 1}}},
                "onAnnounce[1].argument",
                "\"Ping\" takes no argument"}),
    [](const ::testing::TestParamInfo<BadCall>& run) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite. Spaces are dropped and the next letter is raised, so "not a list" becomes
        // "NotAList".
        std::string name;
        bool upper = true;
        for (const char* c = run.param.what; *c; ++c) {
            if (*c == ' ') {
                upper = true;
            } else {
                // toupper is undefined for negative values, which a plain char can hold, hence the
                // cast.
                name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            }
        }
        return name;
    });

}  // namespace
