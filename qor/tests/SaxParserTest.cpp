/*
 * Tests the SAX XML parser wrapper by feeding documents to a SaxParser whose EventLog handler
 * turns each callback into one line of text. The tests then compare those lines, the errors and
 * the positions with expected values. init attaches the handler, and XML_Parse takes the text in
 * one or more chunks with a final flag. Positions are read from the handler during startElement,
 * or from the parser after a failure. Cases cover event order, chunked input, malformed input,
 * deep nesting, entity expansion, declarations, stopping, resetting and copying the handler.
 */
#include "qor/xml/SaxParser.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using qor::xml::SaxParser;
using qor::xml::SaxParserHandler;

// Writes every event as one line of text, with the position the parser gave for it.
class EventLog : public SaxParserHandler
{
public:
    // Every recorded event, in the order the parser called the handler.
    std::vector<std::string> events;

    void startElement(const XML_Char* name, const XML_Char** attributes) override
    {
        std::string event = "start " + std::string(name);
        // attributes is a null-terminated array of name and value pairs, so the loop steps two
        // entries at a time; x="1" becomes " x=1".
        for (const XML_Char** attribute = attributes; *attribute; attribute += 2)
            event += " " + std::string(attribute[0]) + "=" + attribute[1];
        // Only start events carry a position, and these are what the tests check positions
        // against.
        add(event + at());
    }
    void endElement(const XML_Char* name) override { add("end " + std::string(name)); }
    void charData(const XML_Char* text, int length) override
    {
        // Character data has no terminator, so the length bounds the copy. One run of text may
        // come in several calls, as the separate "text \n" and "text   " events show.
        add("text " + std::string(text, std::size_t(length)));
    }
    void processingInstruction(const XML_Char* target, const XML_Char* data) override
    {
        add("pi " + std::string(target) + " " + data);
    }
    void defaultHandler(const XML_Char* text, int length) override
    {
        add("default " + std::string(text, std::size_t(length)));
    }
    void notationDecl(const XML_Char* notationName, const XML_Char*, const XML_Char* systemId,
                      const XML_Char*) override
    {
        // systemId may be null and is then logged as "-".
        add("notation " + std::string(notationName) + " " + (systemId ? systemId : "-"));
    }
    void unparsedEntityDecl(const XML_Char* entityName, const XML_Char*, const XML_Char*, const XML_Char*,
                            const XML_Char* notationName) override
    {
        add("unparsed " + std::string(entityName) + " " + notationName);
    }

    // Drops the whitespace and declaration noise that the default handler also receives.
    std::vector<std::string> significant() const
    {
        std::vector<std::string> kept;
        for (const auto& event : events)
            if (event.rfind("default ", 0) != 0 || event.find('&') != std::string::npos)
                kept.push_back(event);
        return kept;
    }

private:
    std::string at() const
    {
        return " @" + std::to_string(getCurrentLineNumber()) + ":" +
               std::to_string(getCurrentColumnNumber()) + "#" + std::to_string(getCurrentByteIndex());
    }
    void add(const std::string& event) { events.push_back(event); }
};

// Ten levels of entities, each of ten references to the level below.
std::string Laughs()
{
    // e0 is ten characters long, and each further level holds ten references to the one below, so
    // e9 would expand to 10^10 characters.
    std::string text = "<!DOCTYPE d [<!ENTITY e0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
    {
        text += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int r = 0; r < 10; ++r)
            text += "&e" + std::to_string(i - 1) + ";";
        text += "\">";
    }
    // The root element references only the top level.
    return text + "]><d>&e9;</d>";
}

bool parse(SaxParser& parser, const std::string& text, bool isFinal = true)
{
    // isFinal false tells the parser that more text will follow; the status is reduced to success
    // or failure.
    return parser.XML_Parse(text.data(), int(text.size()), isFinal) == XML_STATUS_OK;
}

TEST(SaxParserTest, EventsArriveInDocumentOrderWithTheirPositions)
{
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    ASSERT_TRUE(parse(parser, "<?xml version=\"1.0\"?>\n<a x=\"1\">hi<?go now?>\n  <b y='2'/>&amp;</a>"));
    EXPECT_EQ(log.significant(), (std::vector<std::string>{
                                     "start a x=1 @2:0#22",
                                     "text hi",
                                     "pi go now",
                                     "text \n",
                                     "text   ",
                                     "start b y=2 @3:2#46",
                                     "end b",
                                     "text &",
                                     "end a",
                                 }));
    EXPECT_EQ(parser.getError(), nullptr);
}

TEST(SaxParserTest, DocumentMayArriveInPieces)
{
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    // The split falls inside a tag name. The parser holds the partial token and reports item only
    // after the second chunk, at its position in the whole text, byte 6.
    ASSERT_TRUE(parse(parser, "<root><ite", false));
    ASSERT_TRUE(parse(parser, "m>v</item></root>", true));
    EXPECT_EQ(log.significant(), (std::vector<std::string>{"start root @1:0#0", "start item @1:6#6", "text v",
                                                           "end item", "end root"}));
}

struct MalformedCase
{
    const char* name;
    const char* text;
    bool isFinal;
    const char* error;
    int line;
    int column;
};

TEST(SaxParserTest, MalformedInputReportsTheErrorAndWhereItIs)
{
    const MalformedCase cases[] = {
        {"mismatched tag", "<a>\n  <b></c>\n</a>", true, "mismatched tag", 2, 7},
        {"truncated", "<a><b>text", true, "no element found", 1, 10},
        {"bad attribute", "<a x=1/>", true, "not well-formed (invalid token)", 1, 5},
        {"two roots", "<a/><b/>", true, "junk after document element", 1, 4},
        {"empty", "", true, "no element found", 1, 0},
        {"undefined entity", "<a>&nope;</a>", true, "undefined entity", 1, 3},
    };
    for (const MalformedCase& malformed : cases)
    {
        // A fresh parser and handler for each case keep each case's error and position separate.
        SaxParser parser;
        EventLog log;
        parser.init(&log);
        EXPECT_FALSE(parse(parser, malformed.text, malformed.isFinal)) << malformed.name;
        ASSERT_NE(parser.getError(), nullptr) << malformed.name;
        EXPECT_STREQ(parser.getError(), malformed.error) << malformed.name;
        EXPECT_EQ(parser.getCurrentLineNumber(), malformed.line) << malformed.name;
        EXPECT_EQ(parser.getCurrentColumnNumber(), malformed.column) << malformed.name;
    }
}

TEST(SaxParserTest, DeeplyNestedDocumentParsesWithoutCrashing)
{
    // 200000 nested elements with no text between the tags, so exactly one start and one end event
    // per element are expected.
    constexpr int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    EXPECT_TRUE(parse(parser, text));
    EXPECT_EQ(log.events.size(), std::size_t(2 * depth));
}

TEST(SaxParserTest, NestedEntityExpansionIsRefused)
{
    // Exponential entities: the parser must neither expand them nor run out of memory.
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    // The result is not checked. The test only requires that parsing returns and that no event
    // holds an expansion, so each stays under 1000 characters.
    parse(parser, Laughs());
    for (const auto& event : log.events)
        EXPECT_LT(event.size(), 1000u);
}

TEST(SaxParserTest, DeclarationsReachTheHandler)
{
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    ASSERT_TRUE(parse(parser, "<!DOCTYPE d [<!NOTATION png SYSTEM \"image/png\">"
                              "<!ENTITY pic SYSTEM \"pic.png\" NDATA png><!ENTITY t \"x\">]><d>&t;</d>"));
    const auto events = log.significant();
    // The notation's system id and the unparsed entity's notation name both reach their handlers.
    EXPECT_NE(std::find(events.begin(), events.end(), "notation png image/png"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "unparsed pic png"), events.end());
    // Internal entities are not expanded: the reference itself reaches the default handler.
    EXPECT_NE(std::find(events.begin(), events.end(), "default &t;"), events.end());
}

TEST(SaxParserTest, ExpandedEntitiesArriveAsTextAndTheirAmplificationIsBounded)
{
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    // Turns on expansion of internal entities, so references arrive as character data instead of
    // reaching the default handler.
    parser.expandInternalEntities();
    // The &amp; inside the entity's value is expanded as well, so the reference yields x&y.
    ASSERT_TRUE(parse(parser, "<!DOCTYPE d [<!ENTITY t \"x&amp;y\">]><d>&t;</d>"));
    const auto events = log.significant();
    EXPECT_EQ(std::count(events.begin(), events.end(), "default &t;"), 0);
    std::string text;
    // The expanded text may come in several charData calls, so the pieces are joined before
    // comparing.
    for (const auto& event : events)
        if (event.rfind("text ", 0) == 0)
            text += event.substr(5);
    EXPECT_EQ(text, "x&y");

    // Expat stops long before the 10^10 copies.
    SaxParser expanding;
    expanding.expandInternalEntities();
    // No handler is set, so only the status is checked: the amplification of Laughs makes the
    // parse fail.
    EXPECT_FALSE(parse(expanding, Laughs()));
}

TEST(SaxParserTest, HandlerCanStopTheParse)
{
    struct StopAtFirst : SaxParserHandler
    {
        SaxParser* parser = nullptr;
        int starts = 0;
        void startElement(const XML_Char*, const XML_Char**) override
        {
            ++starts;
            // Stopping inside a callback ends the parse. No further start events arrive, and the
            // error code becomes XML_ERROR_ABORTED.
            parser->XML_StopParser();
        }
    };
    SaxParser parser;
    StopAtFirst handler;
    handler.parser = &parser;
    parser.init(&handler);
    EXPECT_FALSE(parse(parser, "<a><b/><c/></a>"));
    EXPECT_EQ(handler.starts, 1);
    EXPECT_EQ(parser.XML_GetErrorCode(), XML_ERROR_ABORTED);
}

TEST(SaxParserTest, WithoutAHandlerEventsAreDropped)
{
    SaxParser parser;
    // Without init the parse still succeeds and its events go nowhere.
    EXPECT_TRUE(parse(parser, "<a>text</a>"));
}

TEST(SaxParserTest, ResetParserStartsANewDocument)
{
    SaxParser parser;
    EventLog log;
    parser.init(&log);
    EXPECT_FALSE(parse(parser, "<a></b>"));
    // The reset clears the error and lets the same parser and handler take a new document, with
    // positions starting again at 1:0#0.
    parser.resetParser();
    EXPECT_EQ(parser.getError(), nullptr);
    log.events.clear();
    EXPECT_TRUE(parse(parser, "<c/>"));
    EXPECT_EQ(log.significant(), (std::vector<std::string>{"start c @1:0#0", "end c"}));
}

TEST(SaxParserHandlerTest, CopiesKeepThePosition)
{
    SaxParserHandler handler;
    handler.setCurrentLineNumber(3);
    handler.setCurrentColumnNumber(4);
    handler.setCurrentByteIndex(5);
    // The copy must carry over all three position fields set above.
    SaxParserHandler copy(handler);
    EXPECT_EQ(copy.getCurrentLineNumber(), 3);
    EXPECT_EQ(copy.getCurrentColumnNumber(), 4);
    EXPECT_EQ(copy.getCurrentByteIndex(), 5);
    // A default handler's notStandaloneHandler returns 0.
    EXPECT_EQ(copy.notStandaloneHandler(), 0);
}

} // namespace
