#pragma once

#include "widgets/xml/DOMElement.h"

namespace GUI_Common
{

// Owns a parsed tree through its root element.
class DOMDocument
{
public:
    explicit DOMDocument(std::unique_ptr<DOMElement> root) : root(std::move(root)) {}

    const DOMElement& getRoot() const { return *root; }
    DOMElement& getRoot() { return *root; }
    void dump() const { root->dump(0); }

private:
    std::unique_ptr<DOMElement> root;
};

} // namespace GUI_Common
