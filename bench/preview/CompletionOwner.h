#pragma once

#include <wx/event.h>

#include "preview/FilterThreadManager.h"
#include "preview/JobCompletion.h"

// The owner of a thread manager in the preview's benchmarks: gives every completion back to it,
// as the main window does.
class CompletionOwner : public wxEvtHandler
{
public:
    explicit CompletionOwner(int id) { Bind(wxEVT_COMMAND_ENTER, &CompletionOwner::OnCompleted, this, id); }
    FilterThreadManager* manager = nullptr;

private:
    void OnCompleted(wxCommandEvent& event)
    {
        if (PreviewBuffer* buffer = CompletedBuffer(event))
            manager->OnJobDone(buffer, true, CompletedJobSerial(event));
    }
};
