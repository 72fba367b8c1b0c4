/*
 * Describes the fields that derived graphics such as Image build on.
 */
#include "platform/ui/graphic.h"

#include "platform/fields.h"

namespace engine {

void Graphic::Describe(Fields& f) {
    f("color", color)("raycastTarget", raycastTarget);
}

}  // namespace engine
