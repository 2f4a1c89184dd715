#include "app/AppConfig.h"

#include "platform/config/SettingsConfig.h"

#include <algorithm>
#include <string_view>

#include <wx/fileconf.h>

namespace
{
// The settings read as true or false, in lower case: the toolkit complains of any other number.
bool IsSwitchSetting(std::string_view name)
{
    static constexpr std::string_view kSwitches[] = {"layer", "showloupe", "showwarningdelcp",
                                                     "showwarningreset"};
    return std::find(std::begin(kSwitches), std::end(kSwitches), name) != std::end(kSwitches) ||
           name.ends_with("dialogstate");
}
} // namespace

std::string InstallRegistryConfig()
{
    platform::config::OpenedSettings settings = platform::config::OpenSettingsConfig(IsSwitchSetting);
    delete wxConfigBase::Set(settings.config.release());
    if (settings.faults.empty())
        return {};
    std::string message = "Some settings could not be read:\n" +
                          platform::config::DescribeSettingsFaults(settings.faults) +
                          "Lumora uses its defaults for these and leaves the files as they are.";
    if (!settings.saved)
        message += " Changes to the settings are not kept after this session.";
    return message;
}

void DeleteRegistryConfig()
{
    delete wxConfigBase::Set(nullptr);
}
