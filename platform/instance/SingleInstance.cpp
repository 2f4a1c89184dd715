#include "platform/instance/SingleInstance.h"

#include "platform/instance/InstanceFolder.h"

#include <wx/defs.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace instance
{
namespace
{

bool SocketAnswers(const std::string& path)
{
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const bool answers = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return answers;
}

std::unique_ptr<wxSingleInstanceChecker> MakeChecker(const wxString& name, const std::string& folder)
{
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(name, wxString::FromUTF8(folder)))
        return nullptr;
    return checker;
}

} // namespace

SingleInstance::SingleInstance()
{
    const wxString name = "Lumora-" + wxGetUserId();
    const std::string lockName = name.utf8_string();
    const auto folder = MakeInstanceFolder(lockName + ".socket");
    if (!folder)
        return;
    lockPath_ = *folder + "/" + lockName;
    socketPath_ = lockPath_ + ".socket";
    guard_.Take(lockPath_ + ".start");
    checker_ = MakeChecker(name, *folder);
    if (!checker_)
        return;
    first_ = !checker_->IsAnotherRunning();
    if (!first_ && !SocketAnswers(socketPath_))
    {
        checker_.reset();
        std::remove(lockPath_.c_str());
        checker_ = MakeChecker(name, *folder);
        first_ = !checker_ || !checker_->IsAnotherRunning();
    }
    if (!first_)
        guard_.Release();
}

SingleInstance::~SingleInstance()
{
    if (!checker_ || !first_)
        return;
    guard_.Take(lockPath_ + ".start");
    server_.reset();
    checker_.reset();
}

bool SingleInstance::Serve(AdmitHandOver admit)
{
    server_ = std::make_unique<InstanceServer>(std::move(admit));
    const bool serving = server_->Serve(socketPath_);
    if (!serving)
        server_.reset();
    guard_.Release();
    return serving;
}

} // namespace instance
