/*
 * Describes the label's own fields after those that Graphic describes.
 */
#include "platform/ui/text.h"

namespace engine {

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f("text", text)("fontSize", fontSize)("alignment", alignment)("bestFit", bestFit)("bold", bold);
    f("outlineColor", outlineColor)("outlineWidth", outlineWidth);
}

}  // namespace engine
