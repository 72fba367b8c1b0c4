#pragma once
// CoinShop: a row of things bought with coins, owned for good, one of them chosen at a time (the
// ball skins, the backdrops). Free ones are owned from the start; the others are bought, and a
// purchase never leaves the coins short of zero. What is owned and chosen is kept in the
// preference store ("<owned prefix><index>" 1, "<chosen key>"), and the choice is put on when the
// game starts. A stored choice that names nothing owned chooses the first.
#include <memory>
#include <string>
#include <vector>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/math.h"

class CoinShop : public engine::Component {
public:
    enum class Purchase { Bought, AlreadyOwned, NotEnoughCoins, NoSuchItem };

    std::shared_ptr<IntVariable> coinsTotal;

    virtual int Count() const = 0;
    virtual int Price(int index) const = 0;
    virtual std::string Name(int index) const = 0;
    // The colours its card shows, in order.
    virtual std::vector<engine::ColorRGBA> Swatches(int index) const = 0;

    bool Owned(int index) const;
    int Chosen() const;
    // Spends the price and owns it; nothing changes unless the result is Bought.
    Purchase Buy(int index);
    // Puts an owned one on and keeps the choice; false for one not owned.
    bool Wear(int index);

protected:
    CoinShop(const char* ownedKeyPrefix, const char* chosenKey)
        : ownedKeyPrefix_(ownedKeyPrefix), chosenKey_(chosenKey) {}
    void OnCreate() override;
    // Shows item `index` in the game; false when there is nothing to show it on.
    virtual bool PutOn(int index) = 0;

private:
    const char* ownedKeyPrefix_;
    const char* chosenKey_;
};
