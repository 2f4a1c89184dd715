#pragma once

#include <thread>

#include "host/HostCallbacks.h"

class wxEvtHandler;

// Reads the selected image on a thread of its own at the lowest priority, then posts the command
// with the event id to the handler. The owner keeps the object and destroys it, which waits for
// the thread: the thread never outlives the window it posts to, nor the image buffer it fills.
class ZizadedeLoadImageThread
{
public:
    ZizadedeLoadImageThread(const HostCallbacks* callbacks, int eventId, wxEvtHandler* handler);
    ~ZizadedeLoadImageThread();
    ZizadedeLoadImageThread(const ZizadedeLoadImageThread&) = delete;
    ZizadedeLoadImageThread& operator=(const ZizadedeLoadImageThread&) = delete;

private:
    void Entry();

    const HostCallbacks* callbacks_;
    int eventId_;
    wxEvtHandler* handler_;
    std::thread thread_;
};
