#pragma once

#include "qor/xml/expatpp.h"
#include "widgets/xml/DOMDocument.h"

#include <cstddef>
#include <memory>
#include <string>

namespace GUI_Common
{

// Builds a DOMDocument from one UTF-8 XML text. A parser object serves one parse at a time; each
// parse starts from a fresh Expat parser.
class DOMParser : public expatpp
{
public:
    // Deeper trees are refused: the loaders walk them recursively.
    static constexpr int kMaxDepth = 256;

    DOMParser();

    // Null when the text is not well-formed or nests too deeply; the reason, with the line, column
    // and byte index, goes to the standard error stream.
    std::unique_ptr<DOMDocument> parseData(const char* bytes, std::size_t length);
    std::unique_ptr<DOMDocument> parseString(const std::string& text);

    void resetParser() override;

protected:
    void startElement(const XML_Char* name, const XML_Char** attributes) override;
    void endElement(const XML_Char* name) override;
    void charData(const XML_Char* bytes, int length) override;

private:
    struct Position
    {
        XML_Size line = 0;
        XML_Size column = 0;
        XML_Index byteIndex = 0;
    };

    bool parseAll(const char* bytes, std::size_t length);
    void reportFailure(const std::string& message, const Position& position) const;
    Position currentPosition() const;

    std::unique_ptr<DOMDocument> document_;
    DOMElement* current_ = nullptr;
    int depth_ = 0;
    // Set when an element nests deeper than kMaxDepth; Expat is stopped there, and the few events
    // it may still deliver are ignored.
    bool tooDeep_ = false;
    Position tooDeepAt_;
};

} // namespace GUI_Common
