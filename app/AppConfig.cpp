/*
 * Installs the settings file as wxWidgets' global configuration and turns its read faults into one
 * message for the user. It also removes that configuration at shut-down.
 */
#include "app/AppConfig.h"

#include "platform/config/SettingsConfig.h"
#include "platform/config/SwitchSettings.h"

#include <wx/fileconf.h>

std::string InstallRegistryConfig(platform::config::SaveFailureReport report)
{
    platform::config::OpenedSettings settings =
        platform::config::OpenSettingsConfig(platform::config::IsSwitchSetting);
    // Only a ReplacedFileConfig takes the save-failure report; any other configuration type
    // ignores it.
    if (auto* replaced = dynamic_cast<platform::config::ReplacedFileConfig*>(settings.config.get()))
        replaced->SetFailureReport(std::move(report));
    // wxConfigBase::Set returns the configuration it replaces, which is deleted here. The new one
    // is owned by wxWidgets from now on.
    delete wxConfigBase::Set(settings.config.release());
    if (settings.faults.empty())
        return {};
    std::string message = "Some settings could not be read:\n" +
                          platform::config::DescribeSettingsFaults(settings.faults) +
                          "Lumora uses its defaults for these and leaves the files as they are.";
    // When the settings could not be saved, the message also says that changes are lost at the end
    // of the session.
    if (!settings.saved)
        message += " Changes to the settings are not kept after this session.";
    return message;
}

void DeleteRegistryConfig()
{
    // Setting null hands back the installed configuration, and deleting it saves the settings.
    delete wxConfigBase::Set(nullptr);
}
