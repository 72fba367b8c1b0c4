#include "feedback/skin_shop.h"

#include "platform/prefs.h"

void SkinShop::Describe(engine::Fields& f) {
    f("skins", skins)("parameters", parameters)("coinsTotal", coinsTotal);
}

void SkinShop::OnCreate() {
    if (skins && parameters) skins->Apply(Chosen(), *parameters);
}

bool SkinShop::Owned(int index) const {
    if (!skins || index < 0 || index >= skins->Count()) return false;
    return skins->skins[static_cast<std::size_t>(index)].price == 0 ||
           engine::Prefs::GetInt(OwnedKeyPrefix + std::to_string(index), 0) == 1;
}

int SkinShop::Chosen() const {
    const int stored = engine::Prefs::GetInt(ChosenKey, 0);
    return Owned(stored) ? stored : 0;
}

SkinShop::Purchase SkinShop::Buy(int index) {
    if (!skins || index < 0 || index >= skins->Count()) return Purchase::NoSuchSkin;
    if (Owned(index)) return Purchase::AlreadyOwned;
    const int price = skins->skins[static_cast<std::size_t>(index)].price;
    const int coins = coinsTotal ? coinsTotal->Value() : 0;
    if (coins < price) return Purchase::NotEnoughCoins;
    // Owned first, then paid: a crash between the two writes costs the shop, never the player.
    engine::Prefs::SetInt(OwnedKeyPrefix + std::to_string(index), 1);
    coinsTotal->SetValue(coins - price);
    return Purchase::Bought;
}

bool SkinShop::Wear(int index) {
    if (!Owned(index) || !parameters) return false;
    skins->Apply(index, *parameters);
    engine::Prefs::SetInt(ChosenKey, index);
    return true;
}
