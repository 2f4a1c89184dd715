/*
 * Keeps a map from lower-cased keys to texts, filled by Load and read by Translate. Load parses a
 * whole document with ReadLocDocument for this table's region code and merges the result.
 * Translate returns any text not starting with "@" unchanged. A key starting with "@'" goes to
 * Format; any other "@" key goes to Lookup. Format fills placeholders through Replacement, which
 * can call Translate again for 's' arguments and FormatLength for 'm' and 'i' lengths. When the
 * text comes back empty, the key itself is returned.
 */
#include "widgets/loc/Localization.h"

#include "widgets/loc/AsciiText.h"
#include "widgets/loc/DecimalNumber.h"
#include "widgets/loc/FormattedKey.h"
#include "widgets/loc/LocDocument.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <iterator>
#include <limits>

namespace
{
// Used in both directions: millimetres become inches by dividing, and inches become millimetres by
// multiplying.
constexpr double kMillimetresPerInch = 25.4;
} // namespace

// regionCode_ is built from the already lower-cased members, so ("DE", "De") gives "de:de". This
// relies on language_ and region_ being declared before regionCode_, because members are
// initialised in declaration order.
Localization::Localization(std::string_view language, std::string_view region, bool metric)
    : language_(AsciiLower(language)), region_(AsciiLower(region)),
      regionCode_(this->language_ + ":" + this->region_), metric_(metric)
{
}

bool Localization::Load(std::string_view text, std::string_view prefix)
{
    // A document of exactly kMaxDocumentBytes bytes is still accepted.
    if (text.size() > kMaxDocumentBytes)
    {
        std::cerr << "Localization::Load - document of " << text.size() << " bytes is larger than "
                  << kMaxDocumentBytes << " bytes; not loaded" << std::endl;
        return false;
    }
    // Parsing into a separate map means a document that fails to parse leaves texts_ as it was.
    std::optional<LocTexts> read = ReadLocDocument(text, prefix, regionCode_);
    if (!read)
        return false;
    // Keys already in the table keep their texts.
    texts_.merge(*read);
    return true;
}

std::string Localization::Translate(std::string_view key) const
{
    // This covers the empty key, which comes back empty.
    if (key.empty() || key[0] != '@')
        return std::string(key);
    // The byte after "@" chooses the path: an apostrophe means a formatted key, anything else a
    // plain lookup.
    const std::string result = key.size() > 1 && key[1] == '\'' ? Format(key) : Lookup(key);
    // A text that is missing, or stored as the empty string, cannot be told apart here; both give
    // back the key.
    if (result.empty())
        return std::string(key);
    // Only found or formatted text is expanded; keys passed back unchanged are not.
    return ExpandLineBreaks(result);
}

std::string Localization::Lookup(std::string_view key) const
{
    // The key is lower-cased before the search, so "@CommonCtrl.Colour.Red" and
    // "@commonctrl.colour.red" find the same entry.
    const auto found = texts_.find(AsciiLower(key));
    return found == texts_.end() ? std::string() : found->second;
}

// The placeholders are replaced as text: neither the format nor a looked-up text is ever handed to
// a printf-style function.
std::string Localization::Format(std::string_view key) const
{
    // A key that does not parse gives an empty result, so Translate returns the key itself.
    const std::optional<FormattedKey> formatted = ParseFormattedKey(key);
    if (!formatted)
        return {};
    const std::string_view format = formatted->format;
    if (formatted->arguments.empty())
        return std::string(format);
    const std::vector<Placeholder> placeholders = FindPlaceholders(format);
    // When the placeholder count differs from the argument count, nothing is substituted.
    if (placeholders.size() != formatted->arguments.size())
        return std::string(format);

    std::string result;
    std::size_t copied = 0;
    // Positions must come in ascending order, and each placeholder is two bytes wide. With
    // placeholders at 5 and 12, bytes 0–4 are copied, then the first replacement, then bytes 7–11,
    // then the second replacement, and finally everything from byte 14 on.
    for (std::size_t k = 0; k < placeholders.size(); ++k)
    {
        const std::size_t position = placeholders[k].position;
        result.append(format.substr(copied, position - copied));
        const std::optional<std::string> replacement =
            Replacement(placeholders[k].kind, formatted->arguments[k]);
        if (replacement)
            result.append(*replacement);
        else
            result.append(format.substr(position, 2));
        copied = position + 2;
    }
    result.append(format.substr(copied));
    return result;
}

// Nothing when a length placeholder's argument is not a number: the placeholder then stays.
std::optional<std::string> Localization::Replacement(char kind, std::string_view argument) const
{
    // An 's' argument goes back through Translate, so it may itself be an "@" key or a formatted
    // key. Any unknown kind inserts the argument verbatim.
    switch (kind)
    {
    case 's':
        return Translate(argument);
    case 'm':
    case 'i':
    {
        std::string length = FormatLength(argument, kind == 'm');
        if (length.empty())
            return std::nullopt;
        return length;
    }
    default:
        return std::string(argument);
    }
}

std::string Localization::FormatLength(std::string_view argument, bool millimetres) const
{
    std::optional<double> value = ParseDecimalNumber(argument);
    if (!value)
        return {};
    // The value is converted only when the argument's unit differs from the table's. In a metric
    // table, inch argument "2" becomes 50.8 and reads "50.80 mm". In an inch table, millimetre
    // argument "10" becomes 0.3937… and reads "0.39 inch".
    if (millimetres && !metric_)
        *value /= kMillimetresPerInch;
    else if (!millimetres && metric_)
        *value *= kMillimetresPerInch;
    // A very large value multiplied by 25.4 can become infinite; it is refused here rather than
    // written out.
    if (!std::isfinite(*value))
        return {};

    // Whole numbers get no decimals ("25 mm"); all other values get two ("50.80 mm").
    const int decimals = *value - std::trunc(*value) == 0 ? 0 : 2;
    // to_chars keeps "." as the decimal point whatever the process locale says.
    char number[std::numeric_limits<double>::max_exponent10 + 8];
    // The buffer holds max_exponent10 + 8 bytes. That covers a sign, all integer digits of the
    // largest finite double in fixed notation, the point and two decimals.
    const auto [end, error] =
        std::to_chars(std::begin(number), std::end(number), *value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    // The unit written is always the table's, whichever unit the argument came in.
    return std::string(number, end) + (metric_ ? " mm" : " inch");
}
