#include "platform/config/SettingsConfig.h"

#include "platform/config/ConfigPaths.h"

#include <filesystem>

#include <wx/fileconf.h>
#include <wx/mstream.h>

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

    OpenedSettings opened;
    SettingsCheck check(limits, isSwitch);
    check.AddFile(GlobalSettingsConfigPath(), true);
    const bool machineWideReadable = check.Faults().empty();
    opened.faults = check.Faults();
    if (!machineWideReadable)
        check = SettingsCheck(limits, isSwitch);
    check.AddFile(local.string(), false);
    const bool localReadable = check.Faults().empty();
    opened.saved = localReadable;
    opened.faults.insert(opened.faults.end(), check.Faults().begin(), check.Faults().end());
    if (localReadable)
        opened.config = std::make_unique<wxFileConfig>(
            wxEmptyString, wxEmptyString, wxString::FromUTF8(local.string()),
            machineWideReadable ? wxString::FromUTF8(GlobalSettingsConfigPath()) : wxString(),
            wxCONFIG_USE_LOCAL_FILE | (machineWideReadable ? wxCONFIG_USE_GLOBAL_FILE : 0));
    else
    {
        // Without a file name the configuration is never saved.
        const std::string text = check.ReadableText();
        wxMemoryInputStream stream(text.data(), text.size());
        opened.config = std::make_unique<wxFileConfig>(stream);
    }
    opened.config->SetExpandEnvVars(false);
    return opened;
}
} // namespace platform::config
