/*
 * Describes Graphic's fields, then the image's own.
 */
#include "platform/ui/image.h"

namespace engine {

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    // Binds the raw fillAmount_, bypassing SetFillAmount; fillAmount() clamps on reading.
    f("sprite", sprite)("imageType", type)("fillMethod", fillMethod)("fillAmount", fillAmount_);
    f("preserveAspect", preserveAspect)("cornerRadius", cornerRadius);
}

}  // namespace engine
