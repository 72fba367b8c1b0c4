/*
 * Maps clips to their authored fields and checks them after loading, so that playback can count on
 * each curve having a key and on a length that is not negative. A bad clip is refused with an
 * AssetError naming the asset.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace engine {

void ClipCurve::Describe(Fields& f) {
    f("path", path);
    f("property", property);
    f("colorProperty", colorProperty);
    f("curve", curve);
}

void AnimationClip::Describe(Fields& f) {
    f("length", length);
    f("curves", curves);
}

void AnimationClip::OnLoaded() {
    const std::string where = path().empty() ? std::string("an animation clip") : path();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        if (c.curve.length() == 0)
            throw AssetError(where + ": curves[" + std::to_string(i) + "].curve has no keys");
        if (!c.colorProperty.empty() && !IsColorProperty(c.property))
            throw AssetError(where + ": curves[" + std::to_string(i) +
                             "].colorProperty is only for color.r/g/b/a curves");
    }
    if (length < 0) throw AssetError(where + ": length must not be negative");
    // Must follow the key check, since back() needs a key. Curves ending at 0.1 and 0.35 give
    // 0.35; with no curves the length stays 0.
    if (length == 0)
        for (const ClipCurve& c : curves) length = std::max(length, c.curve.keys().back().time);
}

}  // namespace engine
