#pragma once
// Numbers written the way the device writes them: at most seven significant digits without
// trailing zeros, the exponent form for very large and very small numbers, the decimal separator
// of the device's locale and no digit grouping.
#include <locale>
#include <string>

// The locale the environment asks for, or the classic one when the environment names a locale
// this machine does not have.
std::locale CurrentCulture();

std::string FormatGeneralNumber(float number, const std::locale& culture);
