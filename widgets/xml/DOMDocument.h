#pragma once

#include "widgets/xml/DOMElement.h"

namespace GUI_Common
{

// Owns a parsed tree through its root element.
class DOMDocument
{
public:
    explicit DOMDocument(std::unique_ptr<DOMElement> root) : root_(std::move(root)) {}

    const DOMElement& getRoot() const { return *root_; }
    DOMElement& getRoot() { return *root_; }
    void dump() const { root_->dump(0); }

private:
    std::unique_ptr<DOMElement> root_;
};

} // namespace GUI_Common
