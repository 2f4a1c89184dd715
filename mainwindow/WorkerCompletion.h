#pragma once

#include "mainwindow/ImageWindowParts.h"

class ImageStepping;
class WindowFinish;
class wxCommandEvent;

// The worker's notifications on the main window: each finished job is completed on the window's
// side (a second whole-image buffer queued, the points' colours and panels refreshed, the worker
// resumed), image work that waited for the worker goes on, and while the window closes the finish
// takes its next step. The window's own notifications, with no buffer, only move the finish on.
class WorkerCompletion
{
public:
    WorkerCompletion(ImageWindowParts parts, ImageStepping& stepping, WindowFinish& finish);

    void OnFilterThreadNotify(wxCommandEvent& event);

private:
    void CompleteWorkerJob(const wxCommandEvent& event, bool closing);
    void HideWorkingIndicator();

    ImageWindowParts parts_;
    ImageStepping& stepping_;
    WindowFinish& finish_;
    bool invalidateOnNextNotification_ = true;
};
