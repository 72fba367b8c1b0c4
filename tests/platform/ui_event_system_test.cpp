/*
 * Drives the UI through scripted pointer input and checks which elements get hit, notified and
 * clicked. A test builds canvases and elements in the fixture's scene, schedules presses and
 * releases for coming frame numbers, then runs the scene so those frames take place. Listeners
 * append to one shared journal and buttons bump counters, which are compared afterwards. Input has
 * to be scheduled before its frame runs, since frame numbers are computed from the current count.
 * Hit tests and group alpha are also queried directly, without running a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Frame length handed to the scene. The expectations count frames, so they do not depend on its
// value.
constexpr float kFrame = 1.0f / 60.0f;

// Writes every pointer notification it receives as "name:Kind".
class PointerJournal : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler {
public:
    // Keeps a reference to the caller's list, so several listeners write into one sequence and the
    // order between elements can be checked.
    explicit PointerJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerDown(const PointerEventData&) override { journal_.push_back(name() + ":Down"); }
    void OnPointerUp(const PointerEventData&) override { journal_.push_back(name() + ":Up"); }
    void OnPointerClick(const PointerEventData&) override { journal_.push_back(name() + ":Click"); }

private:
    std::vector<std::string>& journal_;
};

// A 1080x1920 screen with canvases at scale 1, so canvas units are pixels.
class UiEvents : public ::testing::Test {
protected:
    // Screen size and input source are global state, so they are set before a test creates its
    // canvases or schedules input.
    UiEvents() {
        Input::SetScreenSize({1080, 1920});
        Input::SetSource(&script);
    }
    // Detaches the script while it still exists: this body runs before the members are destroyed,
    // so the global input is not left pointing at a dead object.
    ~UiEvents() override { Input::SetSource(nullptr); }

    // The number of a coming frame, where 0 ahead is the next one to run. With the count at 7,
    // Next() is 8 and Next(2) is 10. The count belongs to Time and not to the scene, so tests work
    // relative to it instead of from zero.
    static std::uint64_t Next(std::uint64_t ahead = 0) { return Time::frameCount() + 1 + ahead; }

    SceneObject& MakeCanvas(const std::string& name, int sortingOrder) {
        SceneObject& object = scene.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // An image covering `area` (bottom-left corner and size, in pixels from the parent's corner).
    SceneObject& Element(SceneObject& parent, const std::string& name, Rect area) {
        SceneObject& object = scene.CreateObject(name, &parent.transform());
        auto& rect = object.AddComponent<RectTransform>();
        // With both anchors and the pivot on the parent's bottom-left corner, the anchored
        // position is the element's own corner and sizeDelta is its full size. Stretched anchors
        // would add the parent's size to it.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = area.min;
        rect.sizeDelta = area.size;
        object.AddComponent<Image>();
        return object;
    }

    // Adds a new listener on each call, so calling it twice on one object makes that object record
    // each event twice.
    PointerJournal& Listen(SceneObject& object) { return object.AddComponent<PointerJournal>(journal); }

    // Searches depth first, a parent before its children, and returns the first match or null. The
    // lambda is held in a std::function so that it can call itself. The cases below dereference
    // the result directly, so the names they use must exist in the tree.
    SceneObject* Find(const std::string& name) const {
        std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
            if (o.name() == name) return &o;
            for (const auto& child : o.children())
                if (SceneObject* found = search(*child)) return found;
            return nullptr;
        };
        for (const auto& root : scene.roots())
            if (SceneObject* found = search(*root)) return found;
        return nullptr;
    }

    // Turns a miss into a word, so hits and misses can be compared as plain strings.
    std::string HitName(Vec2 point) {
        SceneObject* hit = EventSystem::Of(scene).Raycast(point);
        return hit ? hit->name() : "nothing";
    }

    ScriptedInput script;
    Scene scene;
    std::vector<std::string> journal;
};

TEST_F(UiEvents, TheTopMostHittableGraphicTakesTheHit) {
    struct Case {
        std::string name;
        // Applied after the tree is built and before the hit test; null leaves the tree as it is.
        std::function<void()> change;
        Vec2 point;
        std::string expected;
    };
    // The main canvas has back over 0 to 500 and front over 250 to 750 on both axes. frontChild
    // sits at 100 inside front, so it covers 350 to 400, and top covers 400 to 500. Thus (300,
    // 300) lies in back and front, and (450, 450) in those two and top.
    const std::vector<Case> cases{
        {"the later sibling is drawn over the earlier", nullptr, {300, 300}, "front"},
        {"only the earlier sibling covers the point", nullptr, {100, 100}, "back"},
        {"a child is drawn over its parent", nullptr, {370, 370}, "frontChild"},
        {"the higher sorting order wins, though created first", nullptr, {450, 450}, "top"},
        {"nothing covers the point", nullptr, {900, 900}, "nothing"},
        {"a graphic that is no raycast target lets the tap through",
         [this] { Find("front")->GetComponent<Image>()->raycastTarget = false; },
         {300, 300},
         "back"},
        {"a disabled graphic lets the tap through",
         [this] { Find("front")->GetComponent<Image>()->SetEnabled(false); },
         {300, 300},
         "back"},
        {"an inactive element lets the tap through",
         [this] { Find("front")->SetActive(false); },
         {370, 370},
         "back"},
        {"a lower sorting order goes beneath",
         [this] { Find("overlay")->GetComponent<Canvas>()->sortingOrder = -1; },
         {450, 450},
         "front"},
        {"a disabled canvas takes no hits",
         [this] { Find("overlay")->GetComponent<Canvas>()->SetEnabled(false); },
         {450, 450},
         "front"},
    };
    // The changes are lasting, so each case starts from a new tree. The old roots are destroyed
    // immediately: the clearing loop ends only once the root list is empty, and Find must not meet
    // objects of the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (!scene.roots().empty()) scene.DestroyImmediate(*scene.roots().back());
        // Created ahead of main on purpose, so that creation order alone would put it beneath and
        // only the sorting order can bring it on top.
        SceneObject& overlay = MakeCanvas("overlay", 1);
        Element(overlay, "top", {{400, 400}, {100, 100}});
        SceneObject& main = MakeCanvas("main", 0);
        Element(main, "back", {{0, 0}, {500, 500}});
        SceneObject& front = Element(main, "front", {{250, 250}, {500, 500}});
        Element(front, "frontChild", {{100, 100}, {50, 50}});
        if (c.change) c.change();
        EXPECT_EQ(HitName(c.point), c.expected);
    }
}

TEST_F(UiEvents, PointerDownBubblesToTheNearestHandlerWithinTheCanvas) {
    SceneObject& outside = scene.CreateObject("outside");
    Listen(outside);
    SceneObject& canvas = MakeCanvas("canvas", 0);
    // Puts a listening object above the canvas, which shows that the search for a handler stops at
    // the canvas.
    canvas.transform().SetParent(&outside.transform());
    SceneObject& panel = Element(canvas, "panel", {{0, 0}, {500, 500}});
    // Two listeners on one object: both must hear an event, and both hear it before the next kind
    // is sent, hence the pairs in the journal.
    Listen(panel);
    Listen(panel);
    Element(panel, "icon", {{10, 10}, {50, 50}});
    Element(canvas, "bare", {{600, 600}, {50, 50}});

    // The second tap starts two frames after the first, which leaves each of them two of the four
    // frames run below.
    script.Tap(Next(), {20, 20});     // the icon has no handler: both of its parent's hear the tap
    script.Tap(Next(2), {610, 610});  // no handler up to the canvas: the object above it hears nothing
    scene.Run(4, kFrame);

    // The hits are the bare images themselves. Being hit does not require a handler; the handler
    // is looked up from the hit element upwards.
    EXPECT_EQ(HitName({20, 20}), "icon");
    EXPECT_EQ(HitName({610, 610}), "bare");
    EXPECT_THAT(journal, ElementsAre("panel:Down", "panel:Down", "panel:Up", "panel:Up", "panel:Click",
                                     "panel:Click"));
}

TEST_F(UiEvents, AClickNeedsThePressAndTheReleaseOverTheSameElement) {
    SceneObject& canvas = MakeCanvas("canvas", 0);
    Listen(Element(canvas, "a", {{0, 0}, {100, 100}}));
    Listen(Element(canvas, "b", {{200, 0}, {100, 100}}));

    // The offsets are taken from one frame count, since nothing runs until all input is scheduled.
    // The last events fall at offset 11, the twelfth frame, and 14 frames are run.
    script.Down(Next(0), {50, 50});
    script.Up(Next(2), {250, 50});  // released over b: a hears its release but no click
    script.Down(Next(4), {50, 50});
    script.Up(Next(6), {60, 60});  // released over a, elsewhere on it
    script.Down(Next(8), {500, 500});
    script.Up(Next(9), {50, 50});  // pressed over nothing
    script.Down(Next(11), {250, 50});
    // Both events share a frame number, and neither may be lost: the journal still shows press,
    // release and click in that order.
    script.Up(Next(11), {250, 50});  // pressed and released within one frame
    scene.Run(14, kFrame);

    EXPECT_THAT(journal,
                ElementsAre("a:Down", "a:Up", "a:Down", "a:Up", "a:Click", "b:Down", "b:Up", "b:Click"));
}

TEST_F(UiEvents, AGroupThatDoesNotBlockRaycastsLetsNothingThroughToItsChildren) {
    SceneObject& canvas = MakeCanvas("canvas", 0);
    // Covers the same area as the screen added after it, so it receives the tap only when the
    // screen and the button inside it both let the tap pass.
    Listen(Element(canvas, "behind", {{0, 0}, {500, 500}}));
    SceneObject& screen = Element(canvas, "screen", {{0, 0}, {500, 500}});
    Listen(screen);
    auto& group = screen.AddComponent<CanvasGroup>();
    SceneObject& buttonObject = Element(screen, "button", {{100, 100}, {100, 100}});
    Listen(buttonObject);
    int clicks = 0;
    buttonObject.AddComponent<Button>().onClick.listeners().Add([&] { ++clicks; });

    // The flag on the screen's group also covers the button below it, so neither the button's
    // listener nor its onClick may react.
    group.blocksRaycasts = false;
    script.Tap(Next(), {150, 150});
    scene.Run(2, kFrame);
    EXPECT_THAT(journal, ElementsAre("behind:Down", "behind:Up", "behind:Click"));
    EXPECT_EQ(clicks, 0);

    // The journal only grows, so it is emptied to check the second tap by itself. This time the
    // button handles the tap, and neither its parent nor the element behind hears it.
    journal.clear();
    group.blocksRaycasts = true;
    script.Tap(Next(), {150, 150});
    scene.Run(2, kFrame);
    EXPECT_THAT(journal, ElementsAre("button:Down", "button:Up", "button:Click"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, GroupAlphaMultipliesDownUnlessAGroupIgnoresItsParents) {
    SceneObject& canvas = MakeCanvas("canvas", 0);
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& screen = Element(canvas, "screen", {{0, 0}, {500, 500}});
    auto& screenGroup = screen.AddComponent<CanvasGroup>();
    screenGroup.alpha = 0.5f;
    screenGroup.interactable = false;
    SceneObject& label = Element(screen, "label", {{0, 0}, {10, 10}});
    SceneObject& popup = Element(screen, "popup", {{0, 0}, {10, 10}});
    auto& popupGroup = popup.AddComponent<CanvasGroup>();
    popupGroup.alpha = 0.8f;
    // Cuts the popup off from the groups above it, so its alpha stays 0.8 instead of 0.8 * 0.25 =
    // 0.2, and the screen's interactable = false does not reach it.
    popupGroup.ignoreParentGroups = true;

    std::vector<DrawItem> items;
    BuildDrawList(*canvas.GetComponent<Canvas>(), items);
    // The canvas object has no image, so three graphics remain, the parent ahead of its children:
    // screen, label, popup. This is an ASSERT because the lines below index into the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(&items[1].graphic->gameObject(), &label);
    // 0.5 from the canvas times 0.5 from the screen. The screen's own group applies to its own
    // image as well as to the label.
    EXPECT_FLOAT_EQ(items[0].group.alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[1].group.alpha, 0.25f);
    EXPECT_FALSE(items[1].group.interactable);
    EXPECT_FLOAT_EQ(items[2].group.alpha, 0.8f);
    EXPECT_TRUE(items[2].group.interactable);
    // The walk up from one element agrees with the walk down the tree.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveOf(label).alpha, 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveOf(popup).alpha, 0.8f);

    // Leaves just the canvas group above the label, so alpha returns to 0.5 and the screen's
    // interactable = false no longer applies.
    screenGroup.SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveOf(label).alpha, 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectiveOf(label).interactable);
}

TEST_F(UiEvents, AButtonClicksOnlyWhileInteractable) {
    SceneObject& canvas = MakeCanvas("canvas", 0);
    SceneObject& panel = Element(canvas, "panel", {{0, 0}, {500, 500}});
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& button = Element(panel, "button", {{0, 0}, {100, 100}}).AddComponent<Button>();
    int clicks = 0;
    button.onClick.listeners().Add([&] { ++clicks; });

    // Next() is evaluated on each call, so every tap is scheduled relative to the frames already
    // run. Two frames give it time for both press and release.
    auto tap = [&] {
        script.Tap(Next(), {50, 50});
        scene.Run(2, kFrame);
    };
    tap();
    EXPECT_EQ(clicks, 1);
    // The button's own flag and the group's are switched off one at a time, each with the other
    // on, so either one alone must be enough to stop the click. The last tap shows that nothing
    // stays blocked afterwards.
    button.interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    group.interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, ClicksAreHandledBeforeTheFramesUpdates) {
    // Records the click count as its Update sees it, once per frame. The pointer must be set
    // before the first frame runs, because Update reads through it without a check.
    struct Reader : Component {
        const int* clicks = nullptr;
        std::vector<int> seen;
        void Update() override { seen.push_back(*clicks); }
    };
    SceneObject& canvas = MakeCanvas("canvas", 0);
    auto& button = Element(canvas, "button", {{0, 0}, {100, 100}}).AddComponent<Button>();
    int clicks = 0;
    button.onClick.listeners().Add([&] { ++clicks; });
    auto& reader = scene.CreateObject("reader").AddComponent<Reader>();
    reader.clicks = &clicks;

    // The tap begins in the second of the three frames. The third Update already sees the click,
    // which gives 0, 0, 1.
    script.Tap(Next(1), {50, 50});
    scene.Run(3, kFrame);

    EXPECT_THAT(reader.seen, ElementsAre(0, 0, 1));
}

TEST_F(UiEvents, IsPointerOverUiFollowsThePointer) {
    SceneObject& canvas = MakeCanvas("canvas", 0);
    Element(canvas, "panel", {{0, 0}, {100, 100}});
    EventSystem& events = EventSystem::Of(scene);

    // Press and release lie in consecutive frames and the scene is stepped one frame at a time, so
    // the answer can be read in between. The release at (700, 700) is off the panel and already
    // counts in its own frame.
    script.Down(Next(), {50, 50});
    script.Up(Next(1), {700, 700});
    scene.Step(kFrame);
    EXPECT_TRUE(events.IsPointerOverUI());
    scene.Step(kFrame);
    EXPECT_FALSE(events.IsPointerOverUI());
}

}  // namespace
