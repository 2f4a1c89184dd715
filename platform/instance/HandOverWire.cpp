/*
 * Reads and writes the hand-over's wire messages: a code byte, then a body whose shape the code
 * chooses, built from single format bytes and blocks led by a four-byte little-endian length.
 * ParseWireMessage reads from the front of a buffer that may hold only part of a message, tells
 * Incomplete from Refused, and for a complete message gives how many bytes it used, so the caller
 * can drop them. WireBytes lays out the same fields in the same order per code.
 */
#include "platform/instance/HandOverWire.h"

#include <optional>

namespace instance
{
namespace
{

// Takes bytes from the front of a message, or says that they have not all come yet.
class WireReader
{
public:
    explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint8_t> Byte()
    {
        // Every read checks the count before it advances, so used_ never passes the size and the
        // subtraction cannot wrap.
        if (bytes_.size() - used_ < 1)
            return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[used_++]);
    }
    std::optional<std::uint32_t> Length()
    {
        if (bytes_.size() - used_ < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        // Least significant byte first: bytes 01 00 00 00 give 1, and 00 01 00 00 give 256.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(bytes_[used_ + std::size_t(i)]);
        used_ += 4;
        return value;
    }
    std::optional<std::string> Bytes(std::size_t count)
    {
        if (bytes_.size() - used_ < count)
            return std::nullopt;
        std::string taken(bytes_.substr(used_, count));
        used_ += count;
        return taken;
    }
    std::size_t Used() const { return used_; }

private:
    std::string_view bytes_;
    std::size_t used_ = 0;
};

// A length-prefixed block of at most `cap` bytes; refused when more are declared.
WireState ReadBlock(WireReader& reader, std::size_t cap, std::string& block, bool emptyAllowed)
{
    const auto length = reader.Length();
    if (!length)
        return WireState::Incomplete;
    // The length is judged before its bytes arrive, so a block declared over the cap is refused at
    // once instead of being waited for. Only Execute data must be non-empty.
    if (*length > cap || (*length == 0 && !emptyAllowed))
        return WireState::Refused;
    auto bytes = reader.Bytes(*length);
    if (!bytes)
        return WireState::Incomplete;
    block = std::move(*bytes);
    return WireState::Complete;
}

WireState ReadFormat(WireReader& reader, std::uint8_t& format)
{
    const auto byte = reader.Byte();
    if (!byte)
        return WireState::Incomplete;
    format = *byte;
    return WireState::Complete;
}

WireState ReadBody(WireReader& reader, WireMessage& message)
{
    switch (message.code)
    {
    case WireCode::Connect:
        return ReadBlock(reader, kMaxWireNameBytes, message.name, true);
    case WireCode::Execute:
        // Execute carries its format byte before its block and Request carries it after; WireBytes
        // keeps the same order.
        if (const WireState format = ReadFormat(reader, message.format); format != WireState::Complete)
            return format;
        return ReadBlock(reader, kMaxWireDataBytes, message.data, false);
    case WireCode::Request:
        if (const WireState item = ReadBlock(reader, kMaxWireNameBytes, message.name, true);
            item != WireState::Complete)
            return item;
        return ReadFormat(reader, message.format);
    case WireCode::RequestReply:
        return ReadBlock(reader, kMaxWireNameBytes, message.data, true);
    case WireCode::Disconnect:
    case WireCode::Fail:
        return WireState::Complete;
    }
    // A code byte outside the listed cases is refused.
    return WireState::Refused;
}

} // namespace

WireParse ParseWireMessage(std::string_view bytes)
{
    WireReader reader(bytes);
    WireParse parse;
    const auto code = reader.Byte();
    // With no bytes at all, the parse comes back as constructed.
    if (!code)
        return parse;
    parse.message.code = static_cast<WireCode>(*code);
    parse.state = ReadBody(reader, parse.message);
    // consumed is set only for a complete message; Incomplete and Refused leave it as it was.
    if (parse.state == WireState::Complete)
        parse.consumed = reader.Used();
    return parse;
}

namespace
{
void AppendBlock(std::string& bytes, std::string_view block)
{
    const auto size = static_cast<std::uint32_t>(block.size());
    // Lowest byte first, the order Length reads back.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((size >> (8 * i)) & 0xff);
    bytes += block;
}
} // namespace

std::string WireBytes(const WireMessage& message)
{
    // The code byte leads, and each case appends what ReadBody expects for that code.
    std::string bytes(1, static_cast<char>(message.code));
    switch (message.code)
    {
    case WireCode::Connect:
        AppendBlock(bytes, message.name);
        break;
    case WireCode::Execute:
        bytes += static_cast<char>(message.format);
        AppendBlock(bytes, message.data);
        break;
    case WireCode::Request:
        AppendBlock(bytes, message.name);
        bytes += static_cast<char>(message.format);
        break;
    case WireCode::RequestReply:
        AppendBlock(bytes, message.data);
        break;
    case WireCode::Disconnect:
    case WireCode::Fail:
        break;
    }
    return bytes;
}

} // namespace instance
