/*
 * Ownership backs every path through this shop of indexed items: Buy refuses what is owned, Wear
 * and Chosen refuse what is not.
 */
#include "feedback/coin_shop.h"

#include "platform/prefs.h"

void CoinShop::OnCreate() {
    if (Count() > 0) PutOn(Chosen());
}

bool CoinShop::Owned(int index) const {
    if (index < 0 || index >= Count()) return false;
    return Price(index) == 0 || engine::Prefs::GetInt(ownedKeyPrefix_ + std::to_string(index), 0) == 1;
}

int CoinShop::Chosen() const {
    const int stored = engine::Prefs::GetInt(chosenKey_, 0);
    return Owned(stored) ? stored : 0;
}

CoinShop::Purchase CoinShop::Buy(int index) {
    if (index < 0 || index >= Count()) return Purchase::NoSuchItem;
    if (Owned(index)) return Purchase::AlreadyOwned;
    const int price = Price(index);
    // Without coinsTotal the balance counts as 0, so a positive price returns NotEnoughCoins
    // before the pointer is used.
    const int coins = coinsTotal ? coinsTotal->Value() : 0;
    if (coins < price) return Purchase::NotEnoughCoins;
    // Owned first, then paid: a crash between the two writes costs the shop, never the player.
    engine::Prefs::SetInt(ownedKeyPrefix_ + std::to_string(index), 1);
    coinsTotal->SetValue(coins - price);
    return Purchase::Bought;
}

bool CoinShop::Wear(int index) {
    // PutOn comes before the write, so a choice that could not be shown is not stored.
    if (!Owned(index) || !PutOn(index)) return false;
    engine::Prefs::SetInt(chosenKey_, index);
    return true;
}
