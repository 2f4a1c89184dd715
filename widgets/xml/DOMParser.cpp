/*
 * Builds a DOMDocument from XML bytes through Expat's callbacks: startElement adds an element and
 * its attributes below the current one, charData appends text to it, endElement climbs back to its
 * parent. parseData resets every state first, feeds all the bytes, and hands over the tree only
 * when the text is well formed and nested no deeper than kMaxDepth. Otherwise it writes the error
 * and its position to standard error, dumps whatever tree was built, discards it and returns null.
 */
#include "widgets/xml/DOMParser.h"

#include <algorithm>
#include <climits>
#include <iostream>

namespace GUI_Common
{
namespace
{
const char* const kReportPrefix = "GUI_Common::DOMParser::parseData";

bool IsDroppedControl(char byte)
{
    return byte == '\n' || byte == '\r' || byte == '\t';
}
std::string ErrorText(XML_Error code)
{
    const XML_LChar* text = expatpp::XML_ErrorString(code);
    return text ? text : "unknown error";
}
} // namespace

DOMParser::DOMParser() : expatpp(false) {}

std::unique_ptr<DOMDocument> DOMParser::parseData(const char* bytes, std::size_t length)
{
    // Clears any tree and depth from an earlier parse, so one parser can be used again.
    resetParser();
    const bool wellFormed = parseAll(bytes, length);
    if (wellFormed && !tooDeep_)
        return std::move(document_);

    // A parse stopped for depth also fails, so the depth check comes first and reports the real
    // cause.
    if (tooDeep_)
        reportFailure("elements nested deeper than " + std::to_string(kMaxDepth), tooDeepAt_);
    else
        reportFailure(ErrorText(XML_GetErrorCode()), currentPosition());
    if (document_)
        document_->dump();
    // current_ points into the discarded tree, so it is cleared with it.
    document_.reset();
    current_ = nullptr;
    return nullptr;
}

std::unique_ptr<DOMDocument> DOMParser::parseString(const std::string& text)
{
    return parseData(text.data(), text.size());
}

void DOMParser::resetParser()
{
    expatpp::resetParser();
    // Texts and values come with every reference resolved, those to the document's own entities too.
    expandInternalEntities();
    document_.reset();
    current_ = nullptr;
    depth_ = 0;
    tooDeep_ = false;
    tooDeepAt_ = {};
}

// Expat takes an int length, so a larger text goes in several pieces, the last marked final.
bool DOMParser::parseAll(const char* bytes, std::size_t length)
{
    // Half of INT_MAX always fits the int length: 2,500,000,000 bytes go as two pieces of
    // 1,073,741,823 and a final one of 352,516,354.
    constexpr std::size_t kPiece = INT_MAX / 2;
    while (length > kPiece)
    {
        // A failing piece ends the parse; the later bytes are never fed.
        if (XML_Parse(bytes, static_cast<int>(kPiece), false) != XML_STATUS_OK)
            return false;
        bytes += kPiece;
        length -= kPiece;
    }
    return XML_Parse(bytes, static_cast<int>(length), true) == XML_STATUS_OK;
}

void DOMParser::reportFailure(const std::string& message, const Position& position) const
{
    std::cerr << kReportPrefix << " - parser error   :" << message << '\n'
              << kReportPrefix << " - stopped at line:" << position.line << " column:" << position.column
              << " bytes:" << position.byteIndex << std::endl;
}

DOMParser::Position DOMParser::currentPosition() const
{
    return {XML_GetCurrentLineNumber(), XML_GetCurrentColumnNumber(), XML_GetCurrentByteIndex()};
}

void DOMParser::startElement(const XML_Char* name, const XML_Char** attributes)
{
    if (tooDeep_)
        return;
    // depth_ counts the open elements with the root at 1, so kMaxDepth levels are kept and the
    // next one stops the parse and records where.
    if (++depth_ > kMaxDepth)
    {
        tooDeep_ = true;
        tooDeepAt_ = currentPosition();
        XML_StopParser();
        return;
    }

    auto element = std::make_unique<DOMElement>(current_, name);
    DOMElement* added = element.get();
    // The first element becomes the root; current_ is null then, so the root has no parent.
    if (!document_)
        document_ = std::make_unique<DOMDocument>(std::move(element));
    else
        current_->addChild(std::move(element));
    current_ = added;

    // Expat gives the attributes as name and value pairs, ended by a null name.
    for (const XML_Char** pair = attributes; pair && pair[0]; pair += 2)
        added->addAttribute(std::make_unique<DOMAttribute>(added, pair[0], pair[1]));
}

void DOMParser::endElement(const XML_Char*)
{
    if (tooDeep_)
        return;
    // Skipped once too deep, so depth_ and current_ move back only for elements that were added.
    --depth_;
    current_ = current_->getParent();
}

void DOMParser::charData(const XML_Char* bytes, int length)
{
    // Text outside any element, before the root or after it closes, has no current_ and is
    // dropped.
    if (tooDeep_ || length <= 0 || !current_)
        return;
    std::string kept(bytes, static_cast<std::size_t>(length));
    // Newlines, returns and tabs are removed everywhere in a piece, not only at its ends, so "a\n
    // b" keeps "a  b"; text split over several calls is appended piece by piece.
    kept.erase(std::remove_if(kept.begin(), kept.end(), IsDroppedControl), kept.end());
    if (!kept.empty())
        current_->appendText(kept);
}

} // namespace GUI_Common
