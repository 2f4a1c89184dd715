/*
 * Checks the tree that DOMParser builds from XML text: names, own text, parents, children,
 * attributes, entities, encodings and the rejection of bad input. parseString returns an owning
 * DOMDocument pointer. On failure it returns null and writes a two-line report to standard error
 * with the reason and the line, column and byte where parsing stopped. One parser serves several
 * parses in turn, and nesting is capped at DOMParser::kMaxDepth.
 */
#include "widgets/xml/DOMParser.h"

#include <gtest/gtest.h>

#include <string>

using GUI_Common::DOMDocument;
using GUI_Common::DOMElement;
using GUI_Common::DOMNode;
using GUI_Common::DOMParser;

namespace
{
std::unique_ptr<DOMDocument> Parse(const std::string& text)
{
    DOMParser parser;
    return parser.parseString(text);
}

const DOMElement& ChildAt(const DOMElement& element, std::size_t index)
{
    // getChildren is null when an element has no children, as a later test shows, so callers check
    // hasChildren first.
    const DOMNode& child = *element.getChildren()->at(index);
    EXPECT_EQ(child.getType(), DOMNode::ElementNode);
    return static_cast<const DOMElement&>(child);
}

// Builds depth opening <e> tags, then as many closing ones. Each tag is three characters, so
// opening tag N starts at offset 3*(N-1).
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}
} // namespace

TEST(DOMParser, ElementTextIsItsOwnCharacterDataWithoutItsChildren)
{
    const auto document = Parse("<a>x<b>y</b>z</a>");
    ASSERT_TRUE(document);
    const DOMElement& a = document->getRoot();
    EXPECT_EQ(a.name(), "a");
    // The "x" and "z" around b join into "xz"; the "y" inside b is b's text only.
    EXPECT_EQ(a.getText(), "xz");
    EXPECT_EQ(a.getParent(), nullptr);
    ASSERT_TRUE(a.hasChildren());
    ASSERT_EQ(a.getChildren()->size(), 1u);
    const DOMElement& b = ChildAt(a, 0);
    EXPECT_EQ(b.name(), "b");
    EXPECT_EQ(b.getText(), "y");
    EXPECT_EQ(b.getParent(), &a);
}

TEST(DOMParser, TextLosesLineFeedsTabsAndCarriageReturnsButKeepsBlanksAndResolvedReferences)
{
    // Line feeds, tabs and carriage returns go but blanks stay. The CDATA section is taken
    // literally, and &amp;, &#x41; and &lt; become &, A and <.
    const auto document = Parse("<a> one\n\ttwo\r\n three <![CDATA[<four>]]>&amp;&#x41;&lt; </a>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->getRoot().getText(), " onetwo three <four>&A< ");
}

TEST(DOMParser, EntitiesOfTheDocumentsOwnDeclarationsAreExpanded)
{
    // The document's internal subset declares who, which is expanded both in text and in an
    // attribute value.
    const auto document = Parse("<!DOCTYPE a [<!ENTITY who 'world'>]><a b='&who;'>hello &who;</a>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->getRoot().getText(), "hello world");
    EXPECT_EQ(document->getRoot().getAttribute("b"), "world");
}

TEST(DOMParser, AttributesAreFoundByExactNameInDocumentOrder)
{
    const auto document = Parse("<a first='1' Second='two &amp; more' third=''><b/></a>");
    ASSERT_TRUE(document);
    const DOMElement& a = document->getRoot();
    EXPECT_TRUE(a.hasAttribute("first"));
    EXPECT_EQ(a.getAttribute("Second"), "two & more");
    EXPECT_TRUE(a.hasAttribute("third"));
    EXPECT_EQ(a.getAttribute("third"), "");
    // Names match case-sensitively: Second exists, second does not.
    EXPECT_FALSE(a.hasAttribute("second"));
    EXPECT_EQ(a.findAttribute("second"), nullptr);

    const auto* attribute = a.findAttribute("first");
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->getType(), DOMNode::AttributeNode);
    EXPECT_EQ(attribute->name(), "first");
    EXPECT_EQ(attribute->value(), "1");
    EXPECT_EQ(attribute->getParent(), &a);
    // An attribute points back to its element as parent, while the element's own value is empty.
    EXPECT_EQ(a.value(), "");
}

TEST(DOMParser, ElementWithoutAttributesOrChildrenAnswersEmpty)
{
    const auto document = Parse("<a/>");
    ASSERT_TRUE(document);
    const DOMElement& a = document->getRoot();
    EXPECT_FALSE(a.hasAttribute("name"));
    EXPECT_EQ(a.getAttribute("name"), "");
    EXPECT_FALSE(a.hasChildren());
    // With no children getChildren is null, not an empty container.
    EXPECT_EQ(a.getChildren(), nullptr);
    EXPECT_EQ(a.getText(), "");
}

TEST(DOMParser, DocumentDeclarationChoosesTheEncodingAndTreeHoldsUtf8)
{
    // Each single-byte ISO-8859-1 character comes back as a two-byte UTF-8 sequence.
    const auto document = Parse("<?xml version='1.0' encoding='ISO-8859-1'?><a n='\xE9'>\xFC</a>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->getRoot().getText(), "\xC3\xBC");
    EXPECT_EQ(document->getRoot().getAttribute("n"), "\xC3\xA9");
}

TEST(DOMParser, TextThatIsNotWellFormedGivesNothingAndAReport)
{
    struct Case
    {
        const char* text;
        const char* report;
    };
    const Case cases[] = {
        {"<a>\n<b>cut off", "GUI_Common::DOMParser::parseData - parser error   :no element found\n"
                            "GUI_Common::DOMParser::parseData - stopped at line:2 column:10 bytes:14\n"},
        {"<a></b>", "GUI_Common::DOMParser::parseData - parser error   :mismatched tag\n"
                    "GUI_Common::DOMParser::parseData - stopped at line:1 column:5 bytes:5\n"},
        {"", "GUI_Common::DOMParser::parseData - parser error   :no element found\n"
             "GUI_Common::DOMParser::parseData - stopped at line:1 column:0 bytes:-1\n"},
        {"<a/><b/>", "GUI_Common::DOMParser::parseData - parser error   :junk after document element\n"
                     "GUI_Common::DOMParser::parseData - stopped at line:1 column:4 bytes:4\n"},
    };
    DOMParser parser;
    for (const Case& c : cases)
    {
        // Capture restarts for each case, so each report is compared alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(parser.parseString(c.text), nullptr) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.text;
    }
    // Each parse starts afresh, also after a failure.
    const auto document = parser.parseString("<ok/>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->getRoot().name(), "ok");
}

TEST(DOMParser, NestingIsLimitedSoThatTreeWalksStayShallow)
{
    DOMParser parser;
    // Exactly kMaxDepth levels still parse.
    EXPECT_TRUE(parser.parseString(Nested(DOMParser::kMaxDepth)));

    testing::internal::CaptureStderr();
    EXPECT_EQ(parser.parseString(Nested(DOMParser::kMaxDepth + 1)), nullptr);
    // The refused tag is the one past the limit, which starts after kMaxDepth three-character
    // tags. So both the column and the byte offset equal 3*kMaxDepth.
    const std::string column = std::to_string(3 * DOMParser::kMaxDepth);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "GUI_Common::DOMParser::parseData - parser error   :elements nested deeper than 256\n"
              "GUI_Common::DOMParser::parseData - stopped at line:1 column:" +
                  column + " bytes:" + column + "\n");

    // Far deeper than any stack would allow for a recursive walk.
    testing::internal::CaptureStderr();
    // The report is read only to end the capture; the null result is what counts.
    EXPECT_EQ(parser.parseString(Nested(200000)), nullptr);
    testing::internal::GetCapturedStderr();
}
