/*
 * Gives every handler event an empty default body, so a subclass overrides only the events it
 * needs. The one default with an effect is notStandaloneHandler: its 0 makes Expat stop with a
 * not-standalone error. A subclass has to return nonzero to accept such documents.
 */
#include "qor/xml/SaxParserHandler.h"

namespace qor::xml
{

SaxParserHandler::~SaxParserHandler() = default;

void SaxParserHandler::startElement(const XML_Char*, const XML_Char**) {}
void SaxParserHandler::endElement(const XML_Char*) {}
void SaxParserHandler::charData(const XML_Char*, int) {}
void SaxParserHandler::processingInstruction(const XML_Char*, const XML_Char*) {}
void SaxParserHandler::defaultHandler(const XML_Char*, int) {}
int SaxParserHandler::notStandaloneHandler()
{
    // Return nonzero in an override to let documents that are not standalone parse.
    return 0;
}
void SaxParserHandler::unparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*)
{
}
void SaxParserHandler::notationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void SaxParserHandler::startNamespace(const XML_Char*, const XML_Char*) {}
void SaxParserHandler::endNamespace(const XML_Char*) {}

} // namespace qor::xml
