/*
 * Exposes the skin shop's fields and builds a skin's swatches from the body colour of its values,
 * in their order.
 */
#include "feedback/skin_shop.h"

void SkinShop::Describe(engine::Fields& f) {
    f("skins", skins)("parameters", parameters)("coinsTotal", coinsTotal);
}

std::vector<engine::ColorRGBA> SkinShop::Swatches(int index) const {
    std::vector<engine::ColorRGBA> colours;
    for (const SkinValueColors& value : skins->skins[static_cast<std::size_t>(index)].values)
        colours.push_back(value.body);
    return colours;
}
