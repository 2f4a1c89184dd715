#pragma once

#include <optional>

#include <wx/arrstr.h>
#include <wx/string.h>

// The files that could not be admitted, reported in one message. A report asked for while an
// image loads waits and is shown once the load has ended, never by polling.
class LoadFailureReport
{
public:
    // Keeps the file name of the path.
    void AddImageName(const wxString& path);

    // The message to show now for the admission code; none while a load runs (the report is kept
    // for TakeAfterLoad) or when nothing waits to be reported.
    std::optional<wxString> Take(int code, bool loadInProgress);
    // The report kept while the load ran, once.
    std::optional<wxString> TakeAfterLoad();

    const wxArrayString& GetNames() const { return names_; }

private:
    wxArrayString names_;
    std::optional<int> deferredCode_;
};

// The text of the message for these names and the admission code; a very long name is shortened in
// its middle.
wxString LoadFailureMessage(const wxArrayString& names, int code);
