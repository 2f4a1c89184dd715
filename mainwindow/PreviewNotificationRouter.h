#pragma once

#include <wx/event.h>
#include <wx/string.h>

class ArmedTools;
class ControlEventRouter;
class ControlPointEdits;
class ControlPointOperations;
class Preview;
class PreviewChildEvent;
class PreviewChildObject;
class PreviewChildObjectList;
class RIRHostFilterControlPointArea;
class ViewCommands;
class wxTopLevelWindow;

// What the previews' notifications work through: the window's, which outlive them.
struct PreviewNotificationParts
{
    wxTopLevelWindow& frame;
    wxString filterEntry;
    Preview* preview = nullptr;
    RIRHostFilterControlPointArea* area = nullptr;
    ArmedTools& tools;
    ControlPointOperations& points;
    ControlPointEdits& edits;
};

// What the main preview, the navigator, the preview control panel and the current filter's list of
// on-image objects tell the main window.
class PreviewNotificationRouter
{
public:
    PreviewNotificationRouter(PreviewNotificationParts parts, ControlEventRouter& routing,
                              ViewCommands& view);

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
    PreviewNotificationParts parts_;
    ControlEventRouter& routing_;
    ViewCommands& view_;
};
