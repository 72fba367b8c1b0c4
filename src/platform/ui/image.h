#pragma once
// Image: a sprite stretched over the element's rectangle, tinted by its colour. A Filled image
// shows only the part `fillAmount` says: from the left for Horizontal, from the bottom for
// Vertical, and clockwise from twelve o'clock for Radial360.
#include <string>

#include "platform/fields.h"
#include "platform/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // the sprite's name; empty draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;

    void Describe(Fields& f) override;

    // Always within [0, 1]: progress bars write raw ratios here.
    float fillAmount() const { return Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

private:
    float fillAmount_ = 1;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array names{"Simple", "Filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

}  // namespace engine
