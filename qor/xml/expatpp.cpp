/*
 * Connects an Expat parser handle to a C++ object. The handle's user data points to the object,
 * and free-function trampolines turn each C callback into a virtual call. Parsers made by
 * createParser are owned and freed here, while attached ones are freed only when marked as owned.
 * The XML_ wrappers give an error status or neutral values when no handle is present.
 */
#include "qor/xml/expatpp.h"

#include <new>

namespace
{
// Valid because attachParser stores this object as the handle's user data before any parse can
// call back.
expatpp* target(void* userData)
{
    return static_cast<expatpp*>(userData);
}

void onStartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    // The call is virtual, so it reaches the subclass override and not the empty base method.
    target(userData)->startElement(name, attributes);
}

void onEndElement(void* userData, const XML_Char* name)
{
    target(userData)->endElement(name);
}

void onCharData(void* userData, const XML_Char* text, int length)
{
    target(userData)->charData(text, length);
}

void onProcessingInstruction(void* userData, const XML_Char* piTarget, const XML_Char* data)
{
    target(userData)->processingInstruction(piTarget, data);
}

void onDefault(void* userData, const XML_Char* text, int length)
{
    target(userData)->defaultHandler(text, length);
}

int onNotStandalone(void* userData)
{
    return target(userData)->notStandaloneHandler();
}

void onUnparsedEntityDecl(void* userData, const XML_Char* entityName, const XML_Char* base,
                          const XML_Char* systemId, const XML_Char* publicId, const XML_Char* notationName)
{
    target(userData)->unparsedEntityDecl(entityName, base, systemId, publicId, notationName);
}

void onNotationDecl(void* userData, const XML_Char* notationName, const XML_Char* base,
                    const XML_Char* systemId, const XML_Char* publicId)
{
    target(userData)->notationDecl(notationName, base, systemId, publicId);
}

void onStartNamespace(void* userData, const XML_Char* prefix, const XML_Char* uri)
{
    target(userData)->startNamespace(prefix, uri);
}

void onEndNamespace(void* userData, const XML_Char* prefix)
{
    target(userData)->endNamespace(prefix);
}
} // namespace

expatpp::expatpp(bool createParser)
{
    if (createParser)
        this->createParser();
}

expatpp::~expatpp()
{
    freeParser();
}

void expatpp::createParser()
{
    // A null encoding argument lets Expat detect the document's encoding.
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        throw std::bad_alloc();
    // Attaching first frees any parser held before and sets the user data, so every callback below
    // already finds this object.
    attachParser(parser, true);
    XML_SetElementHandler(parser, onStartElement, onEndElement);
    XML_SetCharacterDataHandler(parser, onCharData);
    XML_SetProcessingInstructionHandler(parser, onProcessingInstruction);
    // This form also stops the expansion of internal entities, so references reach defaultHandler.
    XML_SetDefaultHandler(parser, onDefault);
    XML_SetUnparsedEntityDeclHandler(parser, onUnparsedEntityDecl);
    XML_SetNotationDeclHandler(parser, onNotationDecl);
    XML_SetNotStandaloneHandler(parser, onNotStandalone);
    XML_SetNamespaceDeclHandler(parser, onStartNamespace, onEndNamespace);
}

// Both fields are reset, so a second call, or the destructor after detachParser, frees nothing.
void expatpp::freeParser()
{
    if (parser_ && ownsParser_)
        XML_ParserFree(parser_);
    parser_ = nullptr;
    ownsParser_ = false;
}

void expatpp::attachParser(XML_Parser parser, bool owned)
{
    freeParser();
    parser_ = parser;
    ownsParser_ = owned;
    XML_SetUserData(parser_, this);
}

// The handle's user data still points to this object, and the caller now decides when it is freed.
XML_Parser expatpp::detachParser()
{
    XML_Parser parser = parser_;
    parser_ = nullptr;
    ownsParser_ = false;
    return parser;
}

void expatpp::resetParser()
{
    // The new parser is registered with the plain default handler, so internal entities are no
    // longer expanded after a reset.
    freeParser();
    createParser();
}

void expatpp::startElement(const XML_Char*, const XML_Char**) {}
void expatpp::endElement(const XML_Char*) {}
void expatpp::charData(const XML_Char*, int) {}
void expatpp::processingInstruction(const XML_Char*, const XML_Char*) {}
void expatpp::defaultHandler(const XML_Char*, int) {}
int expatpp::notStandaloneHandler()
{
    return 0;
}
void expatpp::unparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*)
{
}
void expatpp::notationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::startNamespace(const XML_Char*, const XML_Char*) {}
void expatpp::endNamespace(const XML_Char*) {}

void expatpp::expandInternalEntities()
{
    if (parser_)
        XML_SetDefaultHandlerExpand(parser_, onDefault);
}

XML_Status expatpp::XML_Parse(const char* data, int length, bool isFinal)
{
    if (!parser_)
        return XML_STATUS_ERROR;
    return ::XML_Parse(parser_, data, length, isFinal ? 1 : 0);
}

XML_Status expatpp::XML_StopParser()
{
    // XML_FALSE asks for a stop that cannot be resumed.
    return parser_ ? ::XML_StopParser(parser_, XML_FALSE) : XML_STATUS_ERROR;
}

XML_Error expatpp::XML_GetErrorCode() const
{
    return parser_ ? ::XML_GetErrorCode(parser_) : XML_ERROR_NONE;
}

const XML_LChar* expatpp::XML_ErrorString(XML_Error code)
{
    return ::XML_ErrorString(code);
}

XML_Size expatpp::XML_GetCurrentLineNumber() const
{
    return parser_ ? ::XML_GetCurrentLineNumber(parser_) : 0;
}

XML_Size expatpp::XML_GetCurrentColumnNumber() const
{
    return parser_ ? ::XML_GetCurrentColumnNumber(parser_) : 0;
}

XML_Index expatpp::XML_GetCurrentByteIndex() const
{
    // -1 matches what Expat reports outside a parse.
    return parser_ ? ::XML_GetCurrentByteIndex(parser_) : -1;
}

// The text must end in a null byte, which stops the count: "\t\n x" gives 3 and "" gives 0.
int expatpp::countLeadingWhitespace(const char* text)
{
    int count = 0;
    while (text[count] == '\t' || text[count] == '\n' || text[count] == '\r' || text[count] == ' ')
        ++count;
    return count;
}

// Only one line end is allowed, and only alone: "\r\n" and "   " are blank, while "\n\n" and " \n"
// are not.
bool expatpp::isBlankText(const char* text, int length)
{
    if (length == 0)
        return true;
    if (length == 1 && (text[0] == '\n' || text[0] == '\r'))
        return true;
    if (length == 2 && text[0] == '\r' && text[1] == '\n')
        return true;
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ')
            return false;
    return true;
}
