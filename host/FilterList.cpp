#include "host/FilterList.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <wx/filename.h>

#include "widgets/xml/DOMParser.h"

namespace
{

using GUI_Common::DOMElement;
using GUI_Common::DOMNode;

// A filter list is a few lines; anything far larger is not one.
constexpr std::streamsize kMaxListBytes = 4 * 1024 * 1024;

const DOMElement* AsElement(const DOMNode* node)
{
    return node != nullptr && node->getType() == DOMNode::ElementNode ? static_cast<const DOMElement*>(node)
                                                                      : nullptr;
}

template <typename Visit> void ForEachChildElement(const DOMElement& parent, Visit visit)
{
    if (!parent.hasChildren())
        return;
    for (const auto& child : *parent.getChildren())
        if (const DOMElement* element = AsElement(child.get()))
            if (!visit(*element))
                return;
}

const DOMElement* FirstChildElement(const DOMElement& parent)
{
    const DOMElement* first = nullptr;
    ForEachChildElement(parent,
                        [&](const DOMElement& child)
                        {
                            first = &child;
                            return false;
                        });
    return first;
}

const DOMElement* FirstChildNamed(const DOMElement& parent, const std::string& name)
{
    const DOMElement* found = nullptr;
    ForEachChildElement(parent,
                        [&](const DOMElement& child)
                        {
                            if (child.name() != name)
                                return true;
                            found = &child;
                            return false;
                        });
    return found;
}

const DOMElement* NextSiblingElement(const DOMElement& element)
{
    const DOMElement* parent = element.getParent();
    if (parent == nullptr)
        return nullptr;
    bool passed = false;
    const DOMElement* next = nullptr;
    ForEachChildElement(*parent,
                        [&](const DOMElement& child)
                        {
                            if (passed)
                            {
                                next = &child;
                                return false;
                            }
                            passed = &child == &element;
                            return true;
                        });
    return next;
}

const DOMElement* StartElement(const DOMElement& root, const wxString& language)
{
    const DOMElement* start = root.name() == "root" ? FirstChildElement(root) : &root;
    if (start == nullptr || start->name() != "localization")
        return start;
    const DOMElement* first = FirstChildElement(*start);
    if (first != nullptr && first->name() == "language" && language == "ja" && first->getText() != "ja")
        return NextSiblingElement(*start);
    return start;
}

std::unique_ptr<GUI_Common::DOMDocument> ParseFile(const wxString& path)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    if (!file)
        return nullptr;
    std::string text;
    text.resize(kMaxListBytes + 1);
    file.read(text.data(), kMaxListBytes + 1);
    if (file.gcount() > kMaxListBytes)
        return nullptr;
    text.resize(static_cast<size_t>(file.gcount()));
    GUI_Common::DOMParser parser;
    return parser.parseString(text);
}

} // namespace

bool ReadFilterListNames(const wxString& path, const wxString& language, wxArrayString& names)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    const std::unique_ptr<GUI_Common::DOMDocument> document = ParseFile(path);
    if (!document)
        return false;
    const DOMElement* start = StartElement(document->getRoot(), language);
    // A start element that is itself the twirler ("root" directly around it) is taken as it is.
    const DOMElement* twirler =
        start == nullptr || start->name() == "twirler" ? start : FirstChildNamed(*start, "twirler");
    if (twirler == nullptr)
        return false;
    ForEachChildElement(*twirler,
                        [&](const DOMElement& tab)
                        {
                            if (tab.name() == "tab")
                                ForEachChildElement(
                                    tab,
                                    [&](const DOMElement& group)
                                    {
                                        ForEachChildElement(
                                            group,
                                            [&](const DOMElement& param)
                                            {
                                                if (param.name() == "param")
                                                {
                                                    std::string name = param.getAttribute("name");
                                                    const DOMElement* first = FirstChildElement(param);
                                                    if (first != nullptr && first->name() == "string")
                                                        name = first->getText();
                                                    names.Add(wxString::FromUTF8(name));
                                                }
                                                return true;
                                            });
                                        return true;
                                    });
                            return true;
                        });
    return true;
}
