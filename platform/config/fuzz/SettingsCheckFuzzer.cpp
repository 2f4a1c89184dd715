// Any bytes as the user's settings file, opened as the program opens it: the check takes them
// without a crash, the toolkit reads what it lets through and the program reads each setting
// without an assertion or a log message. A file with faults stays byte for byte as it was; one
// without is saved by the toolkit as a file the check reads without a fault.

#include "platform/config/SwitchSettings.h"
#include "platform/config/fuzz/SettingsInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/fileconf.h>

namespace
{
// Each setting of the current group and the groups below it as a number, and each switch of the
// root, where the program keeps them, as one.
void ReadEverySetting(wxFileConfig& config)
{
    wxString name;
    long index = 0;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
    {
        if (name.Contains("/"))
            continue; // a name the program cannot ask for: "/" there separates groups
        int number = 0;
        config.Read(name, &number, 0);
        bool on = false;
        if (config.GetPath().empty() && platform::config::IsSwitchSetting(name.Lower().utf8_string()))
            config.Read(name, &on, false);
    }
    wxArrayString groups;
    for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
        groups.Add(name);
    for (const wxString& group : groups)
    {
        const wxString path = config.GetPath();
        config.SetPath(group);
        ReadEverySetting(config);
        config.SetPath(path);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool saved = false;
    {
        platform::config::OpenedSettings settings =
            settings_fuzz::OpenSettings(data, size, platform::config::IsSwitchSetting);
        saved = settings.saved;
        ReadEverySetting(*settings.config);
        settings.config->Write("/ShowLoupe", true); // as the program does when the window closes
    }
    if (!saved && settings_fuzz::Contents(settings_fuzz::SettingsPath()) !=
                      std::string(reinterpret_cast<const char*>(data), size))
        __builtin_trap();
    if (saved && !platform::config::OpenCheckedConfig(settings_fuzz::SettingsPath(), {},
                                                      platform::config::IsSwitchSetting, {})
                      .faults.empty())
        __builtin_trap();
    return 0;
}
