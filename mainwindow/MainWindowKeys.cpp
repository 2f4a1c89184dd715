#include "mainwindow/MainWindowKeys.h"

#include <wx/toplevel.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlRouting.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/WindowFinish.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/containers/ComboBox.h"
#include "widgets/windows/KeyboardFocus.h"

namespace
{
// The toolkit gives the hook the key of the window that has the keyboard focus.
wxWindow* KeyOwner(const wxKeyEvent& event)
{
    return dynamic_cast<wxWindow*>(event.GetEventObject());
}

// Hands the key to the focused control first; whether it took it.
bool ForwardToFocus(const wxKeyEvent& event, const wxWindow* window)
{
    wxWindow* focus = KeyOwner(event);
    if (focus == nullptr || focus == window)
        return false;
    wxKeyEvent copy(event);
    copy.SetEventType(wxEVT_CHAR);
    copy.SetEventObject(focus);
    copy.SetId(focus->GetId());
    return focus->GetEventHandler()->ProcessEvent(copy);
}

} // namespace

MainWindowKeys::MainWindowKeys(MainWindowKeysParts parts, ViewCommands& view, WindowFinish& finish)
    : parts_(std::move(parts)), view_(view), finish_(finish)
{
}

void MainWindowKeys::OnCharHook(wxKeyEvent& event)
{
    const wxWindow* window = &parts_.frame;
    Preview* preview = parts_.preview;
    const HookKey key = ClassifyHookKey(event.GetKeyCode(), event.GetModifiers());
    switch (key)
    {
    case HookKey::Escape:
        // An open list takes it: the list's own window has the focus then, not its combo box.
        if (CloseOpenComboList(parts_.frame))
            return;
        if (preview->Tools().IsCustomToolActive())
            parts_.controlPanel->RestoreTool();
        else
            finish_.Cancel();
        return;
    case HookKey::Enter:
        if (!ForwardToFocus(event, window))
            finish_.OnOK();
        return;
    case HookKey::Delete:
        if (ForwardToFocus(event, window))
            return;
        parts_.history.Commit();
        parts_.points.ConfirmDeleteControlPoints(parts_.filterEntry);
        parts_.history.Commit();
        return;
    case HookKey::ZoomIn:
    case HookKey::ZoomOut:
    {
        const wxRealPoint centre = preview->GetViewCentre();
        preview->ZoomStep(key == HookKey::ZoomIn ? 1 : -1, centre.x, centre.y);
        return;
    }
    case HookKey::Up:
    case HookKey::Down:
    case HookKey::Right:
    case HookKey::Left:
        if (!OnArrowKey(event))
            event.Skip();
        return;
    case HookKey::Tab:
        parts_.controlPanel->TogglePanelButton();
        view_.ToggleSidePanels();
        return;
    case HookKey::Other:
        event.Skip();
        return;
    }
}

void MainWindowKeys::KeepKeyboardFocus(wxIdleEvent& event)
{
    event.Skip();
    // A disabled preview, as during a Save, never takes the focus, yet the toolkit would go on naming
    // it: a box shown then would hold no focus of its own. The focus waits until the preview is back.
    Preview* preview = parts_.preview;
    if (preview->IsEnabled() && preview->IsShownOnScreen() && KeyboardFocusLost(parts_.frame))
        preview->SetFocus();
}

bool MainWindowKeys::OnArrowKey(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    wxWindow* focus = KeyOwner(event);
    if (focus == parts_.preview)
    {
        if (PreviewChildGenericControlPoint* point = parts_.points.GetActiveControlPoint())
            parts_.edits.OnArrowOnPoint(point, key, event.ShiftDown());
        return true;
    }
    RIRHostFilterControlPointArea* area = parts_.area;
    const bool vertical = key == WXK_UP || key == WXK_DOWN;
    if (!vertical || focus == nullptr || !area->HasSlider(focus))
        return false;
    if (key == WXK_UP)
        area->FocusPreviousSlider(focus);
    else
        area->FocusNextSlider(focus);
    return true;
}
