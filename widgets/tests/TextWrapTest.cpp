#include "widgets/controls/TextWrap.h"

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
} // namespace
