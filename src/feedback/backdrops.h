#pragma once
// Backdrops: the pictures behind the board a player can choose in the shop. Each is the camera's
// backdrop (its top and bottom colours and its vignette) and the lighter one the merge camera rig
// lifts it to at the first merge. BackdropShop owns and chooses them like the skins
// ("BackdropOwned<index>" 1, "BackdropChosen") and puts the chosen one on the game's camera.
#include <memory>
#include <string>
#include <vector>

#include "feedback/coin_shop.h"
#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace engine {
class Camera;
}
class BackdropShift;

struct Backdrop {
    std::string name;
    int price = 0;  // coins; 0 is free and owned from the start
    engine::ColorRGBA topColor{0.54f, 0.57f, 0.69f, 1};
    engine::ColorRGBA bottomColor{0.27f, 0.29f, 0.4f, 1};
    float vignette = 0.35f;
    engine::ColorRGBA liftedTopColor{0.55f, 0.58f, 0.71f, 1};
    engine::ColorRGBA liftedBottomColor{0.35f, 0.38f, 0.53f, 1};
    float liftedVignette = 0.2f;

    void Describe(engine::Fields& f) {
        f("name", name)("price", price)("topColor", topColor)("bottomColor", bottomColor)("vignette",
                                                                                          vignette);
        f("liftedTopColor", liftedTopColor)("liftedBottomColor", liftedBottomColor)("liftedVignette",
                                                                                    liftedVignette);
    }
};

class Backdrops : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "Backdrops";

    std::vector<Backdrop> backdrops;

    void Describe(engine::Fields& f) override { f("backdrops", backdrops); }
    // There is at least one backdrop, and none has a negative price.
    void OnLoaded() override;
};

class BackdropShop : public CoinShop {
public:
    static constexpr const char* TypeName = "BackdropShop";
    static constexpr const char* OwnedKeyPrefix = "BackdropOwned";
    static constexpr const char* ChosenKey = "BackdropChosen";

    std::shared_ptr<Backdrops> backdrops;
    engine::Ref<engine::Camera> camera;
    // The first merge's lift, which eases to the chosen backdrop's lighter colours.
    engine::Ref<BackdropShift> shift;

    BackdropShop() : CoinShop(OwnedKeyPrefix, ChosenKey) {}
    void Describe(engine::Fields& f) override;

    int Count() const override { return backdrops ? static_cast<int>(backdrops->backdrops.size()) : 0; }
    int Price(int index) const override { return At(index).price; }
    std::string Name(int index) const override { return At(index).name; }
    std::vector<engine::ColorRGBA> Swatches(int index) const override {
        return {At(index).topColor, At(index).bottomColor};
    }
    const Backdrop& At(int index) const { return backdrops->backdrops[static_cast<std::size_t>(index)]; }

protected:
    bool PutOn(int index) override;
};
