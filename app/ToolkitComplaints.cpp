#include "app/ToolkitComplaints.h"

#include <wx/debug.h>
#include <wx/log.h>

#include <iostream>

namespace
{
void TellAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                   const wxString& message)
{
    std::cerr << "lumora: toolkit assertion \"" << condition.utf8_string() << "\" failed in "
              << function.utf8_string() << " (" << file.utf8_string() << ":" << line << ")";
    if (!message.empty())
        std::cerr << ": " << message.utf8_string();
    std::cerr << "\n";
}
} // namespace

void KeepToolkitComplaintsOutOfBoxes()
{
    wxSetAssertHandler(TellAssertion);
    // Without a target of ours (at the end of its start, and at its clean-up, the toolkit deletes
    // it) it would make its own, which shows errors in a box.
    wxLog::DontCreateOnDemand();
    delete wxLog::SetActiveTarget(new wxLogStderr);
}
