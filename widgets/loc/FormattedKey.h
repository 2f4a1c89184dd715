#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// A key of the form @'format',argument,argument: the format lies between the first and the last
// quote, the arguments follow the first comma after the last quote.
struct FormattedKey
{
    std::string_view format;
    std::vector<std::string_view> arguments;
};

// Nothing when the key holds fewer than two quotes. The views point into the key.
std::optional<FormattedKey> ParseFormattedKey(std::string_view key);

// "%s", "%m", "%i" or "%d" in either case; kind is the lower-cased letter.
struct Placeholder
{
    std::size_t position;
    char kind;
};

std::vector<Placeholder> FindPlaceholders(std::string_view format);
