#pragma once

#include "qor/xml/expatpp.h"

// A parser that hands the content of an element to a sub-parser: a sub-parser made on its parent
// (usually in the parent's startElement) receives every event until the end tag of that element,
// then gives the parser back to its parent, deletes itself and lets the parent see the end tag.
// Sub-parsers are therefore made with new, and only nesting parsers may be parents.
class expatppNesting : public expatpp
{
public:
    // The outermost parser, owning the Expat parser.
    expatppNesting();
    // A sub-parser sharing its parent's Expat parser.
    explicit expatppNesting(expatppNesting* parent);
    // Deletes sub-parsers still active, as after a document that ended early.
    ~expatppNesting() override;

    void resetParser() override;

private:
    static void onStartElement(void* userData, const XML_Char* name, const XML_Char** attributes);
    static void onEndElement(void* userData, const XML_Char* name);
    void installElementHandlers();
    void deliverEndElement(const XML_Char* name);
    void deleteActiveChild();

    int depth_ = 0;
    expatppNesting* parent_ = nullptr;
    expatppNesting* activeChild_ = nullptr;
};
