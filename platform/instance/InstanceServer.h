#pragma once

#include "platform/instance/HandOverMessage.h"

#include <functional>
#include <memory>
#include <string>

namespace instance
{

// Decides on a path handed over by a second start, on the GUI thread: taken (admitted, or queued
// to be), refused (for one thing a file this instance cannot read), or later, once this instance
// has closed. The sender learns the answer.
using AdmitHandOver = std::function<HandOverAnswer(const std::string& path)>;

// The first instance's end of the hand-over: serves the topic "instance" on a Unix socket in the
// toolkit's IPC messages. Connections are read on threads of their own, with caps on every length
// and deadlines on every message, so a silent or lying peer never holds the GUI thread; each
// well-formed path goes to the callback through the application's event queue.
class InstanceServer
{
public:
    explicit InstanceServer(AdmitHandOver admit);
    // Closes every connection and waits for their threads; on the GUI thread.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Listens on the socket path; a socket left behind by an ended instance is replaced. False,
    // binding nothing, for a path too long for a socket address.
    bool Serve(const std::string& socketPath);

private:
    class Listener;
    AdmitHandOver admit_;
    std::unique_ptr<Listener> listener_;
};

} // namespace instance
