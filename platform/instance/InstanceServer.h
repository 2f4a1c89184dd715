#pragma once

#include <wx/ipc.h>

#include <functional>
#include <string>

namespace instance
{

// Decides on a path handed over by a second start; true when it is taken (admitted, or queued
// to be), false when refused, for one thing when it names no file this instance can read. The
// sender learns the answer.
using AdmitHandOver = std::function<bool(const std::string& path)>;

// The first instance's end of the hand-over: serves the topic "instance" on a Unix socket and
// passes every well-formed path to the callback, on the GUI thread.
class InstanceServer : public wxServer
{
public:
    explicit InstanceServer(AdmitHandOver admit);

    // Listens on the socket path; a socket left behind by an ended instance is replaced. False,
    // binding nothing, for a path too long for a socket address.
    bool Serve(const std::string& socketPath);

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    AdmitHandOver admit_;
};

} // namespace instance
