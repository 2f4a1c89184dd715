/*
 * Reads a filter list, which is an XML document, and collects the names of its parameter elements.
 * The file is read whole with a 4 MiB cap and parsed into a DOM. The walk then goes from a start
 * element down to a twirler and its tabs, groups and params. Lists of element children are rebuilt
 * at every step, so the first-child and next-sibling helpers search the parent's children on each
 * call.
 */
#include "host/FilterList.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <wx/filename.h>

#include "widgets/xml/DOMParser.h"

namespace
{

using GUI_Common::DOMElement;
using GUI_Common::DOMNode;

// A filter list is a few lines; anything far larger is not one.
constexpr std::streamsize kMaxListBytes = 4 * 1024 * 1024;

std::vector<const DOMElement*> ChildElements(const DOMElement& parent)
{
    // Only element nodes are kept, so text and other nodes between elements are skipped. A parent
    // without children gives an empty list.
    std::vector<const DOMElement*> elements;
    if (parent.hasChildren())
        for (const auto& child : *parent.getChildren())
            if (child->getType() == DOMNode::ElementNode)
                elements.push_back(static_cast<const DOMElement*>(child.get()));
    return elements;
}

const DOMElement* FirstChildElement(const DOMElement& parent)
{
    const std::vector<const DOMElement*> children = ChildElements(parent);
    return children.empty() ? nullptr : children.front();
}

const DOMElement* NextSiblingElement(const DOMElement& element)
{
    if (element.getParent() == nullptr)
        return nullptr;
    const std::vector<const DOMElement*> siblings = ChildElements(*element.getParent());
    // Finds this element by address among its parent's element children. The last child has no
    // next sibling.
    const auto at = std::find(siblings.begin(), siblings.end(), &element);
    return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
}

const DOMElement* StartElement(const DOMElement& root, const wxString& language)
{
    // A document wrapped in "root" starts at its first element child. Otherwise the document's
    // root itself is the start.
    const DOMElement* start = root.name() == "root" ? FirstChildElement(root) : &root;
    if (start == nullptr || start->name() != "localization")
        return start;
    const DOMElement* first = FirstChildElement(*start);
    // Example: with language "ja" and a localization whose first child is a language element with
    // text "en", the walk moves to the element after localization, which may be null. With any
    // other interface language, localization stays the start.
    if (first != nullptr && first->name() == "language" && language == "ja" && first->getText() != "ja")
        return NextSiblingElement(*start);
    return start;
}

// A start element that is itself the twirler ("root" directly around it) is taken as it is.
const DOMElement* Twirler(const DOMElement* start)
{
    if (start == nullptr || start->name() == "twirler")
        return start;
    const std::vector<const DOMElement*> children = ChildElements(*start);
    const auto found = std::find_if(children.begin(), children.end(),
                                    [](const DOMElement* e) { return e->name() == "twirler"; });
    return found != children.end() ? *found : nullptr;
}

// The name attribute, or the text of a first child "string".
wxString ParamName(const DOMElement& param)
{
    const DOMElement* first = FirstChildElement(param);
    return wxString::FromUTF8(first != nullptr && first->name() == "string" ? first->getText()
                                                                            : param.getAttribute("name"));
}

// The file's text; none when it cannot be read or is too large to be a filter list.
std::optional<std::string> ReadListFile(const wxString& path)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text;
    // Reading one byte past the limit tells a file of exactly 4 MiB from a larger one. Only a read
    // of more than kMaxListBytes is refused.
    text.resize(kMaxListBytes + 1);
    file.read(text.data(), kMaxListBytes + 1);
    if (file.gcount() > kMaxListBytes)
        return std::nullopt;
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

} // namespace

bool ReadFilterListNames(const wxString& path, const wxString& language, wxArrayString& names)
{
    // An empty path or a missing file returns false before anything is read.
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    const std::optional<std::string> text = ReadListFile(path);
    return text && ParseFilterListNames(*text, language, names);
}

bool ParseFilterListNames(const std::string& text, const wxString& language, wxArrayString& names)
{
    GUI_Common::DOMParser parser;
    const std::unique_ptr<GUI_Common::DOMDocument> document = parser.parseString(text);
    if (!document)
        return false;
    const DOMElement* twirler = Twirler(StartElement(document->getRoot(), language));
    if (twirler == nullptr)
        return false;
    // Names are appended only after a twirler has been found, so every failing case leaves names
    // untouched. Children of a tab are not checked by name: any element child counts as a group.
    // Names already in the array stay ahead of the new ones.
    for (const DOMElement* tab : ChildElements(*twirler))
        if (tab->name() == "tab")
            for (const DOMElement* group : ChildElements(*tab))
                for (const DOMElement* param : ChildElements(*group))
                    if (param->name() == "param")
                        names.Add(ParamName(*param));
    return true;
}
