#include "widgets/controls/TextWrap.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef LUMORA_TEST_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace
{
bool HasNoWidth(wxUniChar character)
{
    const auto code = character.GetValue();
    return code == 0x200B || (code >= 0x300 && code <= 0x36F);
}

// Ten pixels a character, the ellipsis as any other; none for a zero-width space or a combining mark.
int Width(const wxString& text)
{
    return static_cast<int>(text.length() - std::count_if(text.begin(), text.end(), HasNoWidth)) * 10;
}

// The bytes the heap has given out and not taken back; under the address sanitizer its own heap's.
size_t HeapInUse()
{
#ifdef LUMORA_TEST_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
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
// whole text measured once at most. A line that ends in characters of no width is cut for the "…" as
// a line is broken, not a character at a time. The text is cut into its pieces as it is read: while a
// line is measured the heap holds a few copies of the text at most, not a string for each of its
// 131,000 pieces.
TEST(TextWrap, AVeryLongTextCostsMeasurementsForTheLinesShownOnly)
{
    constexpr size_t length = 131000;
    constexpr size_t zeroWidth = 100000;
    std::string words;
    while (words.size() < length)
        words += "ab ";
    std::string spaces;
    std::string marks;
    for (size_t i = 0; i < zeroWidth; ++i)
    {
        spaces += "\u200B";
        marks += "\u0301";
    }
    const std::string ellipsis = "\u2026";
    const struct
    {
        const char* name;
        std::string text;
        int shownLines;
        std::string firstLine;
    } cases[] = {
        {"one word", std::string(length, 'w'), 5, std::string(30, 'w')},
        {"short words", words, 5, "ab ab ab ab ab ab ab ab ab ab"},
        {"a line, then empty ones", 'w' + std::string(length - 1, '\n'), 5, "w"},
        {"spaces only", std::string(length, ' '), 5, std::string(30, ' ')},
        {"zero-width spaces at the end of the last line shown", std::string(30, 'W') + spaces + "\nx", 1,
         std::string(29, 'W') + ellipsis},
        {"combining marks at the end of the last line shown", std::string(30, 'W') + marks + "\nx", 1,
         std::string(29, 'W') + ellipsis},
    };
    for (const auto& wrap : cases)
    {
        const wxString text = wxString::FromUTF8(wrap.text);
        const auto perLine = static_cast<size_t>(2 * std::ceil(std::log2(text.length())) + 2);
        const size_t allowedCalls = (wrap.shownLines + 1) * perLine;
        const size_t heapBefore = HeapInUse();
        size_t calls = 0, measured = 0, heapGrowth = 0;
        const TextWidth counting = [&](const wxString& line)
        {
            const size_t heap = HeapInUse();
            heapGrowth = std::max(heapGrowth, heap > heapBefore ? heap - heapBefore : 0);
            // Past the bound every line measures nothing, so that a cut that never ends stops here.
            if (++calls > allowedCalls)
                return 0;
            measured += line.length();
            return Width(line);
        };
        const wxString wrapped = WrapText(text, {300, 300, wrap.shownLines}, counting);
        // A line too long to print whole when it is wrong.
        const std::string firstLine = wrapped.BeforeFirst('\n').utf8_string();
        EXPECT_TRUE(firstLine == wrap.firstLine) << wrap.name << ": " << firstLine.substr(0, 100);
        EXPECT_EQ(wrapped.Freq('\n'), wrap.shownLines - 1) << wrap.name;
        EXPECT_TRUE(wrapped.EndsWith(wxString::FromUTF8(ellipsis))) << wrap.name;
        EXPECT_LE(calls, allowedCalls) << wrap.name;
        EXPECT_LE(measured, 2 * text.length()) << wrap.name;
        EXPECT_LE(heapGrowth, 4 * text.length() * sizeof(wxChar)) << wrap.name;
    }
}
} // namespace
