#include "platform/instance/SingleInstance.h"

#include "platform/instance/InstanceFolder.h"
#include "platform/instance/OwnFile.h"
#include "platform/instance/WakeWait.h"
#include "platform/instance/WireStream.h"

#include <wx/defs.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace instance
{
namespace
{

// The toolkit's checker only makes its lock files as regular files of the user's with mode 0600;
// it reports anything else in a dialog of its own and gives up.
bool IsOursOrAbsent(const std::string& lockPath)
{
    struct stat info;
    if (lstat(lockPath.c_str(), &info) != 0)
        return errno == ENOENT;
    return info.st_uid == geteuid() && info.st_mode == (S_IFREG | S_IRUSR | S_IWUSR);
}

std::unique_ptr<wxSingleInstanceChecker> MakeChecker(const wxString& name, const std::string& folder)
{
    const wxLogNull quiet; // what goes wrong is said once, by the caller
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(name, wxString::FromUTF8(folder)))
        return nullptr;
    return checker;
}

} // namespace

SingleInstance::SingleInstance(int stopWake) : stopWake_(stopWake)
{
    const wxString name = "Lumora-" + wxGetUserId();
    const std::string lockName = name.utf8_string();
    const InstanceFolder folder = MakeInstanceFolder(lockName, stopWake_);
    if (folder.path.empty())
    {
        trouble_ = folder.trouble;
        return;
    }
    lockPath_ = folder.path + "/" + lockName;
    socketPath_ = SocketPathOf(lockPath_);
    guard_.Take(StartGuardPathOf(lockPath_), stopWake_);
    // A stopped start makes no lock: it ends.
    if (WaitForWake(stopWake_, {}))
    {
        guard_.Release();
        return;
    }
    if (!IsOursOrAbsent(lockPath_))
        std::remove(lockPath_.c_str());
    checker_ = MakeChecker(name, folder.path);
    // A lock the checker cannot read (its maker died before writing its id) is no live instance's.
    const bool stale = !checker_ || (checker_->IsAnotherRunning() && !WireStream::IsServed(socketPath_));
    if (stale)
    {
        checker_.reset();
        std::remove(lockPath_.c_str());
        checker_ = MakeChecker(name, folder.path);
    }
    if (!checker_)
    {
        trouble_ = "the lock " + lockPath_ + " cannot be made";
        return;
    }
    first_ = !checker_->IsAnotherRunning();
    if (first_)
        lockIdentity_ = IdentityOf(lockPath_);
    else
        guard_.Release();
}

SingleInstance::~SingleInstance()
{
    if (!checker_ || !first_)
        return;
    guard_.Take(StartGuardPathOf(lockPath_), stopWake_);
    server_.reset();
    if (IdentityOf(lockPath_) == lockIdentity_)
    {
        checker_.reset(); // removes its lock file
        return;
    }
    // A cleaner of the temporary folder took the lock file, and another start may have made its own
    // since: the checker's release would remove whatever has the name now, or complain that nothing
    // has. It is kept to the process's end, which drops its lock.
    static auto* const keptToTheEnd = new std::vector<std::unique_ptr<wxSingleInstanceChecker>>;
    keptToTheEnd->push_back(std::move(checker_));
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
