#include "host/FileIdentity.h"

#include <sys/stat.h>

FileIdentity FileIdentityOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
            int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec)};
}
