#include "widgets/controls/TextWrap.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace
{
// Ten pixels a character, the ellipsis as any other.
int Width(const wxString& text)
{
    return static_cast<int>(text.length()) * 10;
}

TEST(TextWrap, BreaksAtSpacesInsideLongWordsAndLeavesOutWhatDoesNotFit)
{
    const std::string ellipsis = "\u2026";
    const struct
    {
        const char* name;
        std::string text;
        WrapLimits limits;
        std::string wrapped;
    } cases[] = {
        {"short enough", "The file a.jpg", {200, 300, 10}, "The file a.jpg"},
        {"at spaces", "The file a.jpg could not", {100, 300, 10}, "The file\na.jpg\ncould not"},
        {"its own breaks stay", "One\n\nTwo", {100, 300, 10}, "One\n\nTwo"},
        {"a word wider than a line, on one of its own",
         "See https://example.org/a&b now",
         {100, 300, 10},
         "See\nhttps://example.org/a&b\nnow"},
        {"a name wider than the widest line",
         "File " + std::string(25, 'x') + " gone",
         {100, 100, 10},
         "File\nxxxxxxxxxx\nxxxxxxxxxx\nxxxxx gone"},
        {"a path alone", std::string(30, 'p'), {50, 100, 10}, "pppppppppp\npppppppppp\npppppppppp"},
        {"narrower than a character", "ab", {5, 5, 10}, "a\nb"},
        {"more lines than fit", "aaa bbb ccc ddd", {30, 30, 2}, "aaa\nbb" + ellipsis},
        {"the ellipsis where it fits", "ab cd ef", {40, 40, 1}, "ab" + ellipsis},
    };
    for (const auto& wrap : cases)
        EXPECT_EQ(WrapText(wxString::FromUTF8(wrap.text), wrap.limits, Width).utf8_string(), wrap.wrapped)
            << wrap.name;
}

// A text as long as one argument of a command line may be, 131,000 characters, costs measurements for
// the lines shown, not for all of it: a handful per line, each no longer than a few lines, and the
// whole text measured once at most.
TEST(TextWrap, AVeryLongTextCostsMeasurementsForTheLinesShownOnly)
{
    constexpr size_t length = 131000;
    constexpr int shownLines = 5;
    std::string words;
    while (words.size() < length)
        words += "ab ";
    const struct
    {
        const char* name;
        std::string text;
        std::string firstLine;
    } cases[] = {
        {"one word", std::string(length, 'w'), std::string(30, 'w')},
        {"short words", words, "ab ab ab ab ab ab ab ab ab ab"},
        {"empty lines", std::string(length, '\n'), ""},
    };
    for (const auto& wrap : cases)
    {
        size_t calls = 0, measured = 0;
        const TextWidth counting = [&](const wxString& text)
        {
            ++calls;
            measured += text.length();
            return Width(text);
        };
        const wxString wrapped = WrapText(wrap.text, {300, 300, shownLines}, counting);
        EXPECT_EQ(wrapped.BeforeFirst('\n').utf8_string(), wrap.firstLine) << wrap.name;
        EXPECT_EQ(wrapped.Freq('\n'), shownLines - 1) << wrap.name;
        EXPECT_TRUE(wrapped.EndsWith(wxString::FromUTF8("\u2026"))) << wrap.name;
        const auto perLine = static_cast<size_t>(2 * std::ceil(std::log2(length)) + 2);
        EXPECT_LE(calls, (shownLines + 1) * perLine) << wrap.name;
        EXPECT_LE(measured, 2 * length) << wrap.name;
    }
}
} // namespace
