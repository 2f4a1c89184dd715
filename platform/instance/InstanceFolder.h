#pragma once

#include <optional>
#include <string>

namespace instance
{

// The per-user folder of the instance lock and socket, the same for every start of the user:
// "$XDG_RUNTIME_DIR/lumora", or without a runtime folder "lumora-<user id>" under the temporary
// directory (su, sudo, ssh sessions). Either is created with mode 0700 and used only when it is
// a real directory of the user's. None when neither can be had; then a start runs alone.
std::optional<std::string> MakeInstanceFolder(const std::string& socketName);

// True when the path fits a Unix socket's address whole; the toolkit would cut a longer one short
// and bind a socket somewhere else.
bool FitsSocketAddress(const std::string& path);

} // namespace instance
