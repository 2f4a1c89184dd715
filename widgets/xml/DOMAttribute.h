#pragma once

#include "widgets/xml/DOMNode.h"

namespace GUI_Common
{

// One name and value of an element's start tag; never has children.
class DOMAttribute : public DOMNode
{
public:
    DOMAttribute(DOMElement* parent, std::string name, std::string value);

    std::string name() const override { return attributeName_; }
    std::string value() const override { return attributeValue_; }

private:
    std::string attributeName_;
    std::string attributeValue_;
};

} // namespace GUI_Common
