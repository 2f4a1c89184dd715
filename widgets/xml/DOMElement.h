#pragma once

#include "widgets/xml/DOMAttribute.h"
#include "widgets/xml/DOMNode.h"

namespace GUI_Common
{

using DOMAttributeList = std::vector<std::unique_ptr<DOMAttribute>>;

// An element with its tag name as written and its attributes in document order. Its text is its
// own character data, without that of its children.
class DOMElement : public DOMNode
{
public:
    DOMElement(DOMElement* parent, std::string name);

    std::string name() const override { return tagName_; }
    void dumpSelf(int depth) const override;

    // The child's parent was given when the child was made.
    void addChild(std::unique_ptr<DOMNode> child) { appendChild(std::move(child)); }
    // Appends even when an attribute of that name exists; lookups find the first.
    void addAttribute(std::unique_ptr<DOMAttribute> attribute);
    const DOMAttribute* findAttribute(std::string_view name) const;
    std::string getAttribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const { return findAttribute(name) != nullptr; }

private:
    std::string tagName_;
    std::unique_ptr<DOMAttributeList> attributes_;
};

} // namespace GUI_Common
