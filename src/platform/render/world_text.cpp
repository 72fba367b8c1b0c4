/*
 * Passes the text and its look to Fields by name.
 */
#include "platform/render/world_text.h"

#include "platform/fields.h"

namespace engine {

void WorldText::Describe(Fields& f) {
    f("text", text)("color", color)("height", height)("bold", bold);
}

}  // namespace engine
