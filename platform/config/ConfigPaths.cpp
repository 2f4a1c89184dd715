/*
 * Builds the per-user config and state paths from the XDG variables. It opens the product
 * configuration through OpenCheckedConfig with no machine-wide file, no switch names and the
 * default limits.
 */
#include "platform/config/ConfigPaths.h"

#include "platform/config/CheckedConfig.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include <wx/fileconf.h>

namespace platform::config
{
namespace
{
std::string BaseFolder(const char* variable, const char* underHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    // With HOME unset too, the result is rooted at /, e.g. "/.config".
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + underHome;
}
} // namespace

std::string ConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string StateHome()
{
    return BaseFolder("XDG_STATE_HOME", "/.local/state");
}

int MakePrivateFolders(const std::filesystem::path& folder)
{
    // Each prefix is made in turn, and an existing one (EEXIST) keeps its mode. For "/a/b", mkdir
    // runs on "/", "/a" and "/a/b".
    std::filesystem::path partial;
    for (const auto& part : folder)
    {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

std::string ProductConfigPath()
{
    return ConfigHome() + "/qor-software/lumora-2.conf";
}

std::string ProductStateDir()
{
    return StateHome() + "/qor-software/lumora-2";
}

std::unique_ptr<wxFileConfig> OpenProductConfig()
{
    // Never written by the program: what cannot be read of it is only left out.
    return OpenCheckedConfig(ProductConfigPath(), {}, {}, {}).config;
}
} // namespace platform::config
