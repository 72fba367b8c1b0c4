#pragma once
// Rewards: what the player earns. Every merge floats a "+N" bubble (N the merged ball's new
// value) up from the ball and pays coins, which fly from the ball to the coin counter on screen;
// the later merges of one shot's chain pay more. Bubbles of a chain that would land on each other
// stack upwards so each stays readable. On level complete the level's coins are worth
// `multiplier` times over (CollectablesManager) and burst into the counter of the
// level-complete screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/template.h"

class Ball;
class CollectablesScreenspaceDestination;
class CollectablesUIEffect;
class Level;
class TextBubble;
struct GameStateChange;

class Rewards : public engine::Component {
public:
    static constexpr const char* TypeName = "Rewards";
    std::shared_ptr<engine::Template> mergeBubble;
    // A shot that struck nothing says so where it was fired from.
    std::shared_ptr<engine::Template> missBubble;
    std::string missText = "Miss";
    float bubbleLift = 0.75f;  // world units above the ball: the bubble starts clear of its number
    int coinsPerMerge = 1;
    int maxChainBonus = 4;     // extra coins for the later merges of a chain, at most
    float stackSpacing = 110;  // canvas units between stacked bubbles
    float stackRadius = 150;   // canvas units across: bubbles started closer than this stack
    // Canvas units from the top of the screen that no bubble reaches: the HUD and the coin
    // counter stay readable, and so does the combo's "x2!" in its band just under them (the
    // shipped rewards reach down past it). A bubble that would rise into them starts lower,
    // beside the stack.
    float bubbleCeiling = 340;
    float bubbleRise = 300;      // canvas units from a bubble's start to the top of its text at its largest
    float coinDelay = 0.2f;      // the bubble reads first, then its coins fly off
    float coinInterval = 0.08f;  // seconds between the coins of one merge
    float burstDelay = 0.45f;    // after the level-complete screen starts to show
    float burstPatience = 5;     // seconds to wait for that screen before giving the burst up
    int minBurstCoins = 6;       // a level of few merges still gets a proper burst
    int maxBurstCoins = 12;

    void Describe(engine::Fields& f) override;

    // Merges since the player's last shot (0 while the board is still, and on a new level).
    int chainStep() const { return chainStep_; }

protected:
    void OnCreate() override;

private:
    void OnBallMerged(Ball* ball);
    void OnPlayerSpawnAllowed();
    void OnLevelLoaded(Level* level);
    void OnMissed(engine::Vec3 firedFrom);
    void OnGameStateChanged(GameStateChange change);
    engine::Vec2 StackedScreenPoint(engine::Vec2 screenPoint);
    // `screenPoint` raised above every bubble still rising in its column.
    engine::Vec2 StackedAbove(engine::Vec2 screenPoint, float pixelsPerUnit);
    CollectablesScreenspaceDestination* CoinCounter();
    engine::Routine BurstLater();
    // The level-complete screen's coin burst while that screen shows, else nullptr.
    CollectablesUIEffect* ShownBurst();
    engine::Routine CoinsLater(engine::Vec3 from, int coins);

    struct Shown {
        engine::Ref<TextBubble> bubble;
        engine::Vec2 at;  // where it is now, in pixels
    };
    std::vector<Shown> shown_;  // the bubbles of the current chain still on screen
    engine::Ref<CollectablesScreenspaceDestination> counter_;
    engine::Ref<CollectablesUIEffect> burst_;
    int chainStep_ = 0;
};
