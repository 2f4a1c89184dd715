#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GUI_Common
{
class DOMElement;
class DOMNode;

using DOMNodeList = std::vector<std::unique_ptr<DOMNode>>;

// A node of the small document tree that the localisation reader walks. Texts are the UTF-8 bytes
// that Expat delivers; only the GUI thread uses a tree.
class DOMNode
{
public:
    enum Type : int32_t
    {
        PlainNode = 0,
        ElementNode = 1,
        AttributeNode = 2,
    };

    DOMNode(DOMElement* parent, Type type = PlainNode);
    virtual ~DOMNode();
    DOMNode(const DOMNode&) = delete;
    DOMNode& operator=(const DOMNode&) = delete;

    virtual std::string name() const;
    virtual std::string value() const;
    void dump(int depth) const;
    virtual void dumpSelf(int depth) const;

    int32_t getType() const { return type_; }
    DOMElement* getParent() const { return parent_; }
    bool hasChildren() const;
    // Null until the first child is added.
    const DOMNodeList* getChildren() const { return children_.get(); }
    std::string getText() const { return text_; }
    void appendText(std::string_view bytes) { text_.append(bytes); }

protected:
    void appendChild(std::unique_ptr<DOMNode> child);

private:
    Type type_;
    std::unique_ptr<DOMNodeList> children_;
    DOMElement* parent_;
    std::string text_;
};

} // namespace GUI_Common
