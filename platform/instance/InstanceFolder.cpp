#include "platform/instance/InstanceFolder.h"

#include "platform/instance/StartGuard.h"
#include "platform/instance/WireStream.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace instance
{
namespace
{

// A real directory of this user's that no one else may enter: a looser one may hold a lock or a
// socket someone else planted while it was open.
bool IsPrivateDirectory(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateDirectory(path);
}

std::string PasswordHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

struct Places
{
    std::string temporary;
    std::string home;
};

Places SystemPlaces()
{
    const char* root = std::getenv(kInstanceRootVariable);
    if (root != nullptr && root[0] == '/')
        return {root, root};
    return {"/tmp", PasswordHome()};
}

// True when an instance of the user serves in the folder, or a start deciding there has served by the
// time its start guard is free.
bool InstanceServesIn(const std::string& folder, const std::string& lockName, int stopWake)
{
    if (!IsPrivateDirectory(folder))
        return false;
    StartGuard guard;
    guard.Take(StartGuardPathOf(folder + "/" + lockName), stopWake);
    return WireStream::IsServed(SocketPathOf(folder + "/" + lockName));
}

} // namespace

InstanceFolder MakeInstanceFolder(const std::string& lockName, int stopWake)
{
    const std::string socketName = SocketPathOf(lockName);
    const Places places = SystemPlaces();
    const std::string shared = places.temporary + "/lumora-" + std::to_string(geteuid());
    // A home shared between machines holds a folder for each of them.
    const std::string cache = places.home + "/.cache";
    const std::string own = cache + "/lumora-" + HostName();
    // An instance that found the shared name taken serves in the user's own folder until it closes,
    // even once the other user has given the name up.
    if (!places.home.empty() && InstanceServesIn(own, lockName, stopWake))
        return {own, {}};
    if (FitsSocketAddress(shared + "/" + socketName) && MakePrivateFolder(shared))
        return {shared, {}};
    if (!places.home.empty() && FitsSocketAddress(own + "/" + socketName))
    {
        mkdir(cache.c_str(), 0700);
        if (MakePrivateFolder(own))
            return {own, {}};
    }
    return {{},
            shared + " is not a folder of this user's alone, and " + (places.home.empty() ? "no home" : own) +
                " cannot be made one"};
}

bool FitsSocketAddress(const std::string& path)
{
    return path.size() < sizeof(sockaddr_un::sun_path);
}

} // namespace instance
