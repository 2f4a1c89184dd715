#include "widgets/loc/LocDocument.h"

#include "qor/xml/SaxParser.h"
#include "widgets/loc/AsciiText.h"

#include <climits>
#include <cstring>
#include <iostream>
#include <vector>

namespace
{
// What a table entry costs beyond its two strings' bytes, roughly: the map node and its strings.
constexpr std::size_t kEntryBytes = 96;

const char* Attribute(const XML_Char** attributes, const char* name)
{
    for (const XML_Char** pair = attributes; pair && pair[0]; pair += 2)
        if (std::strcmp(pair[0], name) == 0)
            return pair[1];
    return nullptr;
}

// Follows the elements as they open and close. A key's path is one string that grows and
// shrinks with the nesting; ignored elements are only counted until they close.
class LocHandler : public qor::xml::SaxParserHandler
{
public:
    LocHandler(qor::xml::SaxParser& parser, std::string_view prefix, std::string_view regionCode,
               std::size_t budget)
        : parser_(parser), path_(AsciiLower(prefix)), regionCode_(regionCode), budget_(budget)
    {
    }

    // Expat may deliver a few events after a stop (the end of an empty element): all are dropped.
    void startElement(const XML_Char* name, const XML_Char** attributes) override
    {
        if (outcome != Outcome::Read)
            return;
        if (ignoredDepth_ > 0 || inLanguage_)
        {
            ++ignoredDepth_;
            return;
        }
        if (frames_.empty())
        {
            if (std::strcmp(name, "localization") != 0)
                Stop(Outcome::OtherRoot);
            else
                frames_.push_back({path_.size(), false});
            return;
        }
        Frame& parent = frames_.back();
        const char* keyName = std::strcmp(name, "key") == 0 ? Attribute(attributes, "name") : nullptr;
        const char* region =
            std::strcmp(name, "language") == 0 ? Attribute(attributes, "regioncode") : nullptr;
        // After the first matching language a key's other children are not visited.
        if (parent.matched ||
            (keyName == nullptr && (region == nullptr || AsciiLower(region) != regionCode_)))
        {
            ++ignoredDepth_;
            return;
        }
        if (keyName != nullptr)
        {
            frames_.push_back({path_.size(), false});
            path_.append(".").append(AsciiLower(keyName));
            Charge(0);
            return;
        }
        parent.matched = true;
        text_.clear();
        inLanguage_ = true;
    }

    void endElement(const XML_Char*) override
    {
        if (outcome != Outcome::Read)
            return;
        if (ignoredDepth_ > 0)
        {
            --ignoredDepth_;
            return;
        }
        if (inLanguage_)
        {
            inLanguage_ = false;
            // The first text entered for a key stays.
            const std::size_t cost = path_.size() + text_.size() + kEntryBytes;
            if (texts.try_emplace(path_, std::move(text_)).second)
            {
                text_.clear();
                Charge(cost);
            }
            return;
        }
        path_.resize(frames_.back().parentPathLength);
        frames_.pop_back();
    }

    // A language's text is its own character data, without line feeds, carriage returns and tabs.
    void charData(const XML_Char* bytes, int length) override
    {
        if (outcome != Outcome::Read || !inLanguage_ || ignoredDepth_ > 0)
            return;
        for (int i = 0; i < length; ++i)
            if (bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != '\t')
                text_.push_back(bytes[i]);
        Charge(0);
    }

    enum class Outcome
    {
        Read,
        OtherRoot,
        TooCostly,
    };

    Outcome outcome = Outcome::Read;
    LocTexts texts;

private:
    struct Frame
    {
        std::size_t parentPathLength;
        bool matched;
    };

    // Adds to what the texts take, and stops the parse once they and the key and text being
    // read take more than the document may cost.
    void Charge(std::size_t bytes)
    {
        spent_ += bytes;
        if (spent_ + path_.size() + text_.size() > budget_)
            Stop(Outcome::TooCostly);
    }

    void Stop(Outcome reason)
    {
        if (outcome == Outcome::Read)
            outcome = reason;
        parser_.XML_StopParser();
    }

    qor::xml::SaxParser& parser_;
    std::string path_;
    const std::string_view regionCode_;
    const std::size_t budget_;
    std::vector<Frame> frames_; // the root and the keys being entered
    int ignoredDepth_ = 0;
    bool inLanguage_ = false;
    std::string text_;
    std::size_t spent_ = 0;
};

void Report(const qor::xml::SaxParser& parser, const std::string& problem)
{
    std::cerr << "Localization::Load - " << problem << '\n'
              << "Localization::Load - stopped at line:" << parser.getCurrentLineNumber()
              << " column:" << parser.getCurrentColumnNumber() << " bytes:" << parser.getCurrentByteIndex()
              << std::endl;
}
} // namespace

std::optional<LocTexts> ReadLocDocument(std::string_view text, std::string_view prefix,
                                        std::string_view regionCode)
{
    if (text.size() > INT_MAX)
        return std::nullopt;
    qor::xml::SaxParser parser;
    parser.expandInternalEntities();
    LocHandler handler(parser, prefix, regionCode, kTextBytesFloor + kTextBytesPerDocumentByte * text.size());
    parser.init(&handler);
    const bool parsed = parser.XML_Parse(text.data(), static_cast<int>(text.size()), true) == XML_STATUS_OK;
    switch (handler.outcome)
    {
    case LocHandler::Outcome::OtherRoot:
        return std::nullopt;
    case LocHandler::Outcome::TooCostly:
        Report(parser, "texts larger than " + std::to_string(kTextBytesPerDocumentByte) +
                           " times the document; not loaded");
        return std::nullopt;
    case LocHandler::Outcome::Read:
        break;
    }
    if (!parsed)
    {
        const XML_LChar* error = parser.getError();
        Report(parser, std::string("parser error: ") + (error ? error : "unknown error"));
        return std::nullopt;
    }
    return std::move(handler.texts);
}
