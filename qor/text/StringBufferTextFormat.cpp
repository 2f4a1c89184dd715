/*
 * Writes each emitted piece into an ostringstream; string() runs the format first, so the returned
 * text holds that output.
 */
#include "qor/text/StringBufferTextFormat.h"

namespace qor::text
{

FastString<char> StringBufferTextFormat::string()
{
    finalize();
    return FastString<char>(buffer_.str());
}

void StringBufferTextFormat::emitPiece(const FastString<char>& piece)
{
    buffer_.write(piece.text(), piece.length());
}

} // namespace qor::text
