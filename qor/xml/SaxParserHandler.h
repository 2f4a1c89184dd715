/*
 * Declares the receiver of SaxParser events. It has one virtual method per Expat event and three
 * position fields that the parser writes before each call. Handlers are copyable, and a copy also
 * takes the last position.
 */
#pragma once

#include <cstdint>
#include <expat.h>

namespace qor::xml
{

// Receives the events of a SaxParser, each with the parser's position set just before it.
// Every event does nothing here.
class SaxParserHandler
{
public:
    SaxParserHandler() = default;
    SaxParserHandler(const SaxParserHandler&) = default;
    SaxParserHandler& operator=(const SaxParserHandler&) = default;
    // Virtual, so a subclass is destroyed correctly through a base pointer.
    virtual ~SaxParserHandler();

    virtual void startElement(const XML_Char* name, const XML_Char** attributes);
    virtual void endElement(const XML_Char* name);
    virtual void charData(const XML_Char* text, int length);
    virtual void processingInstruction(const XML_Char* target, const XML_Char* data);
    virtual void defaultHandler(const XML_Char* text, int length);
    // The result is passed back to Expat; 0 makes Expat fail the parse with its not-standalone
    // error.
    virtual int notStandaloneHandler();
    virtual void unparsedEntityDecl(const XML_Char* entityName, const XML_Char* base,
                                    const XML_Char* systemId, const XML_Char* publicId,
                                    const XML_Char* notationName);
    virtual void notationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                              const XML_Char* publicId);
    virtual void startNamespace(const XML_Char* prefix, const XML_Char* uri);
    virtual void endNamespace(const XML_Char* prefix);

    // Lines count from 1 and columns from 0, as Expat gives them; values too large for 32 bits are
    // capped at the largest int32.
    std::int32_t getCurrentLineNumber() const { return line_; }
    void setCurrentLineNumber(std::int32_t line) { line_ = line; }
    std::int32_t getCurrentColumnNumber() const { return column_; }
    void setCurrentColumnNumber(std::int32_t column) { column_ = column; }
    std::int32_t getCurrentByteIndex() const { return byteIndex_; }
    void setCurrentByteIndex(std::int32_t byteIndex) { byteIndex_ = byteIndex; }

private:
    // Zero until the first event arrives, and afterwards they keep the position of the most recent
    // event.
    std::int32_t line_ = 0;
    std::int32_t column_ = 0;
    // -1 when the parser had no Expat handle at the time of the event.
    std::int32_t byteIndex_ = 0;
};

} // namespace qor::xml
