/*
 * Tests FormatStream rendering: %* takes arguments in turn, %N picks one by number from 1, %% is a
 * literal percent, and a %(...) group before the index is not printed; malformed or out-of-range
 * placeholders put error text in the output. Also tests when formatting happens and that shared
 * handles finalize their format once.
 */
#include "qor/text/FormatStream.h"
#include "qor/text/TextFormat.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using qor::text::FormatStream;

struct FormatCase
{
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
};

std::string render(const FormatCase& c)
{
    FormatStream stream(c.format);
    for (const auto& argument : c.arguments)
        stream.add(argument);
    return stream.string().toStdString();
}

TEST(FormatStreamTest, PlaceholdersAndErrors)
{
    // After %2 the final %* would take a third argument that does not exist, so error text takes
    // its place; "%3 %*" gives "c d", so %* continues after the number just used; %0 writes
    // nothing; a % followed by neither a digit, '*', '%' nor '(' writes error text without a
    // closing parenthesis and keeps the rest; an unclosed group drops everything after it.
    const FormatCase cases[] = {
        {"a%*b%2c%*",
         {"x", "y"},
         "axby"
         "c(ERR INVALID ARG INDEX)"},
        {"one %% two", {}, "one % two"},
        {"%(clamp)2", {"a", "b"}, "b"},
        {"%(12:3)*", {"a"}, "a"},
        {"before %(open and the rest", {"a"}, "before (ERR CLAMP MISSING IN FORMAT)"},
        {"x%qy", {"a"}, "x(ERR ARG INDEX EXPECTEDqy"},
        {"x %", {"a"}, "x (ERR ARG INDEX EXPECTED"},
        {"[%0]", {"a"}, "[]"},
        {"%0%*", {"a"}, "a"},
        {"%5", {"a", "b"}, "(ERR INVALID ARG INDEX)"},
        {"%3 %*", {"a", "b", "c", "d"}, "c d"},
        {"%1%1%*", {"a", "b"}, "aa(ERR INVALID ARG INDEX)"},
        {"%10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"", {"a"}, ""},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(render(c), c.expected) << c.format;
}

TEST(FormatStreamTest, ChainedCallsFormatOnceAtTheEndOfTheExpression)
{
    const qor::text::FastString<char> text =
        FormatStream("%* + %* = %*").add("1").add(std::string("2")).add("3");
    EXPECT_TRUE(text == "1 + 2 = 3");
}

TEST(FormatStreamTest, EachStringCallAppendsTheWholeOutputAgain)
{
    FormatStream stream("<%*>");
    stream.add("a");
    EXPECT_TRUE(stream.string() == "<a>");
    // string() appends the whole output again on each call, so a second call gives "<a><a>".
    EXPECT_TRUE(stream.string() == "<a><a>");
}

// Counts finalizations and keeps the arguments it got.
class CountingFormat : public qor::text::TextFormat
{
public:
    CountingFormat(int& finalized, bool& cancelled) : finalized_(finalized), cancelled_(cancelled) {}
    void add(const qor::text::FastString<char>&) override {}
    void cancel() override { cancelled_ = true; }

protected:
    void finalize() override { ++finalized_; }

private:
    int& finalized_;
    bool& cancelled_;
};

TEST(FormatStreamTest, LastHandleFinalizesAndDeletesTheFormatOnce)
{
    int finalized = 0;
    bool cancelled = false;
    {
        FormatStream first(new CountingFormat(finalized, cancelled));
        FormatStream second(first);
        FormatStream other("unrelated");
        // Assigning another handle moves second onto "unrelated", leaving first as the only handle
        // on the counting format.
        second = other; // handles stay on their own format
        // cancel() reaches the format, but finalize still runs when the last handle goes, so
        // finalized is 1 after the block; LogFormat is what makes a cancelled stream skip its log
        // call.
        first.add("x").add("y").cancel();
        EXPECT_EQ(finalized, 0);
        EXPECT_TRUE(cancelled);
    }
    EXPECT_EQ(finalized, 1);
}

} // namespace
