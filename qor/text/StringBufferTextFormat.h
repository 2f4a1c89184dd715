#pragma once

#include "qor/text/TextFormat.h"

#include <sstream>

namespace qor::text
{

// Collects the formatted output in a buffer. Each string() finalizes again and appends the
// whole output once more.
class StringBufferTextFormat : public StringTextFormat
{
public:
    explicit StringBufferTextFormat(const char* format) : StringTextFormat(format) {}

    FastString<char> string() override;

protected:
    void emitPiece(const FastString<char>& piece) override;

private:
    std::ostringstream buffer_;
};

} // namespace qor::text
