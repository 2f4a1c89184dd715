#include "platform/instance/WireStream.h"

#include "platform/instance/WakeWait.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

namespace
{
// A connect that never waits: a server that does not accept, or not yet, would hold a blocking one
// for as long as it likes, deaf to a stop.
struct Attempt
{
    int socket = -1;
    bool full = false; // a server listens, and its queue of connections is full
};

Attempt TryConnect(const std::string& socketPath)
{
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path)
        return {};
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        fcntl(connection, F_SETFL, fcntl(connection, F_GETFL) & ~O_NONBLOCK) == 0)
        return {connection, false};
    const bool full = errno == EAGAIN;
    close(connection);
    return {-1, full};
}

// A full queue has no readiness to wait for: the connect is tried again after this.
constexpr std::chrono::milliseconds kFullQueueRetry{20};
} // namespace

std::optional<int> WireStream::ConnectTo(const std::string& socketPath,
                                         std::chrono::steady_clock::time_point until, int wake)
{
    for (;;)
    {
        const Attempt attempt = TryConnect(socketPath);
        if (attempt.socket >= 0)
            return attempt.socket;
        const auto now = std::chrono::steady_clock::now();
        if (!attempt.full || now >= until ||
            WaitForWake(wake,
                        std::min(kFullQueueRetry, std::chrono::ceil<std::chrono::milliseconds>(until - now))))
            return std::nullopt;
    }
}

bool WireStream::IsServed(const std::string& socketPath)
{
    const Attempt attempt = TryConnect(socketPath);
    if (attempt.socket >= 0)
        close(attempt.socket);
    return attempt.socket >= 0 || attempt.full;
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
    for (;;)
    {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waits[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int ready = poll(waits, 2, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue; // a stop's handler has written the wake by now
        if (ready <= 0 || waits[1].revents != 0)
            return false;
        break;
    }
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
