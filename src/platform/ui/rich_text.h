#pragma once
// Rich-text tags in UI and log texts: <color=red>, <color=#rrggbb[aa]> (or #rgb[a]), <b>, <i>,
// <size=40> (canvas units) and <size=60%> (of the size around it), each closed by its </...>.
// Tags nest; a tag left open runs to the end of the text. Anything that is not one of these
// tags, a closing tag with nothing open, or a tag with a value that does not parse, is plain
// text and is shown as written. Tag names are not case-sensitive.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    ColorRGBA color;
    float size = 0;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

namespace RichText {

// The runs of `text` in drawing order, starting from the element's own colour and size. Adjacent
// stretches of one style make one run; empty runs are left out.
std::vector<TextRun> Parse(std::string_view text, ColorRGBA color, float size);

// The text with its tags taken out: what a reader sees.
std::string Strip(std::string_view text);

}  // namespace RichText
}  // namespace engine
