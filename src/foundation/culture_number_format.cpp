/*
 * Formats a float independently of locale, then swaps in the locale's decimal separator.
 */
#include "foundation/culture_number_format.h"

#include <stdexcept>

#include <fmt/format.h>

std::locale CurrentCulture() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

std::string FormatGeneralNumber(float number, const std::locale& culture) {
    std::string text = fmt::format("{}", number);
    const char separator = std::use_facet<std::numpunct<char>>(culture).decimal_point();
    // With a comma as separator, 1.5 becomes 1,5; an exponent or sign is untouched.
    if (separator != '.')
        for (char& c : text)
            if (c == '.') c = separator;
    return text;
}
