/*
 * The event is allocated on the heap and queued; the handler's event loop takes ownership and
 * processes it later. With no handler nothing is posted.
 */
#include "preview/JobCompletion.h"

void PostJobCompletion(wxEvtHandler* handler, int id, PreviewBuffer* buffer, long serial)
{
    if (handler == nullptr)
        return;
    auto* event = new wxCommandEvent(wxEVT_COMMAND_ENTER, id);
    event->SetClientData(buffer);
    event->SetInt(0);
    event->SetExtraLong(serial);
    wxQueueEvent(handler, event);
}
