#pragma once

#include <string>

namespace instance
{

// Names the folder that stands in for both the system's temporary directory and the user's home
// in the instance folder's rule, so that tests and their child processes meet only each other. No
// launcher, session or shell sets it.
inline constexpr char kInstanceRootVariable[] = "LUMORA_INSTANCE_ROOT";

// The per-user folder of the instance lock and socket, or why there is none.
struct InstanceFolder
{
    std::string path;    // empty when none could be had; then a start runs alone
    std::string trouble; // why not, for the console
};

// Found from the user id alone, so that every start of the user on this machine meets in the same
// folder whatever XDG_RUNTIME_DIR and TMPDIR say (a desktop launcher, a shell without a session,
// sudo -u, ssh): "lumora-<user id>" in /tmp, made with mode 0700. Another user can plant that name
// first, so when it is not a real directory of the user's that nobody else may enter, the folder
// is "lumora-<host>" under .cache in the user's home as the password database names it, which
// no other user can take. While an instance of the user serves there, every start meets it there,
// whatever has become of the name in /tmp. The lock is named `lockName`, its socket and start guard
// after it. A stop's wake, once readable, ends the wait for another start deciding there.
InstanceFolder MakeInstanceFolder(const std::string& lockName, int stopWake = -1);

// The instance's socket and start guard lie beside its lock.
inline std::string SocketPathOf(const std::string& lockPath)
{
    return lockPath + ".socket";
}
inline std::string StartGuardPathOf(const std::string& lockPath)
{
    return lockPath + ".start";
}

// True when the path fits a Unix socket's address whole; the toolkit would cut a longer one short
// and bind a socket somewhere else.
bool FitsSocketAddress(const std::string& path);

} // namespace instance
