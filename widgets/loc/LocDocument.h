#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The texts of one .loc document for one region code ("en:us"): lower-cased dotted keys, each
// with the text of its first matching "language" element.
using LocTexts = std::map<std::string, std::string>;

// Reads the document in one pass, keeping only what it gives for the region code, so that
// loading costs about what those texts take. The root's path is the prefix. Nothing, with a
// report on the standard error stream, when the document is not well-formed or its texts would
// take more than kTextBytesPerDocumentByte times its size (and kTextBytesFloor); nothing, without
// one, when its root is not "localization".
std::optional<LocTexts> ReadLocDocument(std::string_view text, std::string_view prefix,
                                        std::string_view regionCode);

inline constexpr std::size_t kTextBytesPerDocumentByte = 8;
inline constexpr std::size_t kTextBytesFloor = 1024 * 1024;
