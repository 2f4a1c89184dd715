#pragma once

#include <expat.h>

// Owns one Expat parser and forwards each of its events to a virtual method. Subclasses override
// the events they need; here every event does nothing.
class expatpp
{
public:
    // Without createParser the handle stays empty, for a subclass that attaches a parser itself.
    explicit expatpp(bool createParser = true);
    virtual ~expatpp();
    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;

    // A fresh parser with the same registrations; subclasses that keep document state extend it.
    virtual void resetParser();

    virtual void startElement(const XML_Char* name, const XML_Char** attributes);
    virtual void endElement(const XML_Char* name);
    // Text with a length and no terminator.
    virtual void charData(const XML_Char* text, int length);
    virtual void processingInstruction(const XML_Char* target, const XML_Char* data);
    // Everything else, entity references included (internal entities are not expanded).
    virtual void defaultHandler(const XML_Char* text, int length);
    virtual int notStandaloneHandler();
    virtual void unparsedEntityDecl(const XML_Char* entityName, const XML_Char* base,
                                    const XML_Char* systemId, const XML_Char* publicId,
                                    const XML_Char* notationName);
    virtual void notationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                              const XML_Char* publicId);
    virtual void startNamespace(const XML_Char* prefix, const XML_Char* uri);
    virtual void endNamespace(const XML_Char* prefix);

    // From now until the next reset, the internal entities that a document's own DTD declares are
    // expanded into character data instead of reaching defaultHandler as references; Expat's
    // limits on their amplification still hold.
    void expandInternalEntities();

    XML_Status XML_Parse(const char* data, int length, bool isFinal);
    // From an event handler: the parse ends there and XML_Parse answers an error.
    XML_Status XML_StopParser();
    XML_Error XML_GetErrorCode() const;
    // Null for XML_ERROR_NONE.
    static const XML_LChar* XML_ErrorString(XML_Error code);
    // Lines count from 1, columns from 0.
    XML_Size XML_GetCurrentLineNumber() const;
    XML_Size XML_GetCurrentColumnNumber() const;
    XML_Index XML_GetCurrentByteIndex() const;

    // Leading tabs, line feeds, carriage returns and blanks.
    static int countLeadingWhitespace(const char* text);
    // Empty, a lone line end (LF, CR or CR LF), or blanks only.
    static bool isBlankText(const char* text, int length);

protected:
    XML_Parser parser() const { return parser_; }
    void createParser();
    void freeParser();
    // Sends the parser's events to this object; when owned is false the parser is not freed here.
    void attachParser(XML_Parser parser, bool owned);
    XML_Parser detachParser();

private:
    XML_Parser parser_ = nullptr;
    bool ownsParser_ = false;
};
