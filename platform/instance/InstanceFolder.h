#pragma once

#include <optional>
#include <string>

namespace instance
{

// The per-user folder of the instance lock and socket. Normally "$XDG_RUNTIME_DIR/lumora",
// created with mode 0700 and used only when it is a real directory of ours that nobody else
// may enter. Otherwise a fresh private folder under the temporary directory, which the caller
// removes when done (owned true); an instance started there runs alone.
struct InstanceFolder
{
    std::string path;
    bool owned = false;
};

std::optional<InstanceFolder> MakeInstanceFolder();
// The private folder under the temporary directory alone.
std::optional<InstanceFolder> MakePrivateInstanceFolder();

// True when the path fits a Unix socket's address whole; the toolkit would cut a longer one short
// and bind a socket somewhere else.
bool FitsSocketAddress(const std::string& path);

} // namespace instance
