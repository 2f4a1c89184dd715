#include "widgets/xml/DOMAttribute.h"

namespace GUI_Common
{

DOMAttribute::DOMAttribute(DOMElement* parent, std::string name, std::string value)
    : DOMNode(parent, AttributeNode), attributeName(std::move(name)), attributeValue(std::move(value))
{
}

} // namespace GUI_Common
