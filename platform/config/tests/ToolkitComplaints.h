#pragma once

// Test support: what the toolkit said while a configuration was read and written.

#include <string>

#include <wx/log.h>

namespace testing_support
{
// Every log message and assertion of the toolkit while it lives.
class ToolkitComplaints
{
public:
    ToolkitComplaints()
        : buffer_(new wxLogBuffer), previous_(wxLog::SetActiveTarget(buffer_)),
          previousHandler_(wxSetAssertHandler(NoteAssertion))
    {
        Assertions().clear();
    }
    ~ToolkitComplaints()
    {
        wxSetAssertHandler(previousHandler_);
        delete wxLog::SetActiveTarget(previous_);
    }
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    std::string Text() const { return buffer_->GetBuffer().utf8_string() + Assertions(); }

private:
    static std::string& Assertions()
    {
        static std::string assertions;
        return assertions;
    }
    static void NoteAssertion(const wxString&, int, const wxString&, const wxString& condition,
                              const wxString& message)
    {
        Assertions() += condition.utf8_string() + " " + message.utf8_string() + "\n";
    }

    wxLogBuffer* buffer_;
    wxLog* previous_;
    wxAssertHandler_t previousHandler_;
};
} // namespace testing_support
