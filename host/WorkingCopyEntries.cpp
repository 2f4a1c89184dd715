#include "host/WorkingCopyEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool IsWorkingCopy(int folder, const char* name)
{
    struct stat info;
    return std::string_view(name).starts_with(kWorkingCopyPrefix) &&
           ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Each entry but the folder and its parent, until `visit` says to stop; false where the folder
// could not be read.
bool VisitEntries(int folder, const std::function<bool(const char* name)>& visit)
{
    DIR* entries = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (entries == nullptr)
        return false;
    // The duplicate shares its place with the folder's descriptor, which an earlier walk left at the end.
    ::rewinddir(entries);
    while (const dirent* entry = ::readdir(entries))
    {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !visit(entry->d_name))
            break;
    }
    ::closedir(entries);
    return true;
}
} // namespace

bool IsPrivateFolder(int folder)
{
    struct stat info;
    return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

std::optional<std::size_t> WorkingCopiesWhenNothingElse(int folder)
{
    bool only = true;
    std::size_t copies = 0;
    if (!VisitEntries(folder,
                      [&](const char* name)
                      {
                          only = IsWorkingCopy(folder, name);
                          copies += only;
                          return only;
                      }) ||
        !only)
        return std::nullopt;
    return copies;
}

void RemoveWorkingCopies(int folder)
{
    // An entry removed during the walk is not seen again; the others still are.
    VisitEntries(folder,
                 [&](const char* name)
                 {
                     if (IsWorkingCopy(folder, name))
                         ::unlinkat(folder, name, 0);
                     return true;
                 });
}
