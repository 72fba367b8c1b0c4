#include "feedback/skin_shop.h"

void SkinShop::Describe(engine::Fields& f) {
    f("skins", skins)("parameters", parameters)("coinsTotal", coinsTotal);
}
