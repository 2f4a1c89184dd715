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

} // namespace instance
