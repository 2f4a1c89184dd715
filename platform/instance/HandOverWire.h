#pragma once

#include "platform/instance/HandOverMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace instance
{

// The toolkit's IPC messages over a Unix socket as a second start sends them: a code byte, then
// names (topics, items) and data, each after its length as 4 little-endian bytes. Only the
// messages of a hand-over are read; every declared length is checked against its cap before
// anything behind it is, so a peer that lies about a length costs nothing.
enum class WireCode : std::uint8_t
{
    Execute = 1,
    Request = 2,
    RequestReply = 8,
    Fail = 9,
    Connect = 10,
    Disconnect = 11,
};

// The topic and the item of a hand-over are a few letters.
inline constexpr std::size_t kMaxWireNameBytes = 64;
// A path and the sender's terminating NUL.
inline constexpr std::size_t kMaxWireDataBytes = kMaxHandOverPathBytes + 1;
// The longest message that can be read whole: an execute of the longest path.
inline constexpr std::size_t kMaxWireMessageBytes = 1 + 1 + 4 + kMaxWireDataBytes;

struct WireMessage
{
    WireCode code = WireCode::Fail;
    std::string name;        // the topic of a connect, the item of a request
    std::uint8_t format = 0; // of an execute's data or a request's answer
    std::string data;        // of an execute, or a request's answer
};

enum class WireState
{
    Complete,   // message holds the first message, `consumed` bytes long
    Incomplete, // more bytes are needed
    Refused,    // no message of a hand-over: the connection is dropped
};

struct WireParse
{
    WireState state = WireState::Incomplete;
    WireMessage message;
    std::size_t consumed = 0;
};

// Reads the message at the front of the bytes. An execute without data is refused: the toolkit
// has no buffer for it. A request's answer is a few bytes.
WireParse ParseWireMessage(std::string_view bytes);

// The bytes of the message as the toolkit writes it.
std::string WireBytes(const WireMessage& message);

} // namespace instance
