// Buying and wearing ball skins: coins spent only on a purchase that goes through, what is owned
// and worn kept across starts, and a stored choice that names nothing owned falls back. Backdrops
// are bought the same way and go on the game's camera, lifted once the first merge has lifted it.
#include "feedback/skin_shop.h"

#include <gtest/gtest.h>

#include <memory>

#include "effects_fixture.h"
#include "feedback/backdrop_shift.h"
#include "feedback/backdrops.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/prefs.h"
#include "platform/render/camera.h"
#include "platform/type_registry.h"

namespace {

// Puts the skin and backdrop shops into scenes with assets loaded from the asset folder, and
// checks what each action leaves in the coin variable, the preference store and the picture. The
// tests and the shops share one coin variable, so a balance set here is what a purchase draws on.
// Wearing a skin shows in the first ball material, wearing a backdrop in the camera's colours. A
// shop puts on the stored choice as its object joins the scene, so preferences must be written
// before that.
class SkinShopTest : public effects_test::EffectsFixture {
protected:
    SkinShopTest() {
        // The initialiser of a local static runs once per process, while gtest builds this fixture
        // anew for each test, so the types are registered a single time.
        static const bool registered = [] {
            RegisterGameTypes(engine::TypeRegistry::Instance());
            return true;
        }();
        (void)registered;
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        skins = engine::Assets::Load<BallSkins>("board/ball_skins.json");
        parameters = engine::Assets::Load<BallParameters>("board/ball_parameters.json");
        coins = std::make_shared<IntVariable>();
    }
    SkinShop& AddShop(engine::Scene& into) {
        auto object = engine::SceneObject::Create("Shop");
        SkinShop& shop = object->AddComponent<SkinShop>();
        // The fields are filled before the object joins the scene, because the tests read the
        // chosen skin and its colour right after this call, with no frame stepped in between.
        shop.skins = skins;
        shop.parameters = parameters;
        shop.coinsTotal = coins;
        into.Add(std::move(object));
        return shop;
    }
    engine::ColorRGBA FirstBall() const { return parameters->ballMaterials[0]->GetColor("_BaseColor"); }
    // The index goes unchecked into the list, so callers must pass a skin that exists.
    engine::ColorRGBA SkinFirstBall(int skin) const {
        return skins->skins[static_cast<std::size_t>(skin)].values[0].body;
    }

    std::shared_ptr<BallSkins> skins;
    std::shared_ptr<BallParameters> parameters;
    std::shared_ptr<IntVariable> coins;
};

TEST_F(SkinShopTest, APurchaseSpendsItsPriceOnlyWhenTheCoinsAreThereAndIsKept) {
    SkinShop& shop = AddShop(scene);
    const int pastel = 2, price = skins->skins[pastel].price;
    // With a price of 0 the balance of price - 1 below would be negative and the refusal would
    // prove nothing.
    ASSERT_GT(price, 0);
    EXPECT_TRUE(shop.Owned(0));
    EXPECT_TRUE(shop.Owned(1)) << "the high-contrast set is free";
    EXPECT_FALSE(shop.Owned(pastel));

    // One coin short is the nearest balance that must be refused, and it must come out unchanged.
    coins->SetValue(price - 1);
    EXPECT_EQ(shop.Buy(pastel), SkinShop::Purchase::NotEnoughCoins);
    EXPECT_EQ(coins->Value(), price - 1);
    EXPECT_FALSE(shop.Owned(pastel));
    EXPECT_FALSE(shop.Wear(pastel)) << "not owned, not worn";

    // The 5 coins left over tell a purchase that subtracts its price from one that empties the
    // purse.
    coins->SetValue(price + 5);
    EXPECT_EQ(shop.Buy(pastel), SkinShop::Purchase::Bought);
    EXPECT_EQ(coins->Value(), 5);
    EXPECT_EQ(shop.Buy(pastel), SkinShop::Purchase::AlreadyOwned);
    EXPECT_EQ(coins->Value(), 5) << "never paid twice";
    EXPECT_EQ(shop.Buy(99), SkinShop::Purchase::NoSuchItem);

    EXPECT_TRUE(shop.Wear(pastel));
    EXPECT_EQ(FirstBall(), SkinFirstBall(pastel));
    EXPECT_EQ(engine::Prefs::GetInt(SkinShop::ChosenKey), pastel);
    // Ownership is stored under a key that ends in the skin's index, so skin 2 is kept as
    // SkinOwned2.
    EXPECT_EQ(engine::Prefs::GetInt("SkinOwned2"), 1);
}

TEST_F(SkinShopTest, TheNextStartWearsTheChosenSkinAndAChoiceOfNothingOwnedWearsTheFirst) {
    engine::Prefs::SetInt("SkinOwned3", 1);
    engine::Prefs::SetInt(SkinShop::ChosenKey, 3);
    // Flushing and then opening the same folder again makes the shop read what reached the disk,
    // as a new start would.
    ASSERT_TRUE(engine::Prefs::Flush());
    engine::Prefs::Open(prefsDir.string());
    {
        engine::Scene next;
        SkinShop& shop = AddShop(next);
        EXPECT_EQ(shop.Chosen(), 3);
        EXPECT_EQ(FirstBall(), SkinFirstBall(3)) << "put on as the game starts";
    }
    // clang-format off
    const int storedChoices[] = {2 /* a paid skin never bought */, 57, -4};
    // clang-format on
    for (const int stored : storedChoices) {
        // None of the three may be worn: 2 has no owned key, 57 and -4 are no skin's index. Skin 3
        // is still owned, so the fallback is the first skin and not just some owned one.
        engine::Prefs::SetInt(SkinShop::ChosenKey, stored);
        engine::Scene next;
        SkinShop& shop = AddShop(next);
        EXPECT_EQ(shop.Chosen(), 0) << stored;
        // The ball materials are shared by all the scenes here and may still hold an earlier
        // skin's colours, so the first skin must really be painted on.
        EXPECT_EQ(FirstBall(), SkinFirstBall(0)) << stored;
    }
}

TEST_F(SkinShopTest, TheChosenBackdropGoesOnTheCameraAndTheLiftEasesToItsLighterColours) {
    const auto backdrops = engine::Assets::Load<Backdrops>("stage/backdrops.json");
    ASSERT_GE(backdrops->backdrops.size(), 3u);
    ASSERT_EQ(backdrops->backdrops[0].price, 0) << "the first one is free";
    const Backdrop& sunset = backdrops->backdrops[1];
    const Backdrop& lagoon = backdrops->backdrops[2];
    engine::Prefs::SetInt("BackdropOwned1", 1);
    engine::Prefs::SetInt("BackdropOwned2", 1);
    engine::Prefs::SetInt(BackdropShop::ChosenKey, 1);

    auto cameraObject = engine::SceneObject::Create("Camera");
    auto& camera = cameraObject->AddComponent<engine::Camera>();
    auto liftObject = engine::SceneObject::Create("Lights");
    auto& lift = liftObject->AddComponent<BackdropShift>();
    lift.duration = 0.5f;
    // While this object is inactive the shop must show the plain colours, not the lifted ones.
    liftObject->SetActive(false);  // the first merge is still to come
    scene.Add(std::move(cameraObject));
    scene.Add(std::move(liftObject));
    auto object = engine::SceneObject::Create("Shop");
    auto& shop = object->AddComponent<BackdropShop>();
    shop.backdrops = backdrops;
    shop.camera = engine::Ref<engine::Camera>(&camera);
    shop.shift = engine::Ref<BackdropShift>(&lift);
    shop.coinsTotal = coins;
    scene.Add(std::move(object));
    EXPECT_EQ(camera.backgroundColor, sunset.topColor) << "put on as the game starts";
    EXPECT_EQ(camera.backgroundBottomColor, sunset.bottomColor);
    EXPECT_EQ(camera.vignette, sunset.vignette);

    lift.gameObject().SetActive(true);
    // The run outlasts the half-second ease, so the camera has arrived at the lifted colour.
    scene.Run(60, 1.0f / 60);
    EXPECT_EQ(camera.backgroundColor, sunset.liftedTopColor) << "the first merge lifts the chosen one";
    // No frame runs between this and the next checks: once lifted, a new backdrop appears in its
    // lifted colours at once, without a second ease.
    ASSERT_TRUE(shop.Wear(2));
    EXPECT_EQ(camera.backgroundColor, lagoon.liftedTopColor) << "chosen after the lift, shown lifted";
    EXPECT_EQ(camera.backgroundBottomColor, lagoon.liftedBottomColor);
    EXPECT_EQ(engine::Prefs::GetInt(BackdropShop::ChosenKey), 2);
    // No owned key was stored for index 3, so the call is refused and the camera keeps the colours
    // of backdrop 2.
    EXPECT_FALSE(shop.Wear(3)) << "not owned";
    EXPECT_EQ(camera.backgroundColor, lagoon.liftedTopColor);
}

}  // namespace
