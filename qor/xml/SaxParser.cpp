/*
 * Sits between Expat's callbacks and a SaxParserHandler. Each event first copies the parser's
 * line, column and byte index into the handler and then forwards the event unchanged. Without a
 * handler the events are dropped. Positions are narrowed to 32 bits.
 */
#include "qor/xml/SaxParser.h"

#include <limits>

namespace qor::xml
{

namespace
{
// Positions past the 32-bit range of the handler's fields stay at its largest value.
std::int32_t clampPosition(long long value)
{
    // Only the top is capped, so the -1 byte index given when there is no parser passes through as
    // -1.
    return value > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : std::int32_t(value);
}
} // namespace

SaxParser::SaxParser() = default;

const XML_LChar* SaxParser::getError() const
{
    // When an XML_Parse call fails only because there is no parser, the code still reads
    // XML_ERROR_NONE here, so the result is null.
    return XML_ErrorString(XML_GetErrorCode());
}

std::int32_t SaxParser::getCurrentLineNumber() const
{
    return clampPosition((long long)XML_GetCurrentLineNumber());
}

std::int32_t SaxParser::getCurrentColumnNumber() const
{
    return clampPosition((long long)XML_GetCurrentColumnNumber());
}

std::int32_t SaxParser::getCurrentByteIndex() const
{
    return clampPosition((long long)XML_GetCurrentByteIndex());
}

// The position is set before the call, so during an event the handler reads the place of that
// event.
SaxParserHandler* SaxParser::updateColumnAndLine()
{
    if (handler_)
    {
        handler_->setCurrentLineNumber(getCurrentLineNumber());
        handler_->setCurrentColumnNumber(getCurrentColumnNumber());
        handler_->setCurrentByteIndex(getCurrentByteIndex());
    }
    return handler_;
}

void SaxParser::startElement(const XML_Char* name, const XML_Char** attributes)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->startElement(name, attributes);
}

void SaxParser::endElement(const XML_Char* name)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->endElement(name);
}

void SaxParser::charData(const XML_Char* text, int length)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->charData(text, length);
}

void SaxParser::processingInstruction(const XML_Char* target, const XML_Char* data)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->processingInstruction(target, data);
}

void SaxParser::defaultHandler(const XML_Char* text, int length)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->defaultHandler(text, length);
}

int SaxParser::notStandaloneHandler()
{
    SaxParserHandler* handler = updateColumnAndLine();
    // With no handler this gives 0, which Expat answers with its not-standalone error, so a
    // document that is not standalone fails to parse.
    return handler ? handler->notStandaloneHandler() : 0;
}

void SaxParser::unparsedEntityDecl(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                                   const XML_Char* publicId, const XML_Char* notationName)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->unparsedEntityDecl(entityName, base, systemId, publicId, notationName);
}

void SaxParser::notationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                             const XML_Char* publicId)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->notationDecl(notationName, base, systemId, publicId);
}

void SaxParser::startNamespace(const XML_Char* prefix, const XML_Char* uri)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->startNamespace(prefix, uri);
}

void SaxParser::endNamespace(const XML_Char* prefix)
{
    if (SaxParserHandler* handler = updateColumnAndLine())
        handler->endNamespace(prefix);
}

} // namespace qor::xml
