// The shop, played with scripted taps: opened from the menu, a skin not owned asks before it is
// bought, a purchase short of coins is refused in words, one that goes through is worn at once
// by the balls and kept, and the close button returns to the menu.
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
#include "flow/game_state_manager_base.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/game_journey.h"

namespace {

class ShopJourney : public test_support::GameJourney {
protected:
    void Start(const nlohmann::json& saved) {
        Boot(saved);
        Run(120);  // the menu fades in
    }
    void Tap(const std::string& path) { GameJourney::Tap(path, 40); }
    engine::ColorRGBA FirstBallColour() {
        return engine::Assets::Load<BallParameters>("board/ball_parameters.json")
            ->ballMaterials[0]
            ->GetColor("_BaseColor");
    }
    engine::ColorRGBA SkinColour(int skin) {
        return engine::Assets::Load<BallSkins>("board/ball_skins.json")
            ->skins[static_cast<std::size_t>(skin)]
            .values[0]
            .body;
    }
};

constexpr const char* kNeon = "Shop/Contents/Card4";
constexpr const char* kConfirm = "Shop/Contents/Confirm";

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
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 3") << "the level is as it was";
}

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
    Tap(std::string(kConfirm) + "/Panel/CancelButton");
    EXPECT_FALSE(Shows(kConfirm));
    EXPECT_EQ(TextOf("Shop/Contents/Card3/Status"), "150 coins");
    EXPECT_EQ(TextOf("Shop/Contents/Card1/Status"), "Wearing");
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved.value("CollectablesCount", 0), 120);
    EXPECT_FALSE(saved.contains("SkinOwned2"));
}

}  // namespace
