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

std::unique_ptr<wxFileConfig> OpenSettingsConfig()
{
    const std::filesystem::path local = SettingsConfigPath();
    std::error_code ignored; // a folder that cannot be made shows as a failed write later
    std::filesystem::create_directories(local.parent_path(), ignored);
    auto config = std::make_unique<wxFileConfig>(
        wxEmptyString, wxEmptyString, wxString::FromUTF8(local.string()),
        wxString::FromUTF8(GlobalSettingsConfigPath()), wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    config->SetExpandEnvVars(false);
    return config;
}
} // namespace platform::config
