/*
 * Checks the backdrop list as it loads and dresses the camera in a chosen entry. PutOn sets the
 * shift's goal along with the camera, so the first merge eases to colours of the same backdrop.
 */
#include "feedback/backdrops.h"

#include "feedback/backdrop_shift.h"
#include "platform/render/camera.h"

void Backdrops::OnLoaded() {
    if (backdrops.empty()) throw engine::AssetError(path() + ": field 'backdrops': holds no backdrop");
    for (std::size_t i = 0; i < backdrops.size(); ++i)
        if (backdrops[i].price < 0)
            throw engine::AssetError(path() + ": field 'backdrops': entry " + std::to_string(i) +
                                     " has a negative price");
}

void BackdropShop::Describe(engine::Fields& f) {
    f("backdrops", backdrops)("camera", camera)("shift", shift)("coinsTotal", coinsTotal);
}

bool BackdropShop::PutOn(int index) {
    // At does no range check, so the index is tested here; without the asset Count is 0 and every
    // index fails.
    if (!camera || index < 0 || index >= Count()) return false;
    const Backdrop& backdrop = At(index);
    // Once the first merge has lifted the light, a new backdrop shows lifted at once.
    const bool lifted = shift && shift->progress() >= 1;
    camera->backgroundColor = lifted ? backdrop.liftedTopColor : backdrop.topColor;
    camera->backgroundBottomColor = lifted ? backdrop.liftedBottomColor : backdrop.bottomColor;
    camera->vignette = lifted ? backdrop.liftedVignette : backdrop.vignette;
    // BackdropShift reads its goal each frame until it is done, so a shift under way ends on the
    // new colours.
    if (shift) {
        shift->topColor = backdrop.liftedTopColor;
        shift->bottomColor = backdrop.liftedBottomColor;
        shift->vignette = backdrop.liftedVignette;
    }
    return true;
}
