#include "mainwindow/UpdateChecker.h"

#include "mainwindow/PerformanceLog.h"
#include "mainwindow/UpdateSchedule.h"
#include "platform/config/ConfigFileReplacement.h"
#include "platform/config/UpdateKey.h"
#include "widgets/loc/Localize.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace
{
class CheckerProcess;

// The running checker; its process object is null when none runs.
struct CheckerState
{
    CheckerProcess* process = nullptr;
    long pid = 0;
    bool ended = false;
};
CheckerState checker;

// Marks the end before the toolkit hands it on: from then on the id is free for reuse.
class CheckerProcess : public wxProcess
{
public:
    using wxProcess::wxProcess;
    ~CheckerProcess() override
    {
        if (checker.process == this)
            checker = {};
    }
    void OnTerminate(int pid, int status) override
    {
        if (checker.process == this)
            checker.ended = true;
        wxProcess::OnTerminate(pid, status);
    }
};
} // namespace

std::vector<std::string> UpdateCheckerArguments(const std::string& installDir,
                                                const UpdateCheckerRequest& request)
{
    return {installDir + "/Check", "-b", request.build,    "-v", request.version, "-r",
            request.release,       "-l", request.language, "-h", request.edition};
}

void LaunchUpdateChecker(const UpdateCheckerRequest& request, wxEvtHandler* receiver)
{
    if (IsUpdateCheckerRunning())
        return;
    const auto arguments = UpdateCheckerArguments(GetInstallDir().utf8_string(), request);
    if (!wxFileName::IsFileExecutable(wxString::FromUTF8(arguments[0])))
        return;
    std::vector<wxString> wide;
    for (const auto& argument : arguments)
        wide.push_back(wxString::FromUTF8(argument));
    std::vector<const wchar_t*> argv;
    for (const auto& argument : wide)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);

    checker = {new CheckerProcess(receiver, wxID_ANY), 0, false};
    checker.pid = wxExecute(argv.data(), wxEXEC_ASYNC, checker.process);
    if (checker.pid == 0)
        ClearUpdateChecker();
}

bool IsUpdateCheckerRunning()
{
    return checker.pid != 0;
}

void ClearUpdateChecker()
{
    delete checker.process;
    checker = {};
}

void KillUpdateChecker()
{
    CheckerProcess* const process = checker.process;
    if (!process)
        return;
    if (checker.ended)
    {
        delete process;
        return;
    }
    // Not reaped yet, so the id is still the checker's.
    const long pid = checker.pid;
    checker = {};
    process->Detach(); // the toolkit deletes it once the process ends
    wxProcess::Kill(pid, wxSIGTERM);
}

bool IsBrowsableAddress(const wxString& address)
{
    if (!address.Lower().StartsWith("https://") || address.length() == 8)
        return false;
    for (wxUniChar c : address)
        if (c.GetValue() <= 0x20 || c.GetValue() == 0x7F)
            return false;
    return true;
}

bool OpenInBrowser(const wxString& address)
{
    // The toolkit's own error box would name no address; the callers say what failed.
    wxLogNull quiet;
    return IsBrowsableAddress(address) && wxLaunchDefaultBrowser(address, wxBROWSER_NEW_WINDOW);
}

wxString HelpAddress(const wxString& languageVariant)
{
    return "https://www.qor-software.com/welcome/help.php?&lc=" + languageVariant + "&bid=0202&get=guides";
}

void ScheduleUpdateCheck(wxEvtHandler* receiver)
{
    const wxConfigBase* config = wxConfigBase::Get();
    if (!IsUpdateCheckDue(DayOfYearToday(), config->ReadLong("LastUpdateTime", -1),
                          config->ReadLong("UpdateInterval", kUpdateMonthly)))
        return;
    UpdateCheckerRequest request;
    request.language = GetLocalizationVariant().utf8_string();
    LaunchUpdateChecker(request, receiver);
}

bool EndUpdateCheck(wxString& address)
{
    ClearUpdateChecker();
    const bool found = platform::config::ReadUpdateAvailable(true) == 1;
    if (found)
        address = wxString::FromUTF8(platform::config::ReadUpdateLocation());
    // Saved with the window's state when it closes. A settings file that takes no save would lose
    // the day anyway, and the check's own change would be told as the window closes in every run:
    // the check then comes again at the next start, and the user hears only of what they changed.
    wxConfigBase* config = wxConfigBase::Get();
    if (const auto* replaced = dynamic_cast<const platform::config::ReplacedFileConfig*>(config);
        replaced == nullptr || !replaced->RefusesSaves())
        config->Write("LastUpdateTime", static_cast<long>(DayOfYearToday()));
    return found;
}
