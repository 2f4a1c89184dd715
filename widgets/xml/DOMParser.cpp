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
    resetParser();
    const bool wellFormed = parseAll(bytes, length);
    if (wellFormed && !tooDeep)
        return std::move(document);

    if (tooDeep)
        reportFailure("elements nested deeper than " + std::to_string(kMaxDepth), tooDeepAt);
    else
        reportFailure(ErrorText(XML_GetErrorCode()), currentPosition());
    if (document)
        document->dump();
    document.reset();
    current = nullptr;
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
    document.reset();
    current = nullptr;
    depth = 0;
    tooDeep = false;
    tooDeepAt = {};
}

// Expat takes an int length, so a larger text goes in several pieces, the last marked final.
bool DOMParser::parseAll(const char* bytes, std::size_t length)
{
    constexpr std::size_t kPiece = INT_MAX / 2;
    while (length > kPiece)
    {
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
    if (tooDeep)
        return;
    if (++depth > kMaxDepth)
    {
        tooDeep = true;
        tooDeepAt = currentPosition();
        XML_StopParser();
        return;
    }

    auto element = std::make_unique<DOMElement>(current, name);
    DOMElement* added = element.get();
    if (!document)
        document = std::make_unique<DOMDocument>(std::move(element));
    else
        current->addChild(std::move(element));
    current = added;

    for (const XML_Char** pair = attributes; pair && pair[0]; pair += 2)
        added->addAttribute(std::make_unique<DOMAttribute>(added, pair[0], pair[1]));
}

void DOMParser::endElement(const XML_Char*)
{
    if (tooDeep)
        return;
    --depth;
    current = current->getParent();
}

void DOMParser::charData(const XML_Char* bytes, int length)
{
    if (tooDeep || length <= 0 || !current)
        return;
    std::string kept(bytes, static_cast<std::size_t>(length));
    kept.erase(std::remove_if(kept.begin(), kept.end(), IsDroppedControl), kept.end());
    if (!kept.empty())
        current->appendText(kept);
}

} // namespace GUI_Common
