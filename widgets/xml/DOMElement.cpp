/*
 * Keeps an element's tag name and its attributes, whose list is allocated only when the first one
 * is added; lookups scan in document order and return the first match.
 */
#include "widgets/xml/DOMElement.h"

namespace GUI_Common
{

DOMElement::DOMElement(DOMElement* parent, std::string name)
    : DOMNode(parent, ElementNode), tagName_(std::move(name))
{
}

void DOMElement::dumpSelf(int depth) const
{
    DOMNode::dumpSelf(depth);
    // Attributes are printed at the element's own depth; its children follow through dump.
    if (attributes_)
        for (const auto& attribute : *attributes_)
            attribute->dumpSelf(depth);
}

void DOMElement::addAttribute(std::unique_ptr<DOMAttribute> attribute)
{
    if (!attributes_)
        attributes_ = std::make_unique<DOMAttributeList>();
    attributes_->push_back(std::move(attribute));
}

const DOMAttribute* DOMElement::findAttribute(std::string_view name) const
{
    if (attributes_)
        for (const auto& attribute : *attributes_)
            if (attribute->name() == name)
                return attribute.get();
    return nullptr;
}

std::string DOMElement::getAttribute(std::string_view name) const
{
    const DOMAttribute* attribute = findAttribute(name);
    // A missing attribute and an empty value both give an empty string; hasAttribute tells them
    // apart.
    return attribute ? attribute->value() : std::string();
}

} // namespace GUI_Common
