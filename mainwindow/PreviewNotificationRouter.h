#pragma once

#include <wx/event.h>

#include "mainwindow/MainWindowParts.h"

class ControlEventRouter;
class PreviewChildEvent;
class PreviewChildObject;
class PreviewChildObjectList;
class ViewCommands;

// What the main preview, the navigator, the preview control panel and the current filter's list of
// on-image objects tell the main window.
class PreviewNotificationRouter
{
public:
    PreviewNotificationRouter(MainWindowParts parts, ControlEventRouter& routing, ViewCommands& view);

    // Runs inside the list's notification, under the preview's mouse handling: only selection and
    // activation change here; everything that writes the store is posted and runs afterwards.
    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect);
    void OnControlPointEvent(wxCommandEvent& event);
    void OnPreviewNotify(wxCommandEvent& event);
    // Tools work the same on the loupe as on the main preview.
    void OnNavigatorNotify(wxCommandEvent& event);
    void OnControlPanelNotify(wxCommandEvent& event);

private:
    MainWindowParts parts_;
    ControlEventRouter& routing_;
    ViewCommands& view_;
};
