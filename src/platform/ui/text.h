#pragma once
// Text: a label drawn inside the element's rectangle. The text keeps its rich-text tags as
// written (<color=...>, <b>, <i>, <size=...>); RichText turns it into styled runs for drawing.
#include <string>

#include "platform/fields.h"
#include "platform/ui/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
public:
    static constexpr const char* TypeName = "Text";
    std::string text;
    // A key of the strings table: the text is then that key's, in the player's language.
    std::string key;
    float fontSize = 36;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bestFit = false;  // shrink below fontSize when the text would overflow its rectangle
    bool bold = false;     // the whole text in the bold face, as if inside <b>
    // A rim of this colour and width (canvas units) around every glyph, for words drawn over a
    // busy or bright picture; none at width 0.
    ColorRGBA outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    void Describe(Fields& f) override;

    // How much larger than authored every text is drawn (1 as authored, more for larger text). A
    // text grown so stays inside its rectangle: it grows only as far as it fits, and never below
    // its authored size.
    static void SetSizeScale(float scale) { sizeScale_ = scale < 1 ? 1 : scale; }
    static float SizeScale() { return sizeScale_; }

protected:
    void OnCreate() override;

private:
    void ShowKey();

    static inline float sizeScale_ = 1;
};

}  // namespace engine
