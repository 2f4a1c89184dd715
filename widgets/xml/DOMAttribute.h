#pragma once

#include "widgets/xml/DOMNode.h"

namespace GUI_Common
{

// One name and value of an element's start tag; never has children.
class DOMAttribute : public DOMNode
{
public:
    DOMAttribute(DOMElement* parent, std::string name, std::string value);

    std::string name() const override { return attributeName; }
    std::string value() const override { return attributeValue; }

private:
    std::string attributeName;
    std::string attributeValue;
};

} // namespace GUI_Common
