/*
 * Handles keys at window level before the controls get them. OnCharHook classifies each key and
 * offers Enter, Delete and combo-box Escape to the focused control first. When the control does
 * not take the key, the window acts itself: it cancels, confirms, deletes points, zooms about the
 * view centre, moves with the arrows or toggles the side panels. KeepKeyboardFocus runs at idle
 * and returns focus to the preview when it is lost.
 */
#include "mainwindow/RIRHostDialog.h"

#include "adjustments/AdjustmentIndex.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlRouting.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/containers/ComboBox.h"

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
    // The copy is retyped as a char event aimed at the focused control, so the control treats it
    // as ordinary typing while the hook event stays unchanged.
    wxKeyEvent copy(event);
    copy.SetEventType(wxEVT_CHAR);
    copy.SetEventObject(focus);
    copy.SetId(focus->GetId());
    return focus->GetEventHandler()->ProcessEvent(copy);
}

} // namespace

void RIRHostDialog::OnCharHook(wxKeyEvent& event)
{
    const HookKey key = ClassifyHookKey(event.GetKeyCode(), event.GetModifiers());
    switch (key)
    {
    case HookKey::Escape:
        // A focused combo box gets Escape first; only if it does not take it does Escape restore
        // the tool or cancel.
        if (dynamic_cast<ComboBox*>(KeyOwner(event)) != nullptr && ForwardToFocus(event, this))
            return;
        if (preview != nullptr && preview->Tools().IsCustomToolActive())
            controlPanel->RestoreTool();
        else
            Cancel();
        return;
    case HookKey::Enter:
        if (!ForwardToFocus(event, this))
            OnOK();
        return;
    case HookKey::Delete:
        if (ForwardToFocus(event, this))
            return;
        if (!HasFilter())
        {
            event.Skip();
            return;
        }
        // The commits on both sides make the deletion one undo step.
        history.Commit();
        points_->ConfirmDeleteControlPoints(filterEntry);
        history.Commit();
        return;
    case HookKey::ZoomIn:
    case HookKey::ZoomOut:
        if (preview != nullptr)
        {
            const wxRealPoint centre = preview->GetViewCentre();
            // ZoomIn steps by +1 and ZoomOut by -1, both about the current view centre, so the
            // middle of the view stays in place.
            preview->ZoomStep(key == HookKey::ZoomIn ? 1 : -1, centre.x, centre.y);
        }
        return;
    case HookKey::Up:
    case HookKey::Down:
    case HookKey::Right:
    case HookKey::Left:
        if (!OnArrowKey(event))
            event.Skip();
        return;
    case HookKey::Tab:
        if (controlPanel != nullptr)
            controlPanel->TogglePanelButton();
        ToggleSidePanels();
        return;
    case HookKey::Other:
        event.Skip();
        return;
    }
}

void RIRHostDialog::KeepKeyboardFocus(wxIdleEvent& event)
{
    event.Skip();
    if (preview == nullptr || !IsActive() || !preview->IsShownOnScreen())
        return;
    wxWindow* focus = FindFocus();
    // Focus counts as lost when nothing has it, or when the control of this window holding it is
    // disabled or hidden; focus in another top-level window is left alone.
    const bool lost = focus == nullptr || (wxGetTopLevelParent(focus) == this &&
                                           (!focus->IsEnabled() || !focus->IsShownOnScreen()));
    if (lost)
        preview->SetFocus();
}

bool RIRHostDialog::OnArrowKey(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    wxWindow* focus = KeyOwner(event);
    // With the preview focused, arrows go to the active point with Shift passed along, and they
    // are consumed even when no point is active.
    if (preview != nullptr && focus == preview)
    {
        if (PreviewChildGenericControlPoint* point = points_->GetActiveControlPoint())
            edits_->OnArrowOnPoint(point, key, event.ShiftDown());
        return true;
    }
    const bool vertical = key == WXK_UP || key == WXK_DOWN;
    // Left, right and keys outside the slider area return false, so OnCharHook skips the event.
    if (!vertical || controlPointArea == nullptr || focus == nullptr || !controlPointArea->HasSlider(focus))
        return false;
    if (key == WXK_UP)
        controlPointArea->FocusPreviousSlider(focus);
    else
        controlPointArea->FocusNextSlider(focus);
    return true;
}
