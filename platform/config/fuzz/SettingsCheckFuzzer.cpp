// Any bytes as a settings file: the check takes them without a crash, and the toolkit's parser
// reads what it lets through, and the program reads each setting, without an assertion or a log
// message.

#include "platform/config/SettingsCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace
{
class AbortOnLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { std::abort(); }
};

void AbortOnAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    std::abort();
}

bool IsSwitch(std::string_view name)
{
    return name == "showloupe";
}

// Each setting of the current group and the groups below it, as a number, and a switch as one.
void ReadEverySetting(wxFileConfig& config)
{
    wxString name;
    long index = 0;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
    {
        int number = 0;
        config.Read(name, &number, 0);
        bool on = false;
        if (IsSwitch(name.Lower().utf8_string()))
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
    static wxInitializer toolkit;
    static const bool watched = []
    {
        delete wxLog::SetActiveTarget(new AbortOnLog);
        wxSetAssertHandler(AbortOnAssertion);
        return true;
    }();
    (void)watched;
    platform::config::SettingsCheck check({}, IsSwitch);
    check.AddText(std::string_view(reinterpret_cast<const char*>(data), size), "settings", false);
    const std::string text = check.ReadableText();
    wxMemoryInputStream stream(text.data(), text.size());
    wxFileConfig config(stream);
    ReadEverySetting(config);
    return 0;
}
