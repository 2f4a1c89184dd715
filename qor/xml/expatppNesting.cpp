/*
 * Routes Expat's element callbacks to whichever nesting parser holds the shared Expat parser, and
 * keeps a separate depth count in each parser. A sub-parser takes over its parent's Expat parser
 * and becomes the parent's one active child. When an end tag reaches a sub-parser at depth zero,
 * it deletes itself, which hands the user data back to the parent, and the parent then handles
 * that end tag.
 */
#include "qor/xml/expatppNesting.h"

namespace
{
expatppNesting* nestingTarget(void* userData)
{
    // The user data holds an expatpp pointer, so the cast goes through that base before it reaches
    // the nesting class.
    return static_cast<expatppNesting*>(static_cast<expatpp*>(userData));
}
} // namespace

expatppNesting::expatppNesting()
{
    installElementHandlers();
}

expatppNesting::expatppNesting(expatppNesting* parent) : expatpp(false), parent_(parent)
{
    // A parent has at most one active child, so making a new sub-parser deletes any earlier one.
    parent_->deleteActiveChild();
    attachParser(parent_->parser(), false);
    parent_->activeChild_ = this;
}

expatppNesting::~expatppNesting()
{
    deleteActiveChild();
    if (parent_)
    {
        parent_->activeChild_ = nullptr;
        if (parser())
            XML_SetUserData(parser(), static_cast<expatpp*>(parent_));
    }
}

void expatppNesting::resetParser()
{
    deleteActiveChild();
    expatpp::resetParser();
    installElementHandlers();
    depth_ = 0;
}

void expatppNesting::installElementHandlers()
{
    XML_SetElementHandler(parser(), onStartElement, onEndElement);
}

void expatppNesting::deleteActiveChild()
{
    delete activeChild_;
    activeChild_ = nullptr;
}

void expatppNesting::onStartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    expatppNesting* self = nestingTarget(userData);
    // The depth is counted before startElement runs. A child made inside startElement starts at 0,
    // and the element's end tag later finds it at depth 0.
    ++self->depth_;
    self->startElement(name, attributes);
}

void expatppNesting::onEndElement(void* userData, const XML_Char* name)
{
    nestingTarget(userData)->deliverEndElement(name);
}

void expatppNesting::deliverEndElement(const XML_Char* name)
{
    if (depth_ == 0 && parent_)
    {
        expatppNesting* parent = parent_;
        delete this; // gives the parser's events back to the parent
        // parent was copied out before the delete because this object no longer exists at this
        // point.
        parent->deliverEndElement(name);
        return;
    }
    endElement(name);
    if (depth_ > 0)
        --depth_;
}
