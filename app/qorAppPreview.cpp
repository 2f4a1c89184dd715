/*
 * While a preview is registered, every key press and release passes through `TrackKey`. When it
 * reports a change, the tracked flags go to that preview's tools.
 */
#include "app/qorAppPreview.h"

#include "preview/Preview.h"

wxIMPLEMENT_DYNAMIC_CLASS(qorAppPreview, qorApp);

wxBEGIN_EVENT_TABLE(qorAppPreview, qorApp) wxEND_EVENT_TABLE()

    bool qorAppPreview::OnInit()
{
    keys_ = {};
    keyTarget_ = nullptr;
    return qorApp::OnInit();
}

int qorAppPreview::FilterEvent(wxEvent& event)
{
    if (!keyTarget_)
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP)
        return Event_Skip;
    const auto& key = static_cast<const wxKeyEvent&>(event);
    if (TrackKey(keys_, {type == wxEVT_KEY_DOWN, key.GetKeyCode(), key.AltDown(), key.ShiftDown(),
                         key.ControlDown()}))
        keyTarget_->Tools().SetKeyState(keys_.flags);
    // Every event, tracked or not, still goes on to its usual handlers.
    return Event_Skip;
}
