#include "feedback/rewards.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/ball.h"
#include "board/spawner.h"
#include "feedback/collectables_manager.h"
#include "feedback/collectables_screenspace_destination.h"
#include "feedback/collectables_ui_effect.h"
#include "feedback/text_bubbles_manager.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"
#include "player/attack_state.h"

namespace {
constexpr std::size_t kStackCapacity = 32;  // far more bubbles than one chain shows at once
}

void Rewards::Describe(engine::Fields& f) {
    f("missBubble", missBubble)("missText", missText);
    f("mergeBubble", mergeBubble)("bubbleLift", bubbleLift)("coinsPerMerge", coinsPerMerge)("maxChainBonus",
                                                                                            maxChainBonus);
    f("bubbleCeiling", bubbleCeiling)("bubbleRise", bubbleRise);
    f("stackSpacing", stackSpacing)("stackRadius", stackRadius)("coinDelay", coinDelay)("coinInterval",
                                                                                        coinInterval);
    f("burstDelay", burstDelay)("burstPatience", burstPatience)("minBurstCoins", minBurstCoins)(
        "maxBurstCoins", maxBurstCoins);
}

void Rewards::OnCreate() {
    shown_.reserve(kStackCapacity);
    Subscribe<&Rewards::OnBallMerged>(Ball::MergedEvent);
    Subscribe<&Rewards::OnPlayerSpawnAllowed>(Spawner::PlayerSpawnAllowedEvent);
    Subscribe<&Rewards::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
    Subscribe<&Rewards::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Subscribe<&Rewards::OnMissed>(FSM::AttackState::MissedEvent);
}

void Rewards::OnMissed(engine::Vec3 firedFrom) {
    if (TextBubblesManager* bubbles = TextBubblesManager::Instance(); bubbles && missBubble)
        bubbles->RequestBubble_UI(missBubble, firedFrom + engine::Vec3(0, bubbleLift, 0), missText);
}

void Rewards::OnPlayerSpawnAllowed() {
    chainStep_ = 0;
}

// A level won on a chain ends with the board still moving, so no new ball was allowed: the next
// level's first merge is a first link all the same.
void Rewards::OnLevelLoaded(Level*) {
    chainStep_ = 0;
}

void Rewards::OnBallMerged(Ball* ball) {
    if (!ball) return;
    ++chainStep_;
    const engine::Vec3 at = ball->transform().position();
    if (TextBubblesManager* bubbles = TextBubblesManager::Instance(); bubbles && mergeBubble) {
        const int value = Spawner::IndexToValue.at(static_cast<std::size_t>(ball->index));
        // The position is worked out before the new bubble is requested, so the bubble is never
        // stacked above itself.
        const engine::Vec2 screen =
            StackedScreenPoint(bubbles->WorldToScreen(at + engine::Vec3(0, bubbleLift, 0)));
        // A bubble beyond the capacity is still shown but not recorded, so later bubbles do not
        // stack above it.
        if (TextBubble* bubble = bubbles->RequestBubble_UI(
                mergeBubble, screen, TextBubblesPoolManager::GetScoreString_Boost(value));
            bubble && shown_.size() < kStackCapacity)
            shown_.push_back({engine::Ref<TextBubble>(bubble), screen});
    }

    // With 1 coin per merge and a bonus of at most 4, a chain pays 1, 2, 3, 4, 5 and then 5 for
    // every further merge. Negative settings end at 0 coins.
    const int coins = std::max(0, coinsPerMerge + std::min(chainStep_ - 1, maxChainBonus));
    if (CollectablesManager* collectables = CollectablesManager::Instance())
        for (int i = 0; i < coins; ++i) collectables->CollectablesCollected_EventHandler(at);
    if (coins > 0) StartRoutine(CoinsLater(at, coins));
}

engine::Routine Rewards::CoinsLater(engine::Vec3 from, int coins) {
    co_await engine::WaitSeconds(coinDelay);
    // Looked up after the wait, because the counter on screen may have changed meanwhile. The
    // flight runs as the counter's own routine, not as one of this component.
    if (CollectablesScreenspaceDestination* counter = CoinCounter())
        counter->StartRoutine(counter->MoveToDestination_Multiple(from, coins, coinInterval));
}

// A bubble starts a step above every bubble still rising in its column (where they are now, not
// where they started). The bubbles rise along the same easing curve, which slows as it goes, so
// one that starts above another never runs into it, and one that started below would catch up:
// hence above all of them, not just the ones in the way.
engine::Vec2 Rewards::StackedScreenPoint(engine::Vec2 screenPoint) {
    std::erase_if(shown_, [](const Shown& s) { return !s.bubble || !s.bubble->showing(); });
    // Canvas units to pixels, through the bubbles' container.
    float pixelsPerUnit = 1;
    if (TextBubblesManager* bubbles = TextBubblesManager::Instance(); bubbles && bubbles->container) {
        const engine::SceneObject& container = bubbles->container->gameObject();
        pixelsPerUnit =
            engine::LocalToScreenPoint(container, {0, 1}).y - engine::LocalToScreenPoint(container, {0, 0}).y;
    }
    const float highest = engine::Input::screenSize().y - (bubbleCeiling + bubbleRise) * pixelsPerUnit;
    const float width = stackRadius * pixelsPerUnit;
    // A stack grown up to the HUD goes on beside it, first on the side with more room.
    const float side = screenPoint.x < engine::Input::screenSize().x * 0.5f ? 1.0f : -1.0f;
    // With no room anywhere, the lowest free place: over the HUD rather than on another bubble.
    engine::Vec2 lowest{0, std::numeric_limits<float>::infinity()};
    for (const float column : {0.0f, 1.0f, -1.0f, 2.0f, -2.0f}) {
        const engine::Vec2 point = StackedAbove(
            {screenPoint.x + column * side * width, std::min(screenPoint.y, highest)}, pixelsPerUnit);
        if (point.y <= highest) return point;
        if (point.y < lowest.y) lowest = point;
    }
    return lowest;
}

engine::Vec2 Rewards::StackedAbove(engine::Vec2 screenPoint, float pixelsPerUnit) {
    const float width = stackRadius * pixelsPerUnit, step = stackSpacing * pixelsPerUnit;
    engine::Vec2 point = screenPoint;
    for (Shown& s : shown_) {
        s.at = engine::PivotScreenPoint(s.bubble->gameObject());
        if (std::abs(s.at.x - screenPoint.x) < width && s.at.y > screenPoint.y - step)
            point.y = std::max(point.y, s.at.y + step);
    }
    return point;
}

CollectablesScreenspaceDestination* Rewards::CoinCounter() {
    // The counter is kept between calls and searched for again once it is gone or inactive, as
    // when another screen takes over.
    if (!counter_ || !counter_->gameObject().activeInHierarchy())
        if (engine::Scene* scene = engine::Scene::Current())
            counter_ = scene->FindFirstActive<CollectablesScreenspaceDestination>();
    return counter_.get();
}

void Rewards::OnGameStateChanged(GameStateChange change) {
    if (!change.Won()) return;
    if (CollectablesManager* collectables = CollectablesManager::Instance())
        collectables->AddCollectedOnLevelToTotal();
    StartRoutine(BurstLater());
}

// The level-complete screen's burst is looked up once a scene: the burst waits for the screen
// over many frames, and a walk of the scene on each was a tenth of a headless run.
CollectablesUIEffect* Rewards::ShownBurst() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    if (!burst_ || burst_->gameObject().scene() != scene) burst_ = scene->FindFirst<CollectablesUIEffect>();
    return burst_ && burst_->gameObject().activeInHierarchy() ? burst_.get() : nullptr;
}

// The level-complete screen may be held back a while (the win's beat, however long the blend
// rule makes it): the burst waits for the screen to come in, then its own delay after that.
engine::Routine Rewards::BurstLater() {
    for (float waited = 0; !ShownBurst(); waited += engine::Time::deltaTime()) {
        if (waited > burstPatience) co_return;
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(burstDelay);
    CollectablesUIEffect* burst = ShownBurst();
    const CollectablesManager* collectables = CollectablesManager::Instance();
    const int earned = collectables ? collectables->OnLevel() : 0;
    if (!burst || earned <= 0) co_return;
    burst->count = std::clamp(earned, std::min(minBurstCoins, maxBurstCoins), maxBurstCoins);
    burst->DoEffect();
}
