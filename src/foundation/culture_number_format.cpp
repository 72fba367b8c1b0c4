#include "foundation/culture_number_format.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

std::locale CurrentCulture() {
    // Making the environment's locale is some milliseconds (every facet, the time formats too),
    // and every number on screen asks for it as it starts: it is made again only when the
    // variables it comes from change.
    static std::string madeFrom = "\n";  // no environment gives that
    static std::locale culture = std::locale::classic();
    std::string from;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                                 "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        from += std::string(value ? value : "") + '\0';
    }
    if (from == madeFrom) return culture;
    madeFrom = from;
    try {
        culture = std::locale("");
    } catch (const std::runtime_error&) {
        culture = std::locale::classic();
    }
    return culture;
}

std::string FormatGeneralNumber(float number, const std::locale& culture) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0) return "0";  // minus zero too
    // Seven significant digits, what a float holds for sure: a slider snapped to 0.8 reads 0.8,
    // not the float's exact 0.79999995. Past seven digits before the point, or from five zeros
    // after it, the exponent form with a capital E and at least two digits (1E+20, 1E-05).
    std::string text = fmt::format("{:.7G}", static_cast<double>(number));
    const char separator = std::use_facet<std::numpunct<char>>(culture).decimal_point();
    if (separator != '.')
        for (char& c : text)
            if (c == '.') c = separator;
    return text;
}
