// Coins: counted, saved at once, burst on the UI and pulled from the world to a counter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "feedback/collectables_manager.h"
#include "feedback/collectables_screenspace_destination.h"
#include "feedback/collectables_ui_effect.h"
#include "feedback/no_money_text_toggler.h"
#include "feedback_fixture.h"
#include "flow/level_manager_base.h"
#include "platform/prefs.h"
#include "platform/ui/ui_coordinates.h"
#include "support/temp_dir.h"

using namespace feedback_test;
using engine::Vec2;

namespace {

// Follows coins from the moment they are collected to the saved total, the burst on the UI and the
// flight to a counter on screen. The manager and the tests share two integer variables, the total
// and the level's own count, so a test can set amounts and read results on either side. Each
// test's preferences live in a temporary folder, opened before any manager exists. Components are
// mostly put on an inactive object, wired, and only then switched on, so that they are enabled
// with their references in place.
std::shared_ptr<IntVariable> Counter(int value) {
    auto v = std::make_shared<IntVariable>();
    v->SetValue(value);
    return v;
}

class Collectables : public FeedbackFixture {
protected:
    // The folder is a member and so is already built when the constructor's body opens the store
    // in it.
    Collectables() { engine::Prefs::Open(dir.string()); }

    // The object stays inactive until both variables are assigned, so the manager never becomes
    // active without them.
    CollectablesManager& AddManager(int multiplier = 1) {
        engine::SceneObject& o = scene.CreateObject("Coins");
        o.SetActive(false);
        auto& manager = o.AddComponent<CollectablesManager>();
        manager.collectedTotal = total;
        manager.collectedOnLevel = onLevel;
        // Left alone for 1, so a test that asks for nothing special runs on the component's own
        // default.
        if (multiplier != 1) manager.multiplier = multiplier;
        o.SetActive(true);
        return manager;
    }

    // Reads the whole file as text, past the store's memory; a file that does not exist gives an
    // empty string.
    std::string PrefsFile() const {
        std::ifstream in(dir / "prefs.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test_support::TempDir dir{"coins"};
    std::shared_ptr<IntVariable> total = Counter(0);
    std::shared_ptr<IntVariable> onLevel = Counter(0);
};

// The level's coins are already in the total when the level ends, so only the rest is added: coins
// * (multiplier - 1). Five coins at 3 add 10 and bring 100 to 110; at 1 they add nothing, and at 0
// they add -5.
TEST_F(Collectables, TheLevelsCoinsAreWorthTheMultiplierAndAManagerStartsAtOne) {
    EXPECT_EQ(CollectablesManager().multiplier, 1) << "the default keeps the coins as counted";
    struct Case {
        int multiplier;
        int coins;
        int bonus;
    };
    // clang-format off
    const std::vector<Case> cases{
        {1, 5, 0},
        {3, 5, 10},
        {2, 0, 0},
        {0, 5, -5},   // as authored: a multiplier of 0 takes the level's coins back
    };
    // clang-format on
    CollectablesManager& manager = AddManager();
    for (const Case& c : cases) {
        manager.multiplier = c.multiplier;
        // Both variables are set again for each row, as the call changes the total and would carry
        // one row's bonus into the next.
        total->SetValue(100);
        onLevel->SetValue(c.coins);
        manager.AddCollectedOnLevelToTotal();
        EXPECT_EQ(manager.totalOnLevel, c.bonus) << c.multiplier;
        EXPECT_EQ(manager.Total(), 100 + c.bonus) << c.multiplier;
    }
}

TEST_F(Collectables, EveryCoinIsStoredAtOnceAndReadBackOnTheNextLevelLoad) {
    CollectablesManager& manager = AddManager();
    // The load comes first because it reads the stored total into the variable; with an empty
    // store that is 0.
    LevelManagerBase::LevelLoadedEvent.Raise(nullptr);
    EXPECT_EQ(manager.Total(), 0);
    manager.CollectablesCollected_EventHandler({0, 0, 0});
    manager.CollectablesCollected_EventHandler({0, 0, 0});
    EXPECT_EQ(manager.Total(), 2);
    EXPECT_EQ(manager.OnLevel(), 2);
    // The value is readable from the store at once, before the flush below writes it to the file.
    EXPECT_EQ(engine::Prefs::GetInt("CollectablesCount"), 2);
    // The file follows at the game's next moment worth a write (the level's end, say).
    ASSERT_TRUE(engine::Prefs::Flush());
    EXPECT_THAT(PrefsFile(), ::testing::HasSubstr("\"CollectablesCount\": 2"));

    // A restart: the store is read from the file again, the variables start from their
    // authored values and a new manager loads the first level.
    engine::DestroyImmediate(&manager.gameObject());
    engine::Prefs::Open(dir.string());
    // Fresh variables at 0 make sure that the 2 found below can only have come from the file.
    total = Counter(0);
    onLevel = Counter(0);
    CollectablesManager& restarted = AddManager();
    LevelManagerBase::LevelLoadedEvent.Raise(nullptr);
    EXPECT_EQ(restarted.Total(), 2) << "the coins survive the restart";
    EXPECT_EQ(restarted.OnLevel(), 0) << "a new level starts its own count";
}

TEST_F(Collectables, ATotalAtTheLargestCountStaysThereAndIsSavedThatWay) {
    constexpr int kMost = std::numeric_limits<int>::max();
    CollectablesManager& manager = AddManager(3);
    // One below the largest count, so the first coin just fits and the second has to be held at
    // the limit for both variables.
    total->SetValue(kMost - 1);
    onLevel->SetValue(kMost - 1);
    manager.CollectablesCollected_EventHandler({0, 0, 0});
    manager.CollectablesCollected_EventHandler({0, 0, 0});
    EXPECT_EQ(manager.Total(), kMost);
    EXPECT_EQ(manager.OnLevel(), kMost);
    // The bonus alone is twice the largest count, so it has to be held at the limit, and so does
    // its sum with a total already there.
    manager.AddCollectedOnLevelToTotal();  // twice the level's coins again, far past the largest
    EXPECT_EQ(manager.totalOnLevel, kMost);
    EXPECT_EQ(manager.Total(), kMost);
    EXPECT_EQ(engine::Prefs::GetInt("CollectablesCount"), kMost) << "never saved wrapped to negative";

    // A multiplier of 0 takes a whole level back without running past the smallest count.
    manager.multiplier = 0;
    // The bonus is minus the largest count, which is the same number as this total. Their sum lies
    // far below the smallest count, so the total must stop there and not wrap to positive.
    total->SetValue(std::numeric_limits<int>::min() + 1);
    onLevel->SetValue(kMost);
    manager.AddCollectedOnLevelToTotal();
    EXPECT_EQ(manager.Total(), std::numeric_limits<int>::min());
}

class Burst : public Collectables {
protected:
    // Origin and target stand on the same vertical line, at 0.4 and 0.95 of the height, so the
    // flight goes upwards. The completion counter is connected before the object is switched on
    // and misses no announcement.
    Burst() {
        origin = &Element("Origin", {0.5f, 0.4f});
        target = &Element("Target", {0.5f, 0.95f});
        engine::SceneObject& o = scene.CreateObject("Burst");
        o.SetActive(false);
        effect = &o.AddComponent<CollectablesUIEffect>();
        effect->coinTemplate = CoinTemplate();
        effect->originAnchor = origin;
        effect->destinationAnchor = target;
        effect->count = 6;
        completions = std::make_unique<engine::Connection>(
            effect->EffectCompleteEvent.Connect([this] { ++completed; }));
        o.SetActive(true);
    }

    engine::RectTransform& Element(const char* name, Vec2 anchor) {
        engine::SceneObject& o = scene.CreateObject(name, &canvasObject.transform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        // Both anchors share one point, so the element keeps its size and does not stretch with
        // the canvas.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = {120, 120};
        return rect;
    }

    int ActiveCoins() const {
        int n = 0;
        // An empty reference counts as no coin, so the count also works when instances holds coins
        // that are gone.
        for (const auto& coin : effect->instances) n += coin && coin->activeSelf();
        return n;
    }

    engine::RectTransform* origin = nullptr;
    engine::RectTransform* target = nullptr;
    CollectablesUIEffect* effect = nullptr;
    int completed = 0;
    // Declared last and so destroyed first: the connection goes before the counter its callback
    // writes to.
    std::unique_ptr<engine::Connection> completions;
};

TEST_F(Burst, CoinsRingTheOriginThenAllReachTheDestinationAndItCompletesOnce) {
    effect->offset = 0;  // no jitter: the ring's angles are i / count of a turn
    effect->count = 4;
    effect->DoEffect();
    ASSERT_EQ(effect->destinations.size(), 4u);
    // clang-format off
    const std::vector<Vec2> ring{{0, 100}, {200, 0}, {0, -100}, {-200, 0}};
    // clang-format on
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // The ring starts straight up and runs clockwise on an ellipse 200 wide and 100 high from
        // its centre. Coin 1 of 4 is a quarter turn on, at (200, 0). The tolerance absorbs the
        // tiny remainder that sine and cosine leave where zero is expected.
        EXPECT_NEAR(effect->destinations[i].x, ring[i].x, 1e-3f) << i;
        EXPECT_NEAR(effect->destinations[i].y, ring[i].y, 1e-3f) << i;
    }
    // The destination, seen from the origin.
    const Vec2 expected =
        engine::ScreenPointToLocal(origin->gameObject(), engine::ScreenCenter(target->gameObject()));
    EXPECT_NEAR(effect->destination.y, expected.y, 1e-3f);
    // The target lies above the origin, so its height seen from there must be positive.
    EXPECT_GT(effect->destination.y, 0);

    scene.Run(20, kFrame);  // 0.28 s of ring, at most 0.8 s of flight
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_FLOAT_EQ(effect->progress, 1.0f);
    // Coins land one by one, yet the end of the burst is announced a single time.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(effect->playing());
}

TEST_F(Burst, ZeroDurationsFinishAtOnceWithoutNaN) {
    // With both durations at zero, progress computed as elapsed over duration would be 0 / 0; the
    // burst has to treat such a phase as finished.
    effect->durationA = 0;
    effect->durationB = 0;
    effect->DoEffect();
    // Looked at before any frame has run, so the positions set by DoEffect itself are covered too.
    for (const auto& coin : effect->instances) {
        const Vec2 p = engine::PivotScreenPoint(*coin);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    scene.Run(3, kFrame);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(effect->progress, 1.0f);
}

TEST_F(Burst, ABurstOfNoCoinsStillRunsItsPhasesAndCompletesOnce) {
    // The phases run on time and not on coins landing, so an empty burst takes as long to complete
    // as a full one.
    effect->count = 0;
    effect->DoEffect();
    scene.Run(3, kFrame);
    EXPECT_EQ(completed, 0) << "0.28 s of ring, then the flight";
    scene.Run(10, kFrame);
    EXPECT_EQ(completed, 1);
}

TEST_F(Burst, ANewBurstEndsTheOneInFlightAndStrandsNoCoin) {
    effect->DoEffect();
    scene.Run(3, kFrame);
    // Copied, because the second DoEffect refills instances and the first burst's coins could not
    // be followed otherwise.
    std::vector<engine::Ref<engine::SceneObject>> first(effect->instances.begin(), effect->instances.end());
    effect->DoEffect();
    // Counted before another frame runs: starting the new burst closes the old one within the same
    // call.
    EXPECT_EQ(completed, 1) << "the first burst is announced as done";
    // Every coin is either back in the pool or flying in the new burst.
    for (const auto& coin : first) {
        const bool reused =
            std::find(effect->instances.begin(), effect->instances.end(), coin) != effect->instances.end();
        // A coin that is neither reused nor inactive would be stranded on the screen with no burst
        // moving it.
        EXPECT_TRUE(reused || !coin->activeSelf());
    }
    scene.Run(20, kFrame);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(ActiveCoins(), 0);
    for (const auto& coin : first) EXPECT_FALSE(coin->activeSelf());
}

TEST_F(Burst, HidingTheBurstHandsItsCoinsBack) {
    effect->DoEffect();
    scene.Run(2, kFrame);
    EXPECT_GT(ActiveCoins(), 0);
    std::vector<engine::Ref<engine::SceneObject>> coins(effect->instances.begin(), effect->instances.end());
    effect->gameObject().SetActive(false);
    // The coins are switched off by hiding the effect itself, with no frame in between, since a
    // hidden effect has no later moment to do it.
    for (const auto& coin : coins) EXPECT_FALSE(coin->activeSelf());
    effect->gameObject().SetActive(true);
    effect->DoEffect();
    // The same object coming first again shows that the coins went back to the pool and were not
    // replaced by new ones.
    EXPECT_EQ(effect->instances.front(), coins.front()) << "the pool has them again";
}

class Destination : public Collectables {
protected:
    Destination() {
        engine::SceneObject& o = scene.CreateObject("Counter", &canvasObject.transform());
        o.SetActive(false);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.9f, 0.95f};
        counter = &o.AddComponent<CollectablesScreenspaceDestination>();
        counter->coinTemplate = CoinTemplate();
        counter->pulseDuration = 0.5f;
        // A constant curve gives the same scale of 1.5 at every moment of the pulse, so the test
        // need not hit an exact time.
        counter->pulsateCurve = engine::Curve::Constant(1.5f);
        o.SetActive(true);
    }
    CollectablesScreenspaceDestination* counter = nullptr;
};

TEST_F(Destination, ACoinFliesFromTheWorldPointToTheCounterAndItPulses) {
    const engine::Vec3 world(0, 0, 5);
    // A trial call that gives the flight's end on screen, its time and a coin placed at the start;
    // it launches nothing, and the values are used to time the real flight below.
    auto [end, travel, coin] = counter->GetElementFromPool(world);
    ASSERT_NE(coin, nullptr);
    const engine::Vec3 seen = camera.WorldToScreenPoint(world);
    const Vec2 start(seen.x, seen.y);
    EXPECT_NEAR(engine::PivotScreenPoint(*coin).x, start.x, 0.05f);
    // Travel time is the distance on screen at 2000 pixels a second, so 1000 pixels take 0.5 s.
    EXPECT_NEAR(travel, glm::distance(start, end) / 2000.0f, 1e-5f);
    // The trial coin goes back to the pool, as no flight will ever bring it in.
    pools.Deactivate(*coin);

    counter->Collectable_CollectedEvent(world);
    // The flight time is rounded up to whole frames, and one more frame lets the pulse that starts
    // on arrival set its scale.
    scene.Run(static_cast<int>(std::ceil(travel / kFrame)) + 1, kFrame);
    EXPECT_TRUE(counter->pulseCoroutingRunning);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.5f);
    scene.Run(6, kFrame);
    EXPECT_FALSE(counter->pulseCoroutingRunning);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f);
}

TEST_F(Destination, AHiddenCounterTakesNoCoinAndAPulseCutShortLeavesItReady) {
    counter->gameObject().SetActive(false);
    counter->Collectable_CollectedEvent({0, 0, 5});
    // Coins are parented to the counter, so no children means that none was taken from the pool.
    EXPECT_EQ(counter->gameObject().children().size(), 0u);

    counter->gameObject().SetActive(true);
    counter->OnTravelComplete();  // a coin that starts on the centre arrives at once
    EXPECT_TRUE(counter->pulseCoroutingRunning);
    counter->gameObject().SetActive(false);
    // Switching off in mid-pulse has to lower the flag and restore the scale by itself; the pulse
    // gets no further frame in which to finish.
    EXPECT_FALSE(counter->pulseCoroutingRunning);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f);
}

// Each row plays a series of amounts, one per frame. A counter that was at 0 all along leaves the
// text untouched, a drop from 5 to 0 shows it, a rise to 1 hides it, and -2 counts as nothing
// left, just like 0.
TEST(NoMoneyText, ShowsOnlyWhenTheAmountChangesToNothing) {
    struct Case {
        std::vector<int> amounts;
        int shownAfter;  // -1: left as it was
    };
    // clang-format off
    const std::vector<Case> cases{
        {{0, 0, 0}, -1},
        {{5, 0}, 1},
        {{0, 1}, 0},
        {{3, -2}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        engine::Scene scene;
        engine::SceneObject& text = scene.CreateObject("NoMoney");
        engine::SceneObject& o = scene.CreateObject("Toggler");
        auto& toggler = o.AddComponent<NoMoneyTextToggler>();
        // The amount starts at 0, so a leading 0 in a row is no change.
        toggler.currentAmount = Counter(0);
        toggler.noMoneyTextWrapper = &text;
        for (int amount : c.amounts) {
            toggler.currentAmount->SetValue(amount);
            // A frame runs after each amount, so the 5 is seen before the 0 replaces it.
            scene.Step(kFrame);
        }
        // The text object is created active, so a row that must leave it alone expects it still
        // shown.
        if (c.shownAfter < 0)
            EXPECT_TRUE(text.activeSelf()) << "untouched";
        else
            EXPECT_EQ(text.activeSelf(), c.shownAfter == 1) << c.amounts.back();
    }
}

}  // namespace
