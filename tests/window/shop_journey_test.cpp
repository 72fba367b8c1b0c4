// The shop, played with scripted taps: opened from the menu, a skin not owned asks before it is
// bought, a purchase short of coins is refused in words, one that goes through is worn at once
// by the balls and kept, and the close button returns to the menu. Opened from a win, a backdrop
// bought there is drawn behind the board at once, and the close button goes back to the win,
// which pays nothing a second time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "board/ball_parameters.h"
#include "board/ball_skins.h"
#include "feedback/backdrop_shift.h"
#include "feedback/backdrops.h"
#include "feedback/collectables_ui_effect.h"
#include "flow/game_state_manager_base.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/game_journey.h"
#include "support/one_shot_journey.h"

namespace {

// Drives the booted game through its UI paths and checks purchases wherever they should show: in
// the shop's own text, in the colours that the loaded assets or the camera now hold, and in the
// saved values. ShopJourney starts from the menu, while ShopAfterAWin plays and wins first and
// enters by the button on the win screen. Start has to come before the first tap, because it boots
// the game that the taps act on. Cards are numbered from one, but skins, backdrops and their saved
// keys are numbered from zero.
class ShopJourney : public test_support::GameJourney {
protected:
    // A test names only the saved values it needs. A tap sent before the 120 frames are over would
    // meet a menu still fading in.
    void Start(const nlohmann::json& saved) {
        Boot(saved);
        Run(120);  // the menu fades in
    }
    // Hides the inherited Tap to fix the wait at 40 frames, so that a fade or a panel has settled
    // before the next check reads it.
    void Tap(const std::string& path) { GameJourney::Tap(path, 40); }
    // Reads the colour from the ball material, not from the shop, so it shows what the balls are
    // given. The check relies on Load handing back the material the game recolours, not a fresh
    // copy from the file.
    engine::ColorRGBA FirstBallColour() {
        return engine::Assets::Load<BallParameters>("board/ball_parameters.json")
            ->ballMaterials[0]
            ->GetColor("_BaseColor");
    }
    // Takes a zero-based index with no range check. The first value's body colour is the
    // counterpart of ballMaterials[0] above.
    engine::ColorRGBA SkinColour(int skin) {
        return engine::Assets::Load<BallSkins>("board/ball_skins.json")
            ->skins[static_cast<std::size_t>(skin)]
            .values[0]
            .body;
    }
};

// The fourth card is skin index 3, hence SkinColour(3), SkinOwned3 and a SkinChosen of 3 in the
// checks.
constexpr const char* kNeon = "Shop/Contents/Card4";
// One panel serves skins and backdrops alike, so only its question tells which item is being
// bought.
constexpr const char* kConfirm = "Shop/Contents/Confirm";

// 320 coins cover the price of 300 and leave 20, which must match on the counter and in the save.
// Card2 then takes the other path: an owned skin is worn straight away, and Neon falls back to
// Owned, not to its price.
TEST_F(ShopJourney, ASkinIsBoughtWithOneTapAndAConfirmWornAtOnceAndKept) {
    Start({{"CollectablesCount", 320}, {"LevelIndex", 2}});
    Tap("MainMenu/Contents/ShopButton");
    ASSERT_EQ(State(), GameState::Shop);
    EXPECT_EQ(Find("Shop").GetComponent<engine::CanvasGroup>()->alpha, 1) << "faded in";
    EXPECT_FALSE(Shows("MainMenu/Contents"));
    EXPECT_EQ(TextOf("Shop/Contents/Card1/Status"), "Wearing");
    EXPECT_EQ(TextOf("Shop/Contents/Card2/Name"), "High contrast");
    EXPECT_EQ(TextOf("Shop/Contents/Card2/Status"), "Owned") << "free";
    EXPECT_EQ(TextOf(std::string(kNeon) + "/Status"), "300 coins");
    EXPECT_FALSE(Shows(kConfirm));

    Tap(kNeon);
    ASSERT_TRUE(Shows(kConfirm)) << "one tap only asks";
    EXPECT_EQ(TextOf(std::string(kConfirm) + "/Panel/Question"), "Buy Neon for 300 coins?");
    EXPECT_EQ(Saved().value("CollectablesCount", 0), 320) << "nothing spent on the first tap";
    Tap(std::string(kConfirm) + "/Panel/BuyButton");
    EXPECT_FALSE(Shows(kConfirm));
    EXPECT_EQ(TextOf(std::string(kNeon) + "/Status"), "Wearing");
    EXPECT_EQ(TextOf("Shop/Contents/Coins/CoinCounter/Count"), "20");
    EXPECT_EQ(FirstBallColour(), SkinColour(3)) << "the balls wear it";
    // The defaults of 0 make a key that was never written fail the checks below, which expect 20,
    // 1 and 3.
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved.value("CollectablesCount", 0), 20);
    EXPECT_EQ(saved.value("SkinOwned3", 0), 1);
    EXPECT_EQ(saved.value("SkinChosen", 0), 3);

    Tap("Shop/Contents/Card2");
    EXPECT_FALSE(Shows(kConfirm)) << "an owned skin is worn without asking";
    EXPECT_EQ(TextOf("Shop/Contents/Card2/Status"), "Wearing");
    EXPECT_EQ(TextOf(std::string(kNeon) + "/Status"), "Owned");
    EXPECT_EQ(FirstBallColour(), SkinColour(1));

    Tap("Shop/Contents/CloseButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_TRUE(Shows("MainMenu/Contents"));
    // The saved LevelIndex of 2 counts from zero, so the badge shows 3.
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 3") << "the level is as it was";
}

// 120 coins are 30 short of Card3's price and 280 short of Midnight's, so both attempts get as far
// as Buy and are turned down there.
TEST_F(ShopJourney, ShortOfCoinsThePurchaseIsRefusedInWordsAndCancelLeavesEverythingAsItWas) {
    Start({{"CollectablesCount", 120}});
    Tap("MainMenu/Contents/ShopButton");
    ASSERT_EQ(State(), GameState::Shop);
    Tap("Shop/Contents/Card3");
    ASSERT_TRUE(Shows(kConfirm));
    Tap(std::string(kConfirm) + "/Panel/BuyButton");
    ASSERT_TRUE(Shows(std::string(kConfirm) + "/Panel/Refusal"));
    EXPECT_EQ(TextOf(std::string(kConfirm) + "/Panel/Refusal"),
              "Not enough coins: 150 coins needed, you have 120");
    // A refusal leaves the panel open with its words showing, so Cancel is what has to close it.
    Tap(std::string(kConfirm) + "/Panel/CancelButton");
    EXPECT_FALSE(Shows(kConfirm));
    EXPECT_EQ(TextOf("Shop/Contents/Card3/Status"), "150 coins");
    EXPECT_EQ(TextOf("Shop/Contents/Card1/Status"), "Wearing");

    // A backdrop is refused the same way.
    Tap("Shop/Contents/BackdropCard4");
    ASSERT_TRUE(Shows(kConfirm));
    EXPECT_EQ(TextOf(std::string(kConfirm) + "/Panel/Question"), "Buy Midnight for 400 coins?");
    Tap(std::string(kConfirm) + "/Panel/BuyButton");
    EXPECT_EQ(TextOf(std::string(kConfirm) + "/Panel/Refusal"),
              "Not enough coins: 400 coins needed, you have 120");
    Tap(std::string(kConfirm) + "/Panel/CancelButton");
    EXPECT_EQ(TextOf("Shop/Contents/BackdropCard4/Status"), "400 coins");
    EXPECT_EQ(TextOf("Shop/Contents/BackdropCard1/Status"), "In use");
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved.value("CollectablesCount", 0), 120);
    // A lookup with a default of 0 could not tell a missing key from a saved 0. A refused purchase
    // must write no ownership key at all, for skin index 2 or backdrop index 3.
    EXPECT_FALSE(saved.contains("SkinOwned2"));
    EXPECT_FALSE(saved.contains("BackdropOwned3"));
}

class ShopAfterAWin : public test_support::OneShotJourney {
protected:
    // The index is zero-based, so Shipped(1) goes with BackdropCard2 and BackdropOwned1. The
    // result refers into the loaded asset and lasts no longer than that asset does.
    const Backdrop& Shipped(int backdrop) {
        return engine::Assets::Load<Backdrops>("stage/backdrops.json")
            ->backdrops[static_cast<std::size_t>(backdrop)];
    }
};

TEST_F(ShopAfterAWin, ABackdropBoughtFromTheWinIsDrawnAtOnceAndTheWinPaysOnlyOnce) {
    Start({{"CollectablesCount", 400}});
    // Kept by reference for the whole test, so each later check reads the colour the camera has at
    // that moment.
    const engine::Camera& camera = *engine::Camera::main();
    EXPECT_EQ(camera.backgroundColor, Shipped(0).topColor) << "the free backdrop to begin with";
    PlayAndWin();
    // The size of the win's reward is measured, not assumed. After the 200 coin purchase the save
    // must hold exactly paid - 200, and a second payout would leave more.
    const int paid = Saved().value("CollectablesCount", 0);
    ASSERT_GT(paid, 400) << "the win pays its coins";
    const nlohmann::json starsWon = Saved().value("LevelStars0", 0);

    ASSERT_TRUE(Shows("LevelComplete/Contents/ShopButton"));
    Tap("LevelComplete/Contents/ShopButton");
    ASSERT_EQ(State(), GameState::Shop);
    EXPECT_FALSE(Shows("LevelComplete/Contents"));
    EXPECT_EQ(Find("Shop").GetComponent<engine::CanvasGroup>()->alpha, 1) << "faded in";
    EXPECT_EQ(TextOf("Shop/Contents/BackdropCard1/Status"), "In use");
    EXPECT_EQ(TextOf("Shop/Contents/BackdropCard2/Name"), "Sunset");
    EXPECT_EQ(TextOf("Shop/Contents/BackdropCard2/Status"), "200 coins");

    Tap("Shop/Contents/BackdropCard2");
    ASSERT_TRUE(Shows(kConfirm)) << "one tap only asks";
    EXPECT_EQ(TextOf(std::string(kConfirm) + "/Panel/Question"), "Buy Sunset for 200 coins?");
    // Asking must not preview the backdrop: the camera keeps the old colour until Buy is tapped.
    EXPECT_EQ(camera.backgroundColor, Shipped(0).topColor);
    Tap(std::string(kConfirm) + "/Panel/BuyButton");
    EXPECT_EQ(TextOf("Shop/Contents/BackdropCard2/Status"), "In use");
    EXPECT_EQ(camera.backgroundColor, Shipped(1).topColor) << "drawn behind the board at once";
    EXPECT_EQ(camera.backgroundBottomColor, Shipped(1).bottomColor);
    // This component keeps a colour of its own, apart from the camera's. A purchase that updated
    // only the camera would pass the two checks above and still bring the old backdrop back at a
    // merge.
    EXPECT_EQ(game_->scene()
                  .FindObject("MergeCameraRig")
                  ->transform()
                  .Find("Lights")
                  ->gameObject()
                  .GetComponent<BackdropShift>()
                  ->topColor,
              Shipped(1).liftedTopColor)
        << "the first merge lifts the new backdrop, not the old one";

    Tap("Shop/Contents/CloseButton");
    ASSERT_EQ(State(), GameState::LevelComplete) << "back to the win it was opened from";
    bool burstAgain = false;
    // Looks after each frame and remembers a yes, since a burst that began and ended inside one
    // long Run would be missed by a single check at the end.
    for (int frame = 0; frame < 200; ++frame) {  // time for a second burst, were there one
        Run(1);
        burstAgain |= Find("LevelComplete/Contents/Coins").GetComponent<CollectablesUIEffect>()->playing();
    }
    EXPECT_FALSE(burstAgain) << "the coins do not fly into the counter a second time";
    EXPECT_TRUE(Shows("LevelComplete/Contents/NextLevelButton"));
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved.value("CollectablesCount", 0), paid - 200) << "the level's coins are paid once";
    EXPECT_EQ(saved.value("LevelStars0", 0), starsWon);
    EXPECT_EQ(saved.value("BackdropOwned1", 0), 1);
    EXPECT_EQ(saved.value("BackdropChosen", 0), 1);

    Tap("LevelComplete/Contents/NextLevelButton");
    // Gives the move to the next level 80 frames beyond the tap's own wait before the state is
    // read.
    Run(80);
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 2");
    EXPECT_EQ(camera.backgroundColor, Shipped(1).topColor) << "the chosen backdrop stays";
}

}  // namespace
