#pragma once

#include <wx/event.h>

class PreviewBuffer;

// A computed block is announced by a command event posted to the owner (never processed on the
// spot): the manager's id, the block as client data, and the job's serial as the extra long, so
// that the manager can tell the completion of its current job from a stale one.
void PostJobCompletion(wxEvtHandler* handler, int id, PreviewBuffer* buffer, long serial);

inline PreviewBuffer* CompletedBuffer(const wxCommandEvent& event)
{
    return static_cast<PreviewBuffer*>(event.GetClientData());
}

inline long CompletedJobSerial(const wxCommandEvent& event)
{
    return event.GetExtraLong();
}
