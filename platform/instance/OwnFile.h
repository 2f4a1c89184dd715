#pragma once

#include <string>
#include <sys/types.h>

namespace instance
{

// Which file a path names: a file removed and made again under the same name is another one.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& path);

// Removes the file the path names only while it is still the one identified: a cleaner of the
// temporary folder may have taken it, and another start made its own under the name since.
void RemoveIfStillOurs(const std::string& path, const FileIdentity& ours);

} // namespace instance
