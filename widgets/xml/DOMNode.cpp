#include "widgets/xml/DOMNode.h"

namespace GUI_Common
{

DOMNode::DOMNode(DOMElement* parent, Type type) : type(type), parent(parent) {}

DOMNode::~DOMNode() = default;

std::string DOMNode::name() const
{
    return "unknown";
}

std::string DOMNode::value() const
{
    return {};
}

void DOMNode::dump(int depth) const
{
    dumpSelf(depth);
    if (children)
        for (const auto& child : *children)
            child->dump(depth + 1);
}

void DOMNode::dumpSelf(int) const {}

bool DOMNode::hasChildren() const
{
    return children && !children->empty();
}

void DOMNode::appendChild(std::unique_ptr<DOMNode> child)
{
    if (!children)
        children = std::make_unique<DOMNodeList>();
    children->push_back(std::move(child));
}

} // namespace GUI_Common
