#pragma once

#include "mainwindow/ImageNotices.h"
#include "mainwindow/Publisher.h"

class ImageDisplay;
class ImageStepping;
class Preview;
class WindowFinish;
class wxCommandEvent;

// The worker's notifications on the main window: each finished job is completed on the window's
// side (a second whole-image buffer queued, the points' colours and panels told, the worker
// resumed), image work that waited for the worker goes on, and while the window closes the finish
// takes its next step. The window's own notifications, with no buffer, only move the finish on.
class WorkerCompletion
{
public:
    WorkerCompletion(Preview& preview, ImageDisplay& display, ImageStepping& stepping, WindowFinish& finish);

    void OnFilterThreadNotify(wxCommandEvent& event);

    Publisher<WholeImageFiltered>& WholeImageDone() { return wholeImageDone_; }

private:
    void CompleteWorkerJob(const wxCommandEvent& event, bool closing);

    Preview& preview_;
    ImageDisplay& display_;
    ImageStepping& stepping_;
    WindowFinish& finish_;
    bool invalidateOnNextNotification_ = true;
    Publisher<WholeImageFiltered> wholeImageDone_;
};
