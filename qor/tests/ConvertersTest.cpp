/*
 * Tests the text converters: number parsing with optional length limits, boolean and fraction
 * parsing, number-to-text in bases 2 to 36, XML, URL and base64 encoding, conversion between file
 * URLs and local paths, and splitting that keeps empty pieces and points into the original buffer.
 */
#include "qor/text/Converters.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace qor::text;
using String = FastString<char>;

TEST(ConvertersTest, IntegersFromTexts)
{
    EXPECT_EQ(strtoi("42abc"), 42);
    EXPECT_EQ(strtoi(std::string("-7")), -7);
    EXPECT_EQ(strtoi("12345", 3), 123);
    // A negative length and a length of 50 both give -1 here, while length 0 on an empty text
    // gives 0.
    EXPECT_EQ(strtoi("1", -1), -1);
    EXPECT_EQ(strtoi(std::string(60, '1').c_str(), 50), -1);
    EXPECT_EQ(strtoi("", 0), 0);
    // A piece of a longer text is read only up to its length.
    const String text("12345");
    EXPECT_EQ(strtoi(text.substring(1, 2)), 23);
    // The borrowed two-char array has no terminator and is read only up to its length, giving 98.
    static const char digits[] = {'9', '8'};
    EXPECT_EQ(strtoi(String::borrowed(digits, 2)), 98);
    EXPECT_EQ(strtoi(text), 12345);
}

TEST(ConvertersTest, DoublesAndBooleans)
{
    EXPECT_DOUBLE_EQ(strtod("2.5e1"), 25.0);
    EXPECT_DOUBLE_EQ(strtod(std::string("-0.25")), -0.25);
    EXPECT_DOUBLE_EQ(strtod(String("1.5x").substring(0, 3)), 1.5);
    struct BoolCase
    {
        const char* text;
        bool value;
    } cases[] = {{"TRUE", true},   {"true", true}, {"TrUe", true}, {"1", true},   {"0", false},
                 {"false", false}, {"yes", false}, {"", false},    {"11", false}, {"true ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(strtob(c.text), c.value) << c.text;
}

TEST(ConvertersTest, Fractions)
{
    EXPECT_DOUBLE_EQ(frstrtod("1/250"), 0.004);
    EXPECT_DOUBLE_EQ(frstrtod("28/10"), 2.8);
    // A zero denominator or a missing slash gives 0.0 rather than an error.
    EXPECT_DOUBLE_EQ(frstrtod("5/0"), 0.0);
    EXPECT_DOUBLE_EQ(frstrtod("5"), 0.0);
    EXPECT_DOUBLE_EQ(frstrtod("0/5"), 0.0);
    EXPECT_DOUBLE_EQ(frstrtod("-3/2"), -1.5);
}

TEST(ConvertersTest, NumbersToTexts)
{
    EXPECT_EQ(itostr(0, 10), "0");
    EXPECT_EQ(itostr(-1234, 10), "-1234");
    EXPECT_EQ(itostr(255, 16), "FF");
    EXPECT_EQ(itostr(5, 2), "101");
    EXPECT_EQ(itostr(35, 36), "Z");
    // In base 16 the value -1 prints as its 32-bit two's complement, FFFFFFFF, with no sign.
    EXPECT_EQ(itostr(-1, 16), "FFFFFFFF");
    EXPECT_EQ(itostr(INT32_MIN, 10), "-2147483648");
    // Bases outside 2..36 throw runtime_error.
    EXPECT_THROW(itostr(1, 1), std::runtime_error);
    EXPECT_THROW(itostr(1, 37), std::runtime_error);
    EXPECT_EQ(ltostr(-9000000000), "-9000000000");
    EXPECT_EQ(dtostr(0.5), "0.5");
    EXPECT_EQ(dtostr(1e20), "1e+20");
}

TEST(ConvertersTest, Encodings)
{
    EXPECT_EQ(xmlEncode("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
    // Space becomes '+', while '/', '~' and each byte of the two-byte character are
    // percent-encoded in upper-case hex.
    EXPECT_EQ(urlEncode("a b/c\xc3\xa9~"), "a+b%2Fc%C3%A9%7E");
    EXPECT_EQ(base64Encode("abc", 3), "YWJj");
    EXPECT_EQ(base64Encode("a", 1), "YQ==");
    EXPECT_EQ(base64Encode("ab", 2), "YWI=");
    EXPECT_EQ(base64Encode("", 0), "");
    const unsigned char high[] = {0xFF, 0xFE, 0xFD, 0x00};
    // The 4 bytes make one full 3-byte group and one leftover byte, so the output ends in two '='
    // pads; high bytes encode like any other.
    EXPECT_EQ(base64Encode(high, 4), "//79AA==");
}

TEST(ConvertersTest, FileAddressesAndPaths)
{
    EXPECT_EQ(urlToLocalPath("file:///home/user/a.jpg"), "/home/user/a.jpg");
    EXPECT_EQ(urlToLocalPath("file:///"), "/");
    // Only file URLs with an empty host convert; a host or another scheme gives an empty path.
    EXPECT_EQ(urlToLocalPath("file://host/a"), "");
    EXPECT_EQ(urlToLocalPath("https://example.org/"), "");
    EXPECT_EQ(localPathToUrl(""), "");
    EXPECT_EQ(localPathToUrl("/home/user/a.jpg"), "file:///home/user/a.jpg");
    EXPECT_EQ(localPathToUrl("relative/a.jpg"), "file:///relative/a.jpg");
    EXPECT_EQ(urlToLocalPath(localPathToUrl("/tmp/x y.png")), "/tmp/x y.png");
}

std::vector<std::string> texts(const std::vector<String>& pieces)
{
    std::vector<std::string> result;
    for (const auto& piece : pieces)
        result.push_back(piece.toStdString());
    return result;
}

struct SplitCase
{
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};

TEST(ConvertersTest, SplitKeepsEmptyPieces)
{
    // "aaa" split on "aa" takes the first match, leaving "" and "a"; an empty separator returns
    // the whole text as one piece, and every separator adds a piece even when empty.
    const SplitCase cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}}, {"abc", ",", {"abc"}},
        {"a,", ",", {"a", ""}},          {"", ",", {""}},
        {",,", ",", {"", "", ""}},       {"a::b:c", "::", {"a", "b:c"}},
        {"aaa", "aa", {"", "a"}},        {"abc", "", {"abc"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(texts(split(String(c.text), String(c.separator))), c.pieces)
            << c.text << " / " << c.separator;
}

TEST(ConvertersTest, PiecesShareTheOwnedBuffer)
{
    const String text("left=right");
    const auto pieces = split(text, String("="));
    // Pieces of an owned string point into its buffer: "right" starts 5 chars after the start of
    // "left=".
    EXPECT_EQ(pieces[1].text(), text.text() + 5);
    EXPECT_TRUE(splitStrRel2Sep(text, String("=")) == "left");
    // When the separator is not found, splitStrRel2Sep returns the whole text.
    EXPECT_TRUE(splitStrRel2Sep(text, String("#")) == "left=right");
}

} // namespace
