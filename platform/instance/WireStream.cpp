#include "platform/instance/WireStream.h"

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace instance
{

WireStream::~WireStream()
{
    close(socket_);
}

std::optional<int> WireStream::ConnectTo(const std::string& socketPath)
{
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path)
        return std::nullopt;
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(connection);
        return std::nullopt;
    }
    return connection;
}

std::optional<WireMessage> WireStream::Next(std::chrono::milliseconds idle, std::chrono::milliseconds whole)
{
    // A message, once begun, comes whole within its time, however it trickles in.
    bool begun = !buffer_.empty();
    auto deadline = std::chrono::steady_clock::now() + (begun ? whole : idle);
    for (;;)
    {
        const WireParse parse = ParseWireMessage(buffer_);
        if (parse.state == WireState::Refused)
            return std::nullopt;
        if (parse.state == WireState::Complete)
        {
            buffer_.erase(0, parse.consumed);
            return parse.message;
        }
        if (!Receive(deadline))
            return std::nullopt;
        if (!begun)
            deadline = std::chrono::steady_clock::now() + whole;
        begun = true;
    }
}

std::optional<WireCode> WireStream::NextAcknowledgement(std::chrono::milliseconds within)
{
    if (buffer_.empty() && !Receive(std::chrono::steady_clock::now() + within))
        return std::nullopt;
    const auto code = static_cast<WireCode>(buffer_[0]);
    buffer_.erase(0, 1);
    return code;
}

bool WireStream::SendAcknowledgement(WireCode code)
{
    return SendBytes(std::string(1, static_cast<char>(code)));
}

bool WireStream::Send(const WireMessage& message)
{
    return SendBytes(WireBytes(message));
}

bool WireStream::SendBytes(const std::string& bytes)
{
    return send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
           static_cast<ssize_t>(bytes.size());
}

bool WireStream::Receive(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd waits[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (poll(waits, wake_ >= 0 ? 2 : 1, int(left.count())) <= 0 || waits[1].revents != 0)
        return false;
    // A parse refuses any length over its cap, so the buffer never holds much more than the
    // longest message.
    char chunk[4096];
    const ssize_t count = recv(socket_, chunk, sizeof chunk, 0);
    if (count <= 0)
        return false;
    buffer_.append(chunk, std::size_t(count));
    return true;
}

} // namespace instance
