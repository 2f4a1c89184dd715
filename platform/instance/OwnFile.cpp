/*
 * Tells files apart by device and inode, so a path is unlinked only while it still names the file
 * identified earlier.
 */
#include "platform/instance/OwnFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace instance
{

FileIdentity IdentityOf(const std::string& path)
{
    struct stat info;
    // lstat identifies a symbolic link itself, not its target; any failure counts as no file.
    if (lstat(path.c_str(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, true};
}

void RemoveIfStillOurs(const std::string& path, const FileIdentity& ours)
{
    if (ours.exists && IdentityOf(path) == ours)
        unlink(path.c_str());
}

} // namespace instance
