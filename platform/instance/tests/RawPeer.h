#pragma once

// A peer on the instance's socket that sends whatever bytes a test gives it, and what the test
// reads of the server that holds it.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverMessage.h"
#include "qor/tests/support/WaitUntil.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace instance_testing
{

inline sockaddr_un Address(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    return address;
}

// True once a server listens on the socket; unlike a connection, the look costs the server nothing
// it has to let go of.
inline bool Listens(const std::string& socketPath)
{
    // Lines of "Num RefCount Protocol Flags Type St Inode Path"; the flag 00010000 marks a listener.
    std::ifstream sockets("/proc/net/unix");
    for (std::string line; std::getline(sockets, line);)
    {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, path;
        if (fields >> number >> references >> protocol >> flags >> type >> state >> inode >> path &&
            path == socketPath && flags == "00010000")
            return true;
    }
    return false;
}

class RawPeer
{
public:
    explicit RawPeer(const std::string& socketPath) : socket_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const sockaddr_un address = Address(socketPath);
        connected_ = connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { close(socket_); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected_; }
    // What the instance does not read is lost once it drops the connection; false once it has.
    bool Send(const std::string& bytes)
    {
        return send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Sends `count` bytes of `fill`, waiting while the instance reads them; how many it took
    // before it dropped the connection.
    std::size_t SendUntilDropped(char fill, std::size_t count)
    {
        const std::string chunk(65536, fill);
        std::size_t sent = 0;
        while (sent < count)
        {
            const ssize_t taken =
                send(socket_, chunk.data(), std::min(chunk.size(), count - sent), MSG_NOSIGNAL);
            if (taken <= 0)
                break;
            sent += std::size_t(taken);
        }
        return sent;
    }
    // Reads what the instance sends until it has `count` bytes or closes, or the time is up; what came.
    std::string Receive(std::size_t count, std::chrono::milliseconds time = kPatience)
    {
        std::string received;
        WaitUntil(
            [&]
            {
                pollfd wait{socket_, POLLIN, 0};
                if (poll(&wait, 1, 10) <= 0)
                    return false;
                char chunk[256];
                const ssize_t got = recv(socket_, chunk, std::min(sizeof chunk, count - received.size()), 0);
                if (got <= 0)
                    return true;
                received.append(chunk, std::size_t(got));
                return received.size() >= count;
            },
            time);
        return received;
    }
    // True once the instance has dropped the connection.
    bool Dropped()
    {
        return WaitUntil([&] { return HasEnded(10); });
    }
    // True while the instance holds the connection with nothing more to say: asks without waiting.
    bool Held() { return !HasEnded(0); }

private:
    bool HasEnded(int waitMs)
    {
        char byte;
        pollfd wait{socket_, POLLIN, 0};
        return poll(&wait, 1, waitMs) > 0 && recv(socket_, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    int socket_;
    bool connected_ = false;
};

// Connections that fill the queue of a server that accepts none, as a frozen one does: the next
// connect would have to wait for room.
class FullQueue
{
public:
    explicit FullQueue(const std::string& socketPath)
    {
        const sockaddr_un address = Address(socketPath);
        for (;;)
        {
            const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            {
                full_ = errno == EAGAIN;
                close(peer);
                return;
            }
            peers_.push_back(peer);
        }
    }
    ~FullQueue()
    {
        for (const int peer : peers_)
            close(peer);
    }
    FullQueue(const FullQueue&) = delete;
    FullQueue& operator=(const FullQueue&) = delete;

    bool Full() const { return full_; }

private:
    std::vector<int> peers_;
    bool full_ = false;
};

inline std::string Length(std::uint32_t length)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((length >> (8 * i)) & 0xff);
    return bytes;
}

inline std::string Connect()
{
    return "\x0a" + Length(8) + instance::kHandOverTopic;
}

// Peers that take places on the instance's socket and never finish their connect: silent ones, or
// ones that send it a byte each half of the time a message is given, for as long as they are there,
// far too slowly to say it whole within that time.
class UnconnectedPeers
{
public:
    UnconnectedPeers(const std::string& socketPath, int count, bool trickling)
    {
        for (int i = 0; i < count; ++i)
            peers_.push_back(std::make_unique<RawPeer>(socketPath));
        if (trickling)
            trickle_ = std::thread([this] { Trickle(); });
    }
    ~UnconnectedPeers() { StopTrickling(); }
    UnconnectedPeers(const UnconnectedPeers&) = delete;
    UnconnectedPeers& operator=(const UnconnectedPeers&) = delete;

    // Stops their sending; true once the instance has dropped every one.
    bool AllDropped()
    {
        StopTrickling();
        return std::all_of(peers_.begin(), peers_.end(), [](const auto& peer) { return peer->Dropped(); });
    }

private:
    void Trickle()
    {
        const std::string connect = Connect();
        std::unique_lock lock(mutex_);
        for (const char byte : connect)
        {
            for (auto& peer : peers_)
                peer->Send(std::string(1, byte));
            if (stop_.wait_for(lock, instance::kMessageTime / 2, [this] { return stopping_; }))
                return;
        }
    }
    void StopTrickling()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        if (trickle_.joinable())
            trickle_.join();
    }

    std::vector<std::unique_ptr<RawPeer>> peers_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread trickle_;
};

// A figure in kilobytes from the process's status: "VmRSS" what it holds now, "VmHWM" the most it held.
inline long StatusKilobytes(pid_t process, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

} // namespace instance_testing
