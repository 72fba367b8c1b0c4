#pragma once
// Numbers written the way the device writes them: the shortest text that reads back as the same
// float, with the decimal separator of the device's locale and no digit grouping.
#include <locale>
#include <string>

// The locale the environment asks for, or the classic one when the environment names a locale
// this machine does not have.
std::locale CurrentCulture();

std::string FormatGeneralNumber(float number, const std::locale& culture);
