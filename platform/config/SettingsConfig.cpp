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
    return std::string("/etc/xdg") + kSettingsFile;
}

OpenedSettings OpenSettingsConfig(const SwitchNames& isSwitch, const SettingsLimits& limits)
{
    const std::filesystem::path local = SettingsConfigPath();
    std::error_code ignored; // a folder that cannot be made shows as a failed write later
    std::filesystem::create_directories(local.parent_path(), ignored);
    return OpenCheckedConfig(local.string(), GlobalSettingsConfigPath(), isSwitch, limits);
}
} // namespace platform::config
