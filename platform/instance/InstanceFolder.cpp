#include "platform/instance/InstanceFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace instance
{
namespace
{

// A runtime folder is private to its user already, so looser bits there are only tightened; in
// the shared temporary directory they mean someone else may have planted a lock or a socket.
enum class LooserMode
{
    Tighten,
    Refuse,
};

bool IsPrivateDirectory(const std::string& path, LooserMode looser)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    if ((info.st_mode & 077) == 0)
        return true;
    return looser == LooserMode::Tighten && chmod(path.c_str(), 0700) == 0;
}

std::optional<std::string> PrivateFolder(const std::string& path, LooserMode looser,
                                         const std::string& socketName)
{
    if (!FitsSocketAddress(path + "/" + socketName))
        return std::nullopt;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateDirectory(path, looser))
        return std::nullopt;
    return path;
}

std::optional<std::string> RuntimeFolder(const std::string& socketName)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/')
        return std::nullopt;
    return PrivateFolder(std::string(runtime) + "/lumora", LooserMode::Tighten, socketName);
}

std::optional<std::string> TemporaryFolder(const std::string& socketName)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    return PrivateFolder(base + "/lumora-" + std::to_string(geteuid()), LooserMode::Refuse, socketName);
}

} // namespace

std::optional<std::string> MakeInstanceFolder(const std::string& socketName)
{
    if (auto runtime = RuntimeFolder(socketName))
        return runtime;
    return TemporaryFolder(socketName);
}

bool FitsSocketAddress(const std::string& path)
{
    return path.size() < sizeof(sockaddr_un::sun_path);
}

} // namespace instance
