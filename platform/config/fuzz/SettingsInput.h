#pragma once

// Fuzz input as the program meets a settings file: written to a file of its own, opened through
// the check as the program opens it, in a UTF-8 locale as a desktop session has, and with every
// log message and assertion of the toolkit a crash.

#include "fuzz/ScratchFolder.h"
#include "fuzz/ToolkitAssertions.h"
#include "platform/config/CheckedConfig.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/init.h>
#include <wx/log.h>

namespace settings_fuzz
{
class AbortOnLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { std::abort(); }
};

// The settings file the input is written to.
inline const std::string& SettingsPath()
{
    static wxInitializer toolkit;
    static const ScratchFolder scratch("lumora-settings-fuzz");
    static const std::string path = [&]
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        delete wxLog::SetActiveTarget(new AbortOnLog);
        AbortOnToolkitAssertions();
        return scratch.File("settings.conf");
    }();
    return path;
}

inline std::string Contents(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The input as the user's settings, with no machine-wide file.
inline platform::config::OpenedSettings OpenSettings(const uint8_t* data, size_t size,
                                                     const platform::config::SwitchNames& isSwitch)
{
    std::ofstream(SettingsPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return platform::config::OpenCheckedConfig(SettingsPath(), {}, isSwitch, {});
}
} // namespace settings_fuzz
