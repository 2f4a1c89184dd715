#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The table of user-interface texts for one language and region: dotted keys, lower-cased, to
// UTF-8 texts. Filled on the GUI thread at start-up, only read afterwards; it has no lock.
class Localization
{
public:
    // Larger documents are refused.
    static constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;

    Localization(std::string_view language, std::string_view region, bool metric);

    // Enters the document's texts for this table's language and region under the prefix. A text
    // already in the table stays. False, with nothing entered, when the document is too large, does
    // not parse, has another root than "localization" or would cost far more than its size
    // (ReadLocDocument).
    bool Load(std::string_view text, std::string_view prefix);

    // The text for a key beginning with "@", or the key itself when there is none; other text
    // comes back unchanged.
    std::string Translate(std::string_view key) const;

    // A decimal number given in millimetres or inches, in this table's unit ("10 mm", "0.39 inch");
    // empty when the argument is not a number.
    std::string FormatLength(std::string_view argument, bool millimetres) const;

    const std::string& GetLanguage() const { return language_; }

private:
    std::string Lookup(std::string_view key) const;
    std::string Format(std::string_view key) const;
    std::optional<std::string> Replacement(char kind, std::string_view argument) const;

    std::string language_;
    std::string region_;
    // "language:region", as the documents' "regioncode" attributes write it.
    std::string regionCode_;
    bool metric_;
    std::map<std::string, std::string> texts_;
};
