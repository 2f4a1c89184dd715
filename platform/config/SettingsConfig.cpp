/*
 * Places the user's settings under the XDG config home and the machine-wide file under /etc/xdg,
 * both with the same file name, and opens them as one checked configuration.
 */
#include "platform/config/SettingsConfig.h"

#include "platform/config/ConfigPaths.h"

#include <filesystem>

#include <wx/fileconf.h>

namespace platform::config
{
namespace
{
const char kSettingsFile[] = "/qor-software/lumora2-standalone.conf";
}

std::string SettingsConfigPath()
{
    return ConfigHome() + kSettingsFile;
}

std::string GlobalSettingsConfigPath()
{
    // A fixed folder, not one taken from $XDG_CONFIG_DIRS.
    return std::string("/etc/xdg") + kSettingsFile;
}

OpenedSettings OpenSettingsConfig(const SwitchNames& isSwitch, const SettingsLimits& limits)
{
    const std::filesystem::path local = SettingsConfigPath();
    MakePrivateFolders(local.parent_path()); // one that cannot be made shows as a failed save later
    return OpenCheckedConfig(local.string(), GlobalSettingsConfigPath(), isSwitch, limits);
}
} // namespace platform::config
