/*
 * Adds a key to the shared curve and logs it first.
 */
#include "foundation/animation_curve_variable.h"

#include <fmt/format.h>

#include "foundation/culture_number_format.h"
#include "platform/log.h"

void AnimationCurveVariable::AddValue(float _time, float _value) {
    const std::locale culture = CurrentCulture();
    // Logged before the add, so the line appears even when the key is refused.
    engine::Log::Info(fmt::format("Adding key: {0}, {1}", FormatGeneralNumber(_time, culture),
                                  FormatGeneralNumber(_value, culture)));
    value.AddKey(_time, _value);
}
