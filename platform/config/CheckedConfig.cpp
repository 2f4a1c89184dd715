#include "platform/config/CheckedConfig.h"

#include "platform/config/ConfigFileReplacement.h"
#include "platform/config/SessionOnlyConfig.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

namespace platform::config
{
OpenedSettings OpenCheckedConfig(const std::string& path, const std::string& machineWidePath,
                                 const SwitchNames& isSwitch, const SettingsLimits& limits)
{
    OpenedSettings opened;
    SettingsCheck check(limits, isSwitch);
    if (!machineWidePath.empty())
        check.AddFile(machineWidePath, true);
    const bool machineWideReadable = !machineWidePath.empty() && check.Faults().empty();
    opened.faults = check.Faults();
    if (!machineWideReadable)
        check = SettingsCheck(limits, isSwitch);
    check.AddFile(path, false);
    opened.saved = check.Faults().empty();
    opened.faults.insert(opened.faults.end(), check.Faults().begin(), check.Faults().end());
    // UTF-8 as the check read them: the toolkit's own choice would take a stray byte-order mark
    // for another encoding and save the file in it.
    if (opened.saved)
        opened.config =
            std::make_unique<ReplacedFileConfig>(path, machineWideReadable ? machineWidePath : std::string());
    else
    {
        // Without a file name the configuration is never saved.
        const std::string text = check.ReadableText();
        wxMemoryInputStream stream(text.data(), text.size());
        opened.config = std::make_unique<SessionOnlyConfig>(stream, wxConvUTF8);
    }
    opened.config->SetExpandEnvVars(false);
    return opened;
}
} // namespace platform::config
