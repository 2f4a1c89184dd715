#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxEvtHandler;

// The separate update checker: started with fixed product codes, it leaves its answer in the
// update key and ends. At most one runs; its end reaches the receiver as wxEVT_END_PROCESS.
struct UpdateCheckerRequest
{
    std::string build = "0202";
    std::string version = "2.000";
    std::string release = "2090";
    std::string language; // the interface's language variant
    std::string edition = "sa";
};

// The argument vector: the checker in the installation folder and its switches, each value a
// word of its own, so nothing in the folder's name or a value is read as a command.
std::vector<std::string> UpdateCheckerArguments(const std::string& installDir,
                                                const UpdateCheckerRequest& request);

// Starts the checker unless one runs; a checker that cannot be started is forgotten at once.
void LaunchUpdateChecker(const UpdateCheckerRequest& request, wxEvtHandler* receiver);
bool IsUpdateCheckerRunning();
// Forgets the checker after its end event.
void ClearUpdateChecker();
// Ends a running checker with SIGTERM; its end reaches no window. A checker that has already
// ended is not signalled, since its process id may belong to another process by now.
void KillUpdateChecker();

// Only https addresses are opened: the update address comes from outside.
bool IsBrowsableAddress(const wxString& address);
// Opens a browsable address in a new browser window; false when refused or not started.
bool OpenInBrowser(const wxString& address);
// The help page for the interface's language variant.
wxString HelpAddress(const wxString& languageVariant);

// The main window's part: once per run, starts the checker when the configured interval makes a
// check due.
void ScheduleUpdateCheck(wxEvtHandler* receiver);
// After the checker's end: forgets it, resets the update key's answer and records today as the
// day of the last check. Returns whether an update was found, with its address.
bool EndUpdateCheck(wxString& address);
