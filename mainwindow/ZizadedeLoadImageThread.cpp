#include "mainwindow/ZizadedeLoadImageThread.h"

#include <wx/event.h>

#include "qor/thread/ThreadUtils.h"

ZizadedeLoadImageThread::ZizadedeLoadImageThread(const HostCallbacks* callbacks, int eventId,
                                                 wxEvtHandler* handler)
    : callbacks(callbacks), eventId(eventId), handler(handler), thread(&ZizadedeLoadImageThread::Entry, this)
{
}

ZizadedeLoadImageThread::~ZizadedeLoadImageThread()
{
    thread.join();
}

void ZizadedeLoadImageThread::Entry()
{
    qor::thread::setThreadName("image loading");
    // The preview's worker and the user interface come first.
    qor::thread::setCurrentThreadPriority(-2);
    if (callbacks != nullptr && callbacks->callAdvanceState != nullptr)
        callbacks->callAdvanceState();
    wxQueueEvent(handler, new wxCommandEvent(wxEVT_COMMAND_ENTER, eventId));
}
