#include "platform/instance/SingleInstance.h"

#include <wx/defs.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <cstdio>
#include <unistd.h>

namespace instance
{

SingleInstance::SingleInstance()
{
    const wxString name = "Lumora-" + wxGetUserId();
    const std::string socketName = "/" + name.utf8_string() + ".socket";
    auto folder = MakeInstanceFolder();
    // A runtime folder too deep for a socket address: the start runs alone, as without one.
    if (folder && !folder->owned && !FitsSocketAddress(folder->path + socketName))
        folder = MakePrivateInstanceFolder();
    if (!folder)
        return;
    folder_ = *folder;
    if (!FitsSocketAddress(folder_.path + socketName))
        return;
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(name, folder_.path))
        return;
    first_ = !checker->IsAnotherRunning();
    checker_ = std::move(checker);
    socketPath_ = folder_.path + socketName;
}

SingleInstance::~SingleInstance()
{
    checker_.reset();
    if (folder_.owned)
    {
        std::remove(socketPath_.c_str());
        rmdir(folder_.path.c_str());
    }
}

} // namespace instance
