/*
 * Supplies CoinShop with what is particular to skins: the items, read by index from BallSkins, and
 * the act of putting one on. The two keys go to the base constructor.
 */
#pragma once
// SkinShop: the ball skins a player owns and wears ("SkinOwned<index>" 1, "SkinChosen"), bought
// with coins like everything in the shop.
#include <memory>
#include <string>

#include "board/ball_parameters.h"
#include "board/ball_skins.h"
#include "feedback/coin_shop.h"
#include "platform/fields.h"

class SkinShop : public CoinShop {
public:
    static constexpr const char* TypeName = "SkinShop";
    static constexpr const char* OwnedKeyPrefix = "SkinOwned";
    static constexpr const char* ChosenKey = "SkinChosen";

    std::shared_ptr<BallSkins> skins;
    std::shared_ptr<BallParameters> parameters;

    SkinShop() : CoinShop(OwnedKeyPrefix, ChosenKey) {}
    void Describe(engine::Fields& f) override;

    // Reads 0 without skins. Price, Name and Swatches don't check the index or the pointer, so
    // callers must first test the index against this count.
    int Count() const override { return skins ? skins->Count() : 0; }
    int Price(int index) const override { return skins->skins[static_cast<std::size_t>(index)].price; }
    std::string Name(int index) const override { return skins->skins[static_cast<std::size_t>(index)].name; }
    std::vector<engine::ColorRGBA> Swatches(int index) const override;

protected:
    bool PutOn(int index) override { return parameters && skins->Apply(index, *parameters); }
};
