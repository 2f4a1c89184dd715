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
    auto folder = MakeInstanceFolder();
    if (!folder)
        return;
    folder_ = *folder;
    const wxString name = "Lumora-" + wxGetUserId();
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(name, folder_.path))
        return;
    first_ = !checker->IsAnotherRunning();
    checker_ = std::move(checker);
    socketPath_ = folder_.path + "/" + name.utf8_string() + ".socket";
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
