/*
 * Tests FastString's three kinds of storage: transient text is copied on copy or substring,
 * borrowed text is shared as it is without a terminator, and owned text is shared by copies and
 * substrings. Also checks substring clamping, find and concatenation.
 */
#include "qor/text/FastString.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using String = qor::text::FastString<char>;

TEST(FastStringTest, EmptyStringIsEmpty)
{
    const String empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(empty.isTerminated());
}

TEST(FastStringTest, CopyOfATransientTextKeepsItsBytes)
{
    char buffer[] = "abcdef";
    const String transient = String::transient(buffer, 3);
    const String copy(transient);
    // Changing the buffer after the copy shows the copy holds its own bytes, while the transient
    // string still points at the buffer.
    buffer[0] = 'X';
    EXPECT_TRUE(copy == "abc");
    EXPECT_TRUE(copy.isTerminated());
    EXPECT_EQ(transient.text()[0], 'X');
    // A substring of a transient string is a copy as well.
    const String piece = transient.substring(1, 1);
    buffer[1] = 'Y';
    EXPECT_TRUE(piece == "b");
}

TEST(FastStringTest, BorrowedTextIsSharedAsItIs)
{
    static const char text[] = "literal";
    const String borrowed = String::borrowed(text, 7);
    const String copy(borrowed);
    EXPECT_EQ(copy.text(), text);
    EXPECT_FALSE(copy.isTerminated());
}

TEST(FastStringTest, OwnedCopiesAndSubstringsShareOneBuffer)
{
    const String owned(std::string("hello world"));
    String copy;
    copy = owned;
    EXPECT_EQ(copy.text(), owned.text());
    const String world = owned.substring(6);
    EXPECT_EQ(world.text(), owned.text() + 6);
    EXPECT_TRUE(world == "world");
    EXPECT_TRUE(world.isTerminated());
    // A substring that ends before the end of the buffer is not terminated; one that runs to the
    // end is.
    EXPECT_FALSE(owned.substring(0, 5).isTerminated());
    const String& alias = copy;
    // Self-assignment through a reference must leave the text intact.
    copy = alias;
    EXPECT_TRUE(copy == "hello world");
}

struct SubstringCase
{
    std::int32_t position;
    std::int32_t count;
    const char* expected;
};

TEST(FastStringTest, SubstringClampsToTheText)
{
    const String text("abcdef");
    // A count of -1 means up to the end, positions past the end give empty, and a negative
    // position is clamped to 0, so -3 with count 2 gives "ab".
    const SubstringCase cases[] = {
        {0, -1, "abcdef"}, {2, 2, "cd"}, {4, 10, "ef"}, {6, -1, ""}, {9, 1, ""}, {-3, 2, "ab"},
    };
    for (const SubstringCase& c : cases)
        EXPECT_TRUE(text.substring(c.position, c.count) == c.expected) << c.position << "," << c.count;
}

TEST(FastStringTest, FindAndConcatenation)
{
    const String text("abcabc");
    EXPECT_EQ(text.find(String("bc")), 1);
    EXPECT_EQ(text.find(String("bc"), 2), 4);
    EXPECT_EQ(text.find(String("x")), -1);
    // An empty needle is found at 0; a needle longer than the text is not found.
    EXPECT_EQ(text.find(String("")), 0);
    EXPECT_EQ(text.find(String("abcabcd")), -1);
    const String joined = text.substring(0, 2) + String("!");
    EXPECT_TRUE(joined == "ab!");
    // Concatenation builds a new, terminated string from both parts.
    EXPECT_TRUE(joined.isTerminated());
    EXPECT_FALSE(joined == "ab");
}

} // namespace
