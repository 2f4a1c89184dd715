/*
 * Runs the host's advance-state callback on a named, lowered-priority thread started by the
 * constructor, then queues a wxEVT_COMMAND_ENTER command with the given id to the handler; the
 * destructor joins the thread and so blocks until it ends.
 */
#include "mainwindow/ZizadedeLoadImageThread.h"

#include <wx/event.h>

#include "qor/thread/ThreadUtils.h"

ZizadedeLoadImageThread::ZizadedeLoadImageThread(const HostCallbacks* callbacks, int eventId,
                                                 wxEvtHandler* handler)
    : callbacks_(callbacks), eventId_(eventId), handler_(handler),
      thread_(&ZizadedeLoadImageThread::Entry, this)
{
}

ZizadedeLoadImageThread::~ZizadedeLoadImageThread()
{
    thread_.join();
}

void ZizadedeLoadImageThread::Entry()
{
    qor::thread::setThreadName("image loading");
    // The preview's worker and the user interface come first.
    qor::thread::setCurrentThreadPriority(-2);
    // Without callbacks the event is still queued, so the handler hears back either way.
    if (callbacks_ != nullptr && callbacks_->callAdvanceState != nullptr)
        callbacks_->callAdvanceState();
    wxQueueEvent(handler_, new wxCommandEvent(wxEVT_COMMAND_ENTER, eventId_));
}
