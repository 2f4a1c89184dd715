/*
 * Tests expatpp helpers for blank text, leading whitespace and error strings, parsing with and
 * without a parser, and expatppNesting, where a handler creates a sub-parser for an element that
 * gets that element's content and hands control back at the element's end. ItemParser and
 * ListParser record what each level sees so the hand-off can be checked.
 */
#include "qor/xml/expatpp.h"
#include "qor/xml/expatppNesting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

struct BlankCase
{
    const char* text;
    bool blank;
};

TEST(ExpatppTest, IsBlankTextAcceptsBlanksAndOneLineEndOnly)
{
    const BlankCase cases[] = {
        {"", true},    {"   ", true},   {"\n", true},   {"\r", true},    {"\r\n", true},
        {"\t", false}, {"\n\r", false}, {" \n", false}, {"\n\n", false}, {" a ", false},
    };
    for (const BlankCase& blank : cases)
        EXPECT_EQ(expatpp::isBlankText(blank.text, int(std::string(blank.text).size())), blank.blank)
            << '"' << blank.text << '"';
}

TEST(ExpatppTest, CountLeadingWhitespace)
{
    EXPECT_EQ(expatpp::countLeadingWhitespace(""), 0);
    EXPECT_EQ(expatpp::countLeadingWhitespace(" \t\r\nx "), 4);
    EXPECT_EQ(expatpp::countLeadingWhitespace("x "), 0);
}

TEST(ExpatppTest, ErrorStringIsNullForNoError)
{
    EXPECT_EQ(expatpp::XML_ErrorString(XML_ERROR_NONE), nullptr);
    EXPECT_STREQ(expatpp::XML_ErrorString(XML_ERROR_NO_ELEMENTS), "no element found");
}

TEST(ExpatppTest, WithoutAParserParsingFails)
{
    // Built with false, the object has no parser, so XML_Parse fails.
    expatpp empty(false);
    EXPECT_EQ(empty.XML_Parse("<a/>", 4, true), XML_STATUS_ERROR);
    expatpp plain;
    EXPECT_EQ(plain.XML_Parse("<a/>", 4, true), XML_STATUS_OK);
}

// Collects the text of <item> elements through sub-parsers.
class ItemParser : public expatppNesting
{
public:
    ItemParser(expatppNesting* parent, std::vector<std::string>& items)
        : expatppNesting(parent), items_(items)
    {
        // Each sub-parser starts a new entry that its charData and startElement calls then append
        // to.
        items_.emplace_back();
    }
    void charData(const XML_Char* text, int length) override
    {
        items_.back().append(text, std::size_t(length));
    }
    void startElement(const XML_Char* name, const XML_Char**) override
    {
        items_.back() += "<" + std::string(name) + ">";
    }

private:
    std::vector<std::string>& items_;
};

class ListParser : public expatppNesting
{
public:
    std::vector<std::string> items;
    std::vector<std::string> ends;

    void startElement(const XML_Char* name, const XML_Char**) override
    {
        if (std::string(name) == "item")
            new ItemParser(this, items);
    }
    void endElement(const XML_Char* name) override { ends.push_back(name); }
};

TEST(ExpatppNestingTest, SubParsersTakeAnElementAndGiveItBack)
{
    ListParser parser;
    const std::string text = "<list><item>one<b>x</b></item><other/><item>two</item></list>";
    ASSERT_EQ(parser.XML_Parse(text.data(), int(text.size()), true), XML_STATUS_OK);
    // The <b> start and its text go to the item's sub-parser, while the end of each item returns
    // to the list parser, so ends holds no "b".
    EXPECT_EQ(parser.items, (std::vector<std::string>{"one<b>x", "two"}));
    EXPECT_EQ(parser.ends, (std::vector<std::string>{"item", "other", "item", "list"}));
}

TEST(ExpatppNestingTest, SubParserLeftActiveByATruncatedDocumentIsFreed)
{
    ListParser parser;
    const std::string text = "<list><item>one";
    // The document stops inside an item, so a sub-parser is still active when parsing fails;
    // resetParser must clear it for the next document to start at the list parser.
    EXPECT_EQ(parser.XML_Parse(text.data(), int(text.size()), true), XML_STATUS_ERROR);
    EXPECT_EQ(parser.items.size(), 1u);
    parser.resetParser();
    const std::string next = "<list><item>two</item></list>";
    EXPECT_EQ(parser.XML_Parse(next.data(), int(next.size()), true), XML_STATUS_OK);
    EXPECT_EQ(parser.items.back(), "two");
}

} // namespace
