#pragma once

#include "qor/xml/SaxParserHandler.h"
#include "qor/xml/expatpp.h"

#include <cstdint>

namespace qor::xml
{

// Forwards every Expat event to a handler, giving it the current line, column and byte index
// first. The caller parses with the inherited XML_Parse.
class SaxParser : public expatpp
{
public:
    SaxParser();

    // Set before the first byte is parsed; events before that are dropped.
    void init(SaxParserHandler* handler) { handler_ = handler; }

    // Expat's message for the current error; null while there is none.
    const XML_LChar* getError() const;
    std::int32_t getCurrentLineNumber() const;
    std::int32_t getCurrentColumnNumber() const;
    std::int32_t getCurrentByteIndex() const;

    void startElement(const XML_Char* name, const XML_Char** attributes) override;
    void endElement(const XML_Char* name) override;
    void charData(const XML_Char* text, int length) override;
    void processingInstruction(const XML_Char* target, const XML_Char* data) override;
    void defaultHandler(const XML_Char* text, int length) override;
    int notStandaloneHandler() override;
    void unparsedEntityDecl(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                            const XML_Char* publicId, const XML_Char* notationName) override;
    void notationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                      const XML_Char* publicId) override;
    void startNamespace(const XML_Char* prefix, const XML_Char* uri) override;
    void endNamespace(const XML_Char* prefix) override;

private:
    // The handler to call, after it got the current position; null when there is none.
    SaxParserHandler* updateColumnAndLine();

    SaxParserHandler* handler_ = nullptr;
};

} // namespace qor::xml
