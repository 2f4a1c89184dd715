/*
 * Gives each node a type, a parent link, owned children allocated on the first append and its
 * text; dump walks the tree depth first, each child one level deeper than its parent.
 */
#include "widgets/xml/DOMNode.h"

namespace GUI_Common
{

DOMNode::DOMNode(DOMElement* parent, Type type) : type_(type), parent_(parent) {}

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
    // A node is printed before its children, and each child's whole subtree before the next child.
    if (children_)
        for (const auto& child : *children_)
            child->dump(depth + 1);
}

void DOMNode::dumpSelf(int) const {}

bool DOMNode::hasChildren() const
{
    return children_ && !children_->empty();
}

void DOMNode::appendChild(std::unique_ptr<DOMNode> child)
{
    if (!children_)
        children_ = std::make_unique<DOMNodeList>();
    children_->push_back(std::move(child));
}

} // namespace GUI_Common
