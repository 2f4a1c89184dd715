// Feeds outside bytes to the SAX parser, whole and in two pieces, with a handler that reads
// every text and attribute it is given.
#include "qor/xml/SaxParser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

// Adds up the lengths of every name, attribute and text the parser hands over, so each byte is
// read; the sum itself is never checked.
class TouchEverything : public qor::xml::SaxParserHandler
{
public:
    std::size_t bytes = 0;

    void startElement(const XML_Char* name, const XML_Char** attributes) override
    {
        bytes += std::strlen(name);
        // The attribute array is walked up to its null entry, reading names and values alike.
        for (const XML_Char** attribute = attributes; *attribute; ++attribute)
            bytes += std::strlen(*attribute);
    }
    void endElement(const XML_Char* name) override { bytes += std::strlen(name); }
    void charData(const XML_Char* text, int length) override { touch(text, length); }
    void defaultHandler(const XML_Char* text, int length) override { touch(text, length); }
    void processingInstruction(const XML_Char* target, const XML_Char* data) override
    {
        bytes += std::strlen(target) + std::strlen(data);
    }

private:
    void touch(const XML_Char* text, int length)
    {
        // Texts here are bounded by length and need not be null-terminated; each byte is read, and
        // only its low bit is added.
        for (int i = 0; i < length; ++i)
            bytes += std::size_t(static_cast<unsigned char>(text[i]) & 1);
    }
};

// Parses the input as two chunks divided at split; with split 0 the first call gets no bytes and
// the second gets them all.
void parse(const char* data, std::size_t size, std::size_t split)
{
    qor::xml::SaxParser parser;
    TouchEverything handler;
    parser.init(&handler);
    // The second chunk is fed only if the first call succeeded.
    if (parser.XML_Parse(data, int(split), false) == XML_STATUS_OK)
        parser.XML_Parse(data + split, int(size - split), true);
    (void)parser.getError();
    (void)parser.getCurrentLineNumber();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 1 MiB are skipped, which also keeps the sizes passed as int in range.
    if (size > (1u << 20))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    parse(text, size, 0);
    parse(text, size, size / 2);
    return 0;
}
