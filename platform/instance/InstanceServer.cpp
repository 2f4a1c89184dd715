#include "platform/instance/InstanceServer.h"

#include "platform/instance/HandOverMessage.h"
#include "platform/instance/InstanceFolder.h"

#include <cstdio>

namespace instance
{
namespace
{

class HandOverConnection : public wxConnection
{
public:
    explicit HandOverConnection(const AdmitHandOver& admit) : admit_(admit) {}

    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat format) override
    {
        lastTaken_ = false;
        if (format == wxIPC_UTF8TEXT)
        {
            if (auto path = HandOverPath(data, size))
                lastTaken_ = admit_(*path);
        }
        return lastTaken_;
    }

    // Executes are not answered by the protocol; the sender asks for the verdict afterwards.
    const void* OnRequest(const wxString&, const wxString& item, size_t* size, wxIPCFormat) override
    {
        if (item != kHandOverResultItem)
            return nullptr;
        *size = 2;
        return lastTaken_ ? "1" : "0";
    }

private:
    AdmitHandOver admit_;
    bool lastTaken_ = false;
};

} // namespace

InstanceServer::InstanceServer(AdmitHandOver admit) : admit_(std::move(admit)) {}

bool InstanceServer::Serve(const std::string& socketPath)
{
    if (!FitsSocketAddress(socketPath))
        return false;
    // The lock said no instance runs, so a socket file here is a dead instance's.
    std::remove(socketPath.c_str());
    return Create(wxString::FromUTF8(socketPath));
}

wxConnectionBase* InstanceServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != kHandOverTopic)
        return nullptr;
    return new HandOverConnection(admit_);
}

} // namespace instance
