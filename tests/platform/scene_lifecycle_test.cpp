/*
 * Checks the order in which a Scene calls component hooks, services, input and routines, and how
 * objects are created, switched, moved, destroyed and found. Recorder components, a service, an
 * input source and a routine all append to one global journal, so calls from different sources end
 * up in a single sequence. A typical test builds objects, empties the journal with Take(), acts or
 * steps the scene, and compares what was written. Forgetting a Take() leaves earlier entries in
 * the next comparison.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every hook of every component lands here as "name:Hook", in call order.
std::vector<std::string> g_journal;

void Note(const std::string& entry) {
    g_journal.push_back(entry);
}

// Writes each hook it receives to the journal; per-hook actions let a test act from inside a hook.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = {}) : tag_(std::move(tag)) {}

    // Each action runs after its hook has been noted, so whatever it triggers appears later in the
    // journal than the hook itself.
    std::function<void(Recorder&)> onStart, onUpdate, onDisable;

protected:
    void OnCreate() override { Note(Tag() + ":OnCreate"); }
    void OnEnable() override { Note(Tag() + ":OnEnable"); }
    void Start() override {
        Note(Tag() + ":Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note(Tag() + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note(Tag() + ":LateUpdate"); }
    void OnDisable() override {
        Note(Tag() + ":OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override { Note(Tag() + ":OnDestroy"); }

private:
    // Looked up at each hook and not in the constructor, because a component can be built before
    // it belongs to an object and has a name to fall back on.
    std::string Tag() const { return tag_.empty() ? name() : tag_; }
    std::string tag_;
};

// The scene builds the service itself when a test asks for it by type, hence the constructor
// taking a Scene. Its three stages show where services run relative to the component hooks.
class JournalService : public SceneService {
public:
    explicit JournalService(Scene&) {}
    void OnInputStage() override { Note("service:Input"); }
    void OnPhysicsStage() override { Note("service:Physics"); }
    void OnRenderStage() override { Note("service:Render"); }
};

// Notes the poll and leaves the pointer state as it was.
class JournalInput : public InputSource {
public:
    void Poll(std::uint64_t, PointerState&) override { Note("input:Poll"); }
};

// The entry is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary would dangle after the first suspension. It notes before it waits, so the first entry
// appears as soon as the routine starts. The loop has no end; the routine stops when it is stopped
// from outside.
Routine NoteEveryFrame(std::string entry) {
    for (;;) {
        Note(entry);
        co_await NextFrame();
    }
}

class SceneLifecycle : public ::testing::Test {
protected:
    // The journal is global and would otherwise carry entries over from the previous test.
    void SetUp() override { g_journal.clear(); }
    // The source is a local of the test body and is gone by now, so the static pointer to it must
    // not stay behind.
    void TearDown() override { Input::SetSource(nullptr); }

    // The journal so far, emptied for the next check.
    std::vector<std::string> Take() { return std::exchange(g_journal, {}); }

    Scene scene;
};

// The routine runs up to its first wait inside StartRoutine, so its entry falls between the two
// Start calls. Destroying a during its Update takes effect after the render stage, so a still gets
// its LateUpdate. In the second frame a and its routine are gone, and b is not started again.
TEST_F(SceneLifecycle, OneFrameRunsItsPhasesInOrder) {
    JournalInput input;
    Input::SetSource(&input);
    scene.Service<JournalService>();
    Recorder& a = scene.CreateObject("a").AddComponent<Recorder>();
    scene.CreateObject("b").AddComponent<Recorder>();
    a.onStart = [](Recorder& self) { self.StartRoutine(NoteEveryFrame("routine")); };
    a.onUpdate = [this](Recorder& self) { scene.Destroy(self.gameObject()); };
    // Drops the OnCreate and OnEnable entries from building the scene.
    Take();

    scene.Step(kFrame);

    EXPECT_THAT(Take(), ElementsAre("input:Poll", "service:Input", "a:Start", "routine", "b:Start",
                                    "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "service:Physics",
                                    "service:Render", "a:OnDisable", "a:OnDestroy"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("input:Poll", "service:Input", "b:Update", "b:LateUpdate",
                                    "service:Physics", "service:Render"));
}

// OnCreate and OnEnable run inside the call that adds the component, but Start waits for the next
// start pass. Until then the component gets neither Update nor LateUpdate, which is why it is
// silent for the rest of the frame that created it.
TEST_F(SceneLifecycle, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Recorder& spawner = scene.CreateObject("spawner").AddComponent<Recorder>();
    scene.Step(kFrame);
    bool spawned = false;
    spawner.onUpdate = [this, &spawned](Recorder&) {
        // The exchange returns the old value and sets the flag, so only the first update spawns an
        // object.
        if (!std::exchange(spawned, true)) scene.CreateObject("late").AddComponent<Recorder>();
    };
    Take();

    scene.Step(kFrame);
    EXPECT_THAT(Take(),
                ElementsAre("spawner:Update", "late:OnCreate", "late:OnEnable", "spawner:LateUpdate"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("late:Start", "spawner:Update", "late:Update", "spawner:LateUpdate",
                                    "late:LateUpdate"));
}

// The start pass also picks up components added while it runs. The second one is therefore started
// before the Update pass and joins it in the same frame, unlike one created during Update.
TEST_F(SceneLifecycle, ComponentCreatedInStartStartsInTheSamePass) {
    Recorder& first = scene.CreateObject("first").AddComponent<Recorder>();
    first.onStart = [this](Recorder&) { scene.CreateObject("second").AddComponent<Recorder>(); };
    Take();

    scene.Step(kFrame);

    EXPECT_THAT(Take(),
                ElementsAre("first:Start", "second:OnCreate", "second:OnEnable", "second:Start",
                            "first:Update", "second:Update", "first:LateUpdate", "second:LateUpdate"));
}

// Being disabled holds back OnEnable and Start but not OnCreate, which depends on the object being
// active. Start runs once in a component's life: the later off and on brings OnDisable and
// OnEnable but no second Start.
TEST_F(SceneLifecycle, DisabledComponentWaitsForItsStartUntilEnabled) {
    SceneObject& o = scene.CreateObject("o");
    auto made = std::make_unique<Recorder>();
    made->SetEnabled(false);
    // This overload takes a finished component and returns the base type, hence the cast.
    Recorder& r = static_cast<Recorder&>(o.AddComponent(std::move(made)));
    EXPECT_THAT(Take(), ElementsAre("o:OnCreate"));

    scene.Run(3, kFrame);
    EXPECT_THAT(Take(), IsEmpty());

    r.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("o:OnEnable"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("o:Start", "o:Update", "o:LateUpdate"));

    r.SetEnabled(false);
    scene.Step(kFrame);
    r.SetEnabled(true);
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("o:OnDisable", "o:OnEnable", "o:Update", "o:LateUpdate"));
}

// Each component is created and enabled before the next one is created, parents before children.
// The component on the inactive object gets nothing at all, not even OnCreate, until its object is
// first activated.
TEST_F(SceneLifecycle, AddingATreeCreatesThenEnablesEachComponentInTreeOrder) {
    auto root = SceneObject::Create("root");
    root->AddComponent<Recorder>("r1");
    root->AddComponent<Recorder>("r2");
    auto child = SceneObject::Create("child");
    child->AddComponent<Recorder>("c1");
    auto hidden = SceneObject::Create("hidden");
    hidden->AddComponent<Recorder>("h1");
    hidden->SetActive(false);
    child->AddChild(std::move(hidden));
    root->AddChild(std::move(child));
    EXPECT_THAT(Take(), IsEmpty()) << "a tree outside a scene gets no hooks";

    // The scene takes over the whole tree and root is empty afterwards, so the test goes on with
    // the returned reference.
    SceneObject& added = scene.Add(std::move(root));
    EXPECT_THAT(Take(), ElementsAre("r1:OnCreate", "r1:OnEnable", "r2:OnCreate", "r2:OnEnable", "c1:OnCreate",
                                    "c1:OnEnable"));

    scene.Step(kFrame);
    Take();
    // The path is relative to the transform it is called on, one name per level.
    SceneObject& h = added.transform().Find("child/hidden")->gameObject();
    h.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("h1:OnCreate", "h1:OnEnable"));
    scene.Step(kFrame);
    // Only the newcomer has a Start left to run, and it updates after the rest of the tree.
    EXPECT_THAT(Take(), ElementsAre("h1:Start", "r1:Update", "r2:Update", "c1:Update", "h1:Update",
                                    "r1:LateUpdate", "r2:LateUpdate", "c1:LateUpdate", "h1:LateUpdate"));
}

// An object is active in the hierarchy if it and all its ancestors are switched on. Switching the
// parent leaves each child's own flag alone, so the child comes back with the parent while the
// object that was off by itself stays off. Neither OnCreate nor Start is repeated.
TEST_F(SceneLifecycle, DeactivationDisablesTheSubtreeAndReactivationOnlyEnablesIt) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Recorder>();
    SceneObject& child = scene.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>();
    SceneObject& off = scene.CreateObject("off", &child.transform());
    off.AddComponent<Recorder>();
    off.SetActive(false);
    scene.Step(kFrame);
    Take();

    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("parent:OnDisable", "child:OnDisable"));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    scene.Step(kFrame);
    EXPECT_THAT(Take(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("parent:OnEnable", "child:OnEnable"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(),
                ElementsAre("parent:Update", "child:Update", "parent:LateUpdate", "child:LateUpdate"));
}

// Objects switched on and off by an update count at once in the same pass: one later in the
// order that comes on is updated in it, one already passed is not updated again, and neither is
// the component that switched its own object off and on.
TEST_F(SceneLifecycle, AnUpdateSwitchingObjectsTakesEffectInTheSamePass) {
    SceneObject& first = scene.CreateObject("first");
    first.AddComponent<Recorder>();
    SceneObject& self = scene.CreateObject("self");
    Recorder& switcher = self.AddComponent<Recorder>();
    SceneObject& later = scene.CreateObject("later");
    later.AddComponent<Recorder>();
    // Gets every Start out of the way. A component that had not started yet would have to wait for
    // the next start pass and could not be updated in the pass that switches it on.
    scene.Step(kFrame);
    later.SetActive(false);
    bool switched = false;
    switcher.onUpdate = [&](Recorder&) {
        // The flag is set before the switching begins, so the later updates do nothing more.
        if (std::exchange(switched, true)) return;
        self.SetActive(false);
        self.SetActive(true);
        first.SetActive(false);
        first.SetActive(true);
        later.SetActive(true);
    };
    Take();

    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("first:Update", "self:Update", "self:OnDisable", "self:OnEnable",
                                    "first:OnDisable", "first:OnEnable", "later:OnEnable", "later:Update",
                                    "first:LateUpdate", "self:LateUpdate", "later:LateUpdate"));
}

// Deactivation ends routines for good instead of pausing them: of three running ones only the
// unrelated object's is left, and switching the parent on again does not bring the others back.
TEST_F(SceneLifecycle, DeactivationStopsTheRoutinesOfTheWholeSubtree) {
    SceneObject& parent = scene.CreateObject("parent");
    Recorder& p = parent.AddComponent<Recorder>();
    Recorder& c = scene.CreateObject("child", &parent.transform()).AddComponent<Recorder>();
    Recorder& other = scene.CreateObject("other").AddComponent<Recorder>();
    p.StartRoutine(NoteEveryFrame("p-routine"));
    c.StartRoutine(NoteEveryFrame("c-routine"));
    other.StartRoutine(NoteEveryFrame("other-routine"));

    parent.SetActive(false);
    EXPECT_EQ(scene.routines().RunningCount(), 1u);
    parent.SetActive(true);
    Take();
    scene.Step(kFrame);

    // Hook entries are mixed in with the routine's, so the checks look for single entries and not
    // the whole sequence.
    std::vector<std::string> frame = Take();
    EXPECT_THAT(frame, ::testing::Contains("other-routine"));
    EXPECT_THAT(frame, ::testing::Not(::testing::Contains("p-routine")));
    EXPECT_THAT(frame, ::testing::Not(::testing::Contains("c-routine")));
}

// Destroy only queues the object. It and its child still go through a full frame, and then the
// whole subtree is disabled before any of it gets OnDestroy.
TEST_F(SceneLifecycle, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>();
    scene.CreateObject("child", &o.transform()).AddComponent<Recorder>();
    scene.Step(kFrame);
    // A Ref turns false once its target is destroyed, so it can be tested where a plain reference
    // would dangle.
    Ref<SceneObject> ref(o);
    Take();

    Destroy(&o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_THAT(Take(), IsEmpty());

    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("o:Update", "child:Update", "o:LateUpdate", "child:LateUpdate",
                                    "o:OnDisable", "child:OnDisable", "o:OnDestroy", "child:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_EQ(scene.ComponentCount(), 0u);
}

// The hooks run inside the call, without waiting for a frame. Given a component, it removes just
// that one and the object keeps the other; given an object, it takes the object and what is left
// on it. The plain references a and o must not be used after their call.
TEST_F(SceneLifecycle, DestroyImmediateActsAtOnce) {
    SceneObject& o = scene.CreateObject("o");
    Recorder& a = o.AddComponent<Recorder>("a");
    o.AddComponent<Recorder>("b");
    scene.Step(kFrame);
    Ref<Recorder> refA(a);
    Take();

    DestroyImmediate(&a);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnDestroy"));
    EXPECT_FALSE(refA);
    EXPECT_EQ(o.components().size(), 1u);

    Ref<SceneObject> ref(o);
    DestroyImmediate(&o);
    EXPECT_THAT(Take(), ElementsAre("b:OnDisable", "b:OnDestroy"));
    EXPECT_FALSE(ref);
    scene.Step(kFrame);
    EXPECT_THAT(Take(), IsEmpty());
}

// OnDisable answers an earlier OnEnable, and OnDestroy an earlier OnCreate. The parent has already
// had its OnDisable when it was switched off, so only OnDestroy is due. The child was inactive
// before it got its component, so that component was never created in this sense and ends without
// any hook.
TEST_F(SceneLifecycle, DestroyingAnInactiveObjectSkipsTheHooksThatNeverRan) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Recorder>();
    scene.CreateObject("never", &parent.transform()).SetActive(false);
    parent.transform().GetChild(0).gameObject().AddComponent<Recorder>();
    parent.SetActive(false);
    Take();

    DestroyImmediate(&parent);

    EXPECT_THAT(Take(), ElementsAre("parent:OnDestroy"))
        << "no OnDisable while inactive, no OnDestroy without OnCreate";
}

// The destruction at the end of a frame goes on until nothing is queued, so an object queued by a
// hook does not wait another frame. The one being destroyed finishes with its OnDestroy before the
// newly queued one begins.
TEST_F(SceneLifecycle, DestroyInADestroyHookHappensInTheSameFlush) {
    Recorder& a = scene.CreateObject("a").AddComponent<Recorder>();
    SceneObject& b = scene.CreateObject("b");
    b.AddComponent<Recorder>();
    scene.Step(kFrame);
    a.onDisable = [&b](Recorder&) { Destroy(&b); };
    Take();

    Destroy(&a.gameObject());
    scene.Step(kFrame);

    std::vector<std::string> frame = Take();
    // A fatal check, because end() - 4 is invalid on a shorter journal.
    ASSERT_GE(frame.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(frame.end() - 4, frame.end()),
                ElementsAre("a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"));
    EXPECT_TRUE(scene.roots().empty());
}

// Moving an object recomputes whether it is active from its new ancestors, at once and with the
// same hooks as SetActive. A null parent makes it a root again, placed last among the roots.
TEST_F(SceneLifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject& off = scene.CreateObject("off");
    off.SetActive(false);
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>();
    scene.Step(kFrame);
    Take();

    o.transform().SetParent(&off.transform());
    EXPECT_THAT(Take(), ElementsAre("o:OnDisable"));
    EXPECT_FALSE(o.activeInHierarchy());
    scene.Step(kFrame);
    EXPECT_THAT(Take(), IsEmpty());

    o.transform().SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("o:OnEnable"));
    EXPECT_EQ(o.transform().parent(), nullptr);
    EXPECT_EQ(scene.roots().back().get(), &o);
}

// Empty components for the lookup by type: a search for Base also finds Derived, and neither
// search may return Unrelated.
struct Base : Component {};
struct Derived : Base {};
struct Unrelated : Component {};

// The search goes through components in the order they were registered. Switching an object off
// hides its components without giving up their place, so the hidden one is first again as soon as
// its object is active.
TEST_F(SceneLifecycle, FindFirstActiveFollowsRegistrationOrderAndSkipsInactiveObjects) {
    SceneObject& hidden = scene.CreateObject("hidden");
    Derived& inHidden = hidden.AddComponent<Derived>();
    hidden.SetActive(false);
    scene.CreateObject("plain").AddComponent<Unrelated>();
    Derived& first = scene.CreateObject("first").AddComponent<Derived>();
    Base& second = scene.CreateObject("second").AddComponent<Base>();

    EXPECT_EQ(scene.FindFirstActive<Base>(), &first) << "derived types count; inactive objects do not";
    EXPECT_EQ(scene.FindFirstActive<Derived>(), &first);

    hidden.SetActive(true);
    EXPECT_EQ(scene.FindFirstActive<Base>(), &inHidden);

    DestroyImmediate(&hidden);
    DestroyImmediate(&first.gameObject());
    EXPECT_EQ(scene.FindFirstActive<Base>(), &second);
    EXPECT_EQ(scene.FindFirstActive<Derived>(), nullptr);
    scene.Step(kFrame);  // compaction of the component list keeps the order
    // The new component must go behind the second one, not into a place freed by the destroyed
    // ones, or the search for Base would return it.
    scene.CreateObject("third").AddComponent<Derived>();
    EXPECT_EQ(scene.FindFirstActive<Base>(), &second);
}

// Carries the position its object has in a depth-first walk of the tree below, so a correct search
// yields rising ids.
struct Marker : Component {
    explicit Marker(int i) : id(i) {}
    int id;
};

std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (Marker* m : markers) ids.push_back(m->id);
    return ids;
}

// The markers are added in reverse, so a search by registration order would give the wrong
// sequence. An inactive object cuts off its whole branch: without a1 the walk yields 2, 5, 6, and
// a1x is left out although its own flag is on. Passing true includes inactive objects and gives 2
// to 6.
TEST_F(SceneLifecycle, GetComponentInChildrenSearchesDepthFirstInChildOrder) {
    // root(1) ─ a(2) ─ a1(3, inactive) ─ a1x(4)
    //         │      └ a2(5)
    //         └ b(6)
    SceneObject& root = scene.CreateObject("root");
    SceneObject& a = scene.CreateObject("a", &root.transform());
    SceneObject& a1 = scene.CreateObject("a1", &a.transform());
    SceneObject& a1x = scene.CreateObject("a1x", &a1.transform());
    SceneObject& a2 = scene.CreateObject("a2", &a.transform());
    SceneObject& b = scene.CreateObject("b", &root.transform());
    b.AddComponent<Marker>(6);
    a2.AddComponent<Marker>(5);
    a1x.AddComponent<Marker>(4);
    a1.AddComponent<Marker>(3);
    a.AddComponent<Marker>(2);
    a1.SetActive(false);

    std::vector<Marker*> found;
    root.GetComponentsInChildren(found);
    EXPECT_THAT(Ids(found), ElementsAre(2, 5, 6));
    found.clear();
    root.GetComponentsInChildren(found, true);
    EXPECT_THAT(Ids(found), ElementsAre(2, 3, 4, 5, 6));

    // The root has no marker yet, so the first hit is its first child.
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(a1.GetComponentInChildren<Marker>(), nullptr) << "an inactive object is not searched";
    EXPECT_EQ(a1.GetComponentInChildren<Marker>(true)->id, 3);
    root.AddComponent<Marker>(1);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 1) << "the object itself comes first";
}

// The scene created last is the current one. Destroying another scene leaves that unchanged;
// destroying the current one falls back to a survivor, here the fixture's own scene, and not to
// the older one that is already gone.
TEST_F(SceneLifecycle, CurrentSceneFallsBackToOneThatStillExists) {
    auto older = std::make_unique<Scene>();
    auto newer = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), newer.get());

    older.reset();
    EXPECT_EQ(Scene::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(Scene::Current(), &scene);
}

}  // namespace
