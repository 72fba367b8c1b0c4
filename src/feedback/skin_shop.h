#pragma once
// SkinShop: the ball skins a player owns and wears. Free skins are owned from the start; the
// others are bought with coins, and a purchase never leaves the coins short of zero. What is owned
// and worn is kept in the preference store ("SkinOwned<index>" 1, "SkinChosen"), and the worn skin
// is put on when the game starts. A stored choice that names no owned skin wears the first.
#include <memory>
#include <string>

#include "board/ball_parameters.h"
#include "board/ball_skins.h"
#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"

class SkinShop : public engine::Component {
public:
    static constexpr const char* TypeName = "SkinShop";
    static constexpr const char* OwnedKeyPrefix = "SkinOwned";
    static constexpr const char* ChosenKey = "SkinChosen";

    enum class Purchase { Bought, AlreadyOwned, NotEnoughCoins, NoSuchSkin };

    std::shared_ptr<BallSkins> skins;
    std::shared_ptr<BallParameters> parameters;
    std::shared_ptr<IntVariable> coinsTotal;

    void Describe(engine::Fields& f) override;

    int Count() const { return skins ? skins->Count() : 0; }
    bool Owned(int index) const;
    int Chosen() const;
    // Spends the skin's price and owns it; nothing changes unless the result is Bought.
    Purchase Buy(int index);
    // Puts an owned skin on and keeps the choice; false for one not owned.
    bool Wear(int index);

protected:
    void OnCreate() override;
};
