#include "platform/instance/InstanceFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace instance
{
namespace
{

bool IsPrivateDirectory(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

std::optional<std::string> SharedRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/')
        return std::nullopt;
    std::string path = std::string(runtime) + "/lumora";
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateDirectory(path))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<InstanceFolder> MakeInstanceFolder()
{
    if (auto shared = SharedRuntimeFolder())
        return InstanceFolder{*shared, false};
    return MakePrivateInstanceFolder();
}

std::optional<InstanceFolder> MakePrivateInstanceFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/lumora-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        return std::nullopt;
    return InstanceFolder{buffer.data(), true};
}

bool FitsSocketAddress(const std::string& path)
{
    return path.size() < sizeof(sockaddr_un::sun_path);
}

} // namespace instance
