/*
 * Stores an attribute's name and value in a node typed as an attribute under its element.
 */
#include "widgets/xml/DOMAttribute.h"

namespace GUI_Common
{

DOMAttribute::DOMAttribute(DOMElement* parent, std::string name, std::string value)
    : DOMNode(parent, AttributeNode), attributeName_(std::move(name)), attributeValue_(std::move(value))
{
}

} // namespace GUI_Common
