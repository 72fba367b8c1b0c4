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
    static constexpr const char* TypeName = "Image";
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // The sprite's name. The window draws these as vector icons in the image's colour, filling
    // the square in the middle of the rectangle: "close", "minus", "plus", "settings", "sound",
    // "vibration", "star". Any other name, or none, draws a rectangle of the colour.
    std::string sprite;
    // Rounds the rectangle's corners (canvas units); half the shorter side or more makes a pill,
    // or a circle of a square.
    float cornerRadius = 0;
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
