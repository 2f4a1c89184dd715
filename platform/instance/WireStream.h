#pragma once

#include "platform/instance/HandOverWire.h"

#include <chrono>
#include <optional>
#include <string>

namespace instance
{

// One end of a hand-over connection: sends messages, and reads each whole one within its times,
// so that a peer that goes silent, lies about a length or goes away holds no one for long.
class WireStream
{
public:
    // Owns the socket; `wake`, when given, ends every wait once it is readable.
    explicit WireStream(int socket, int wake = -1) : socket_(socket), wake_(wake) {}
    ~WireStream();
    WireStream(const WireStream&) = delete;
    WireStream& operator=(const WireStream&) = delete;

    // Connects to the socket path, waiting while the server's queue of connections is full until
    // `until` or the wake; none when nobody serves it, or the wait ended.
    static std::optional<int> ConnectTo(const std::string& socketPath,
                                        std::chrono::steady_clock::time_point until, int wake);
    // True when a server listens on the socket path, even one that takes no connection now.
    static bool IsServed(const std::string& socketPath);

    // The next whole message: its first byte must come within `idle`, the rest within `whole`.
    // None when the peer went, lied, or was silent for longer, or the wake came.
    std::optional<WireMessage> Next(std::chrono::milliseconds idle, std::chrono::milliseconds whole);
    // The code byte that alone answers a connect: its acknowledgement or a failure.
    std::optional<WireCode> NextAcknowledgement(std::chrono::milliseconds within);
    bool SendAcknowledgement(WireCode code);
    // A message is a few kilobytes at most, into an empty socket buffer: a peer that does not
    // read loses it.
    bool Send(const WireMessage& message);

private:
    bool SendBytes(const std::string& bytes);
    bool Receive(std::chrono::steady_clock::time_point deadline);

    int socket_;
    int wake_;
    std::string buffer_;
};

} // namespace instance
