#pragma once

#include <optional>
#include <string_view>

// Reads optional leading white space, an optional sign, digits with an optional decimal point and
// an optional exponent, up to the end of the text. Nothing for any other text (also "inf", "nan",
// hexadecimal forms) or for a value out of the range of double. The decimal point is always ".".
std::optional<double> ParseDecimalNumber(std::string_view text);
