/*
 * Parses the numbers and tokens of parameter texts and formats doubles, without regard to the
 * user's locale. ParseIntTokens combines ValueTokens and ParseInt32 to read values made of a fixed
 * count of integers.
 */
#include "params/ValueText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include <wx/tokenzr.h>

bool ParseInt32(const wxString& text, std::int32_t* value)
{
    long parsed = 0;
    // ToCLong must take the whole text. "12" gives 12, while "12x" and "" are refused.
    // "2147483648" passes this call but fails the range check below.
    if (!text.ToCLong(&parsed, 10))
        return false;
    // long is 64 bits here: the text must still fit the 32-bit value.
    if (parsed < std::numeric_limits<std::int32_t>::min() ||
        parsed > std::numeric_limits<std::int32_t>::max())
        return false;
    *value = static_cast<std::int32_t>(parsed);
    return true;
}

bool ParseFiniteDouble(const wxString& text, double* value)
{
    double parsed = 0.0;
    if (!text.ToCDouble(&parsed) || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

bool ParseFiniteFloat(const wxString& text, float* value)
{
    // "3.5e38" is refused as beyond FLT_MAX, while "1e-50" passes and becomes 0.0f.
    double parsed = 0.0;
    // Checked before the conversion: a double beyond the float range does not convert.
    if (!ParseFiniteDouble(text, &parsed) || std::fabs(parsed) > FLT_MAX)
        return false;
    *value = static_cast<float>(parsed);
    return true;
}

wxString FormatDouble(double value)
{
    char text[32]; // the longest shortest form, "-2.2250738585072014e-308", and room to spare
    // With no format given, to_chars writes the shortest round-trip form, so 0.1 gives "0.1". A
    // failed conversion gives an empty string.
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? wxString::FromAscii(text, std::size_t(end - text)) : wxString();
}

ValueTokens::ValueTokens(const wxString& text) : tokens_(wxStringTokenize(text, "(,)", wxTOKEN_STRTOK)) {}

bool ValueTokens::ReadInt(std::int32_t* value)
{
    return !AtEnd() && ParseInt32(tokens_[next_++], value);
}

bool ValueTokens::ReadFloat(float* value)
{
    return !AtEnd() && ParseFiniteFloat(tokens_[next_++], value);
}

bool ValueTokens::ReadWord(wxString* word)
{
    if (AtEnd())
        return false;
    *word = tokens_[next_++];
    return true;
}

bool ParseIntTokens(const wxString& text, std::span<std::int32_t> values)
{
    ValueTokens tokens(text);
    // Results collect here first, so a text that fails partway leaves the caller's values
    // untouched. Asking for more than eight values is refused outright.
    std::int32_t parsed[8];
    if (values.size() > std::size(parsed))
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!tokens.ReadInt(&parsed[i]))
            return false;
    // Leftover tokens refuse the text, so "(1,2,3)" fails when two values are wanted.
    if (!tokens.AtEnd())
        return false;
    std::copy_n(parsed, values.size(), values.begin());
    return true;
}
