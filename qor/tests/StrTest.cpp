/*
 * Tests the str helpers and the qor::text UTF-8 functions. Covered are argument checks that throw
 * runtime_error, copying and appending into fixed buffers, comparisons and searches, and
 * upper-casing in place. Also covered are conversion between UTF-16 and multibyte code pages,
 * formatting, newline conversion and replaceAll. Heap results from str are held in unique_ptr with
 * Freed, so str::free releases them.
 */
#include "qor/text/str.h"
#include "qor/text/CodePages.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace
{

// Checks that the call throws std::runtime_error with exactly this text.
template <class Call> void expectRuntimeError(Call call, const char* text)
{
    // A call that returns normally is reported as a failure; an exception of another type escapes
    // the catch and fails the test through gtest.
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected " << text;
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), text);
    }
}

struct Freed
{
    // Two overloads let one deleter type serve both narrow and UTF-16 buffers.
    void operator()(char* s) const { str::free(s); }
    void operator()(char16_t* s) const { str::free(s); }
};
using Text = std::unique_ptr<char[], Freed>;
using WideText = std::unique_ptr<char16_t[], Freed>;

TEST(StrTest, InvalidArgumentsThrowTheirTexts)
{
    // The buffer has no terminator. concat with the full size 4 still throws, as does any call
    // with size 0.
    char buffer[4] = {'a', 'b', 'c', 'd'};
    expectRuntimeError([] { str::duplicate(nullptr); }, "invalid argument");
    expectRuntimeError([] { str::free(static_cast<char*>(nullptr)); }, "invalid argument");
    expectRuntimeError([] { str::upper(nullptr); }, "invalid argument");
    expectRuntimeError([&] { str::copy(buffer, 0, "x"); }, "invalid arguments");
    expectRuntimeError([&] { str::concat(buffer, 4, "x"); }, "invalid arguments");
    expectRuntimeError([&] { str::concat(buffer, 0, "x"); }, "invalid arguments");
    expectRuntimeError([&] { str::sformat(nullptr, 4, "x"); }, "invalid argument");
    expectRuntimeError([&] { str::sformat(buffer, 0, "x"); }, "invalid argument");
    expectRuntimeError([] { str::format(nullptr); }, "invalid argument");
    // The x variants and freeString, by contrast, accept null: they return null or do nothing
    // instead of throwing.
    str::xfree(static_cast<char*>(nullptr));
    str::freeString(nullptr);
    EXPECT_EQ(str::xduplicate(nullptr), nullptr);
}

TEST(StrTest, DuplicateAndLength)
{
    const Text copy(str::duplicate("hello"));
    EXPECT_STREQ(copy.get(), "hello");
    EXPECT_EQ(str::len("hello"), 5u);
    EXPECT_EQ(str::len("hello", 3), 3u);
    // The limited len stops at its limit, so a buffer without a terminator is measured within its
    // 3 bytes.
    const char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(str::len(unterminated, 3), 3u);
    const Text allocated(str::alloc(3));
    // alloc(3) leaves room for three characters plus the terminator, which the 4-byte copy relies
    // on.
    std::memcpy(allocated.get(), "abc", 4);
    EXPECT_STREQ(allocated.get(), "abc");
}

struct CopyCase
{
    std::ptrdiff_t size;
    std::ptrdiff_t limit; // -1: the form without a limit
    const char* source;
    // All eight bytes after the call. '#' marks bytes the copy must not touch.
    const char expected[8];
};

TEST(StrTest, CopyTruncatesZeroFillsAndTerminates)
{
    // With a limit, the written span is min(size, limit + 1) bytes: up to limit characters, then
    // zeros to the end of the span. For size 8, limit 4 and "ab", that gives a, b and three zeros,
    // with the last three bytes left as '#'. Without a limit the span is the whole size, so size 1
    // holds only the terminator.
    const CopyCase cases[] = {
        {8, -1, "abc", {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {1, -1, "abc", {0, '#', '#', '#', '#', '#', '#', '#'}},
        {3, -1, "abcdef", {'a', 'b', 0, '#', '#', '#', '#', '#'}},
        {8, 2, "abcdef", {'a', 'b', 0, '#', '#', '#', '#', '#'}},
        {3, 5, "abcdef", {'a', 'b', 0, '#', '#', '#', '#', '#'}},
        {8, 4, "ab", {'a', 'b', 0, 0, 0, '#', '#', '#'}},
    };
    for (const CopyCase& c : cases)
    {
        char buffer[8];
        // Filling with '#' beforehand makes untouched bytes visible in the comparison.
        std::memset(buffer, '#', sizeof buffer);
        if (c.limit < 0)
            str::copy(buffer, c.size, c.source);
        else
            str::copy(buffer, c.size, c.source, c.limit);
        EXPECT_EQ(std::memcmp(buffer, c.expected, sizeof buffer), 0) << c.size << " " << c.limit;
    }
}

TEST(StrTest, ConcatAppendsWhatFits)
{
    char buffer[8] = "abc";
    str::concat(buffer, 8, "de");
    EXPECT_STREQ(buffer, "abcde");
    // Only size minus one characters fit, so from "abcde" just "fg" is added. Once the buffer is
    // full, a further append changes nothing.
    str::concat(buffer, 8, "fghij");
    EXPECT_STREQ(buffer, "abcdefg");
    str::concat(buffer, 8, "x");
    EXPECT_STREQ(buffer, "abcdefg");
}

TEST(StrTest, ComparisonsAndSearches)
{
    // compare returns exactly -1, 0 or 1 here, not just any negative or positive value.
    EXPECT_EQ(str::compare("a", "b"), -1);
    EXPECT_EQ(str::compare("b", "a"), 1);
    EXPECT_EQ(str::compare("a", "a"), 0);
    EXPECT_EQ(str::compare("\xe9", "e"), 1); // bytes compare as unsigned
    // The limited forms compare only the first n characters: abcX and abcY agree in 3.
    EXPECT_EQ(str::compare("abcX", "abcY", 3), 0);
    EXPECT_TRUE(str::caseequals("HeLLo", "hello"));
    EXPECT_TRUE(str::caseequals("HeLLo!", "hello?", 5));
    EXPECT_LT(str::casecompare("apple", "BANANA"), 0);
    EXPECT_EQ(str::casecmp("A", "a"), 0);
    EXPECT_TRUE(str::equals("x", "x"));
    EXPECT_FALSE(str::equals("x", "xy"));
    EXPECT_TRUE(str::equals("xa", "xb", 1));
    EXPECT_TRUE(str::isDigit('7'));
    EXPECT_FALSE(str::isDigit('a'));
    const char* text = "a/b/c";
    EXPECT_EQ(str::find(text, '/'), text + 1);
    EXPECT_EQ(str::findLast(text, '/'), text + 3);
    EXPECT_EQ(str::find(text, 'x'), nullptr);
    // A string argument to find and contains matches any one of its characters, not the whole
    // substring. In a/b/c, the first of c or b is the b at offset 2, and xyzc is contained because
    // of its c.
    EXPECT_EQ(str::find(text, "cb"), text + 2);
    EXPECT_TRUE(str::contains(text, "xyzc"));
    EXPECT_FALSE(str::contains(text, "xyz"));
}

TEST(StrTest, UpperCaseInPlace)
{
    char first[] = "mixed Case 1";
    // upr and upper both change the text in place.
    str::upr(first);
    EXPECT_STREQ(first, "MIXED CASE 1");
    char second[] = "abc";
    str::upper(second);
    EXPECT_STREQ(second, "ABC");
}

TEST(StrTest, WideTextsRoundTripThroughUtf8)
{
    // The last character lies beyond the 16-bit range, so it takes a surrogate pair in UTF-16 and
    // four bytes in UTF-8.
    const char16_t wide[] = u"Gr\u00fc\u00dfe \u20ac \U0001F600";
    const char* utf8 = "Gr\xc3\xbc\xc3\x9f"
                       "e \xe2\x82\xac \xf0\x9f\x98\x80";
    // Needed lengths count the terminator, hence the + 1.
    EXPECT_EQ(str::mbNeededLength(wide), int(std::strlen(utf8)) + 1);
    const Text narrow(str::wc2mb(wide));
    EXPECT_STREQ(narrow.get(), utf8);
    char buffer[32];
    // The buffer form returns the number of bytes written, terminator included.
    EXPECT_EQ(str::wc2mb(buffer, sizeof buffer, wide), int(std::strlen(utf8)) + 1);
    EXPECT_STREQ(buffer, utf8);
    // The other direction counts UTF-16 units plus one, with the surrogate pair counting as two.
    EXPECT_EQ(str::wcNeededLength(utf8, 65001), int(std::char_traits<char16_t>::length(wide)) + 1);
    const WideText back(str::utf82wc(utf8));
    EXPECT_EQ(std::u16string(back.get()), std::u16string(wide));
    char16_t wideBuffer[32];
    EXPECT_EQ(str::mb2wc(wideBuffer, 32, utf8), int(std::char_traits<char16_t>::length(wide)) + 1);
    EXPECT_EQ(std::u16string(wideBuffer), std::u16string(wide));
}

TEST(StrTest, ConversionsThatDoNotFitWriteAnEmptyText)
{
    char small[4] = "xyz";
    // u"abcd" needs 5 bytes but the buffer holds 4. Rather than a partial text, the call returns 0
    // and writes an empty text.
    EXPECT_EQ(str::wc2mb(small, 4, u"abcd"), 0);
    EXPECT_STREQ(small, "");
    char16_t wideSmall[3] = u"xy";
    // "abc" needs 4 units and gets 3, so the result is 0. "ab" fits exactly and returns 3.
    EXPECT_EQ(str::mb2wc(wideSmall, 3, "abc", 65001), 0);
    EXPECT_EQ(wideSmall[0], 0);
    EXPECT_EQ(str::mb2wc(wideSmall, 3, "ab", 65001), 3);
}

TEST(StrTest, MalformedTextsAndOtherCodePages)
{
    // Each of the two bytes after a becomes its own U+FFFD.
    const WideText malformed(str::utf82wc("a\xff\xc3"));
    EXPECT_EQ(std::u16string(malformed.get()), u"a\ufffd\ufffd");
    const WideText overlong(str::utf82wc("\xc0\xaf"));
    EXPECT_EQ(std::u16string(overlong.get()), u"\ufffd\ufffd");
    const WideText latin1(str::mb2wc("caf\xe9", 28591));
    EXPECT_EQ(std::u16string(latin1.get()), u"caf\u00e9");
    // For code page 1252 both calls report failure, as null and as 0.
    EXPECT_EQ(str::mb2wc("abc", 1252), nullptr);
    EXPECT_EQ(str::wcNeededLength("abc", 1252), 0);
    const char16_t loneSurrogate[] = {u'a', char16_t(0xD800), u'b', 0};
    // The lone surrogate becomes the UTF-8 replacement sequence between a and b.
    const Text narrow(str::wc2mb(loneSurrogate));
    EXPECT_STREQ(narrow.get(), "a\xef\xbf\xbd"
                               "b");
    // Only the stray byte is replaced; the well-formed sequence at the end is kept.
    EXPECT_EQ(qor::text::replaceMalformedUtf8("caf\xe9.jpg \xc3\xa9"), "caf\xef\xbf\xbd.jpg \xc3\xa9");
}

// A settings line is checked where it lies in the file, so a sequence cut by the end of the line
// must not be read on into the next.
TEST(StrTest, Utf8IsWellFormedOnlyUpToTheEndOfTheBytes)
{
    const struct
    {
        std::string_view bytes;
        bool wellFormed;
    } cases[] = {
        {"caf\xc3\xa9 \xe3\x80\x80 \xf0\x9f\x93\xb7", true},
        {"\xef\xbf\xbd", true}, // U+FFFD itself
        {std::string_view("caf\xc3\xa9", 4), false},
        {std::string_view("\xf0\x9f\x93\xb7", 3), false},
        {"\xc0\x80", false},         // overlong
        {"\xed\xa0\x80", false},     // surrogate
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xff\xfe", false},
    };
    for (const auto& utf8Case : cases)
        EXPECT_EQ(qor::text::isUtf8(utf8Case.bytes), utf8Case.wellFormed)
            << testing::PrintToString(utf8Case.bytes);
}

TEST(StrTest, FormattingUsesTheCLocale)
{
    // Switches number formatting to a locale that uses a decimal comma, if one is installed, so
    // the expected 1.50 shows that sformat keeps the point.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    char buffer[32];
    EXPECT_TRUE(str::sformat(buffer, sizeof buffer, "%.2f|%d|%s", 1.5, -3, "x"));
    EXPECT_STREQ(buffer, "1.50|-3|x");
    // setlocale returns null when the locale is not available; then nothing changed and nothing is
    // reset.
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(StrTest, FormattingReportsWhetherTheOutputFitted)
{
    char buffer[6];
    // Six bytes hold five characters and the terminator. One more character makes sformat return
    // false and keeps only what fits.
    EXPECT_TRUE(str::sformat(buffer, sizeof buffer, "%s", "12345"));
    EXPECT_FALSE(str::sformat(buffer, sizeof buffer, "%s", "123456"));
    EXPECT_STREQ(buffer, "12345");
}

TEST(StrTest, FormatReturnsLongOutputWhole)
{
    const std::string big(200000, 'q');
    const Text text(str::format("<%s>", big.c_str()));
    // 200000 characters plus the two angle brackets arrive whole, with '>' as the last character.
    EXPECT_EQ(std::strlen(text.get()), 200002u);
    EXPECT_EQ(text.get()[200001], '>');
    const Text small(str::format("%d-%d", 1, 2));
    EXPECT_STREQ(small.get(), "1-2");
}

struct NewlineCase
{
    const char* text;
    const char* expected;
};

TEST(StrTest, NewlinesBecomeCrLf)
{
    // Each lone \r, each lone \n and each \r\n becomes one \r\n. "\n\r" is therefore two line ends
    // and gives two pairs.
    const NewlineCase cases[] = {
        {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd"},
        {"\r\r\n", "\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const NewlineCase& c : cases)
    {
        std::string text = c.text;
        convert_newlines(text);
        EXPECT_EQ(text, c.expected);
    }
    char fits[16] = "a\nb";
    EXPECT_TRUE(str::convert_newlines(fits, sizeof fits));
    EXPECT_STREQ(fits, "a\r\nb");
    char tight[4] = "a\nb";
    // "a\r\nb" would need 5 bytes with the terminator, but the buffer has 4. The call returns
    // false and leaves the text unchanged.
    EXPECT_FALSE(str::convert_newlines(tight, sizeof tight));
    EXPECT_STREQ(tight, "a\nb");
}

struct ReplaceCase
{
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

TEST(StrTest, ReplaceAllNeverSearchesInsertedText)
{
    // The search resumes after each inserted text, so "aaa" with a→aa gives six a's instead of
    // looping. An empty from leaves the text as it is.
    const ReplaceCase cases[] = {
        {"a.b.c", ".", "::", "a::b::c"}, {"aaa", "a", "aa", "aaaaaa"}, {"abab", "ab", "", ""},
        {"xyz", "q", "r", "xyz"},        {"xyz", "", "r", "xyz"},
    };
    for (const ReplaceCase& c : cases)
    {
        std::string text = c.text;
        replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

} // namespace
