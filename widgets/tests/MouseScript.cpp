/*
 * Replays a list of pointer steps on one control, turning each into the matching mouse event
 * through SendMouse, or into a capture loss or a change of enabled state. Mouse steps are dropped
 * while the control is disabled, so a script can check that a disabled control ignores presses. A
 * move is sent as a drag when the control holds the mouse capture.
 */
#include "widgets/tests/MouseScript.h"

#include "widgets/tests/support/GuiTest.h"

void Play(wxWindow* control, const std::vector<PointerStep>& steps)
{
    for (const PointerStep& step : steps)
    {
        // As on screen: a disabled window gets no mouse input.
        const bool mouse = step.action != Pointer::Disable && step.action != Pointer::Enable;
        if (mouse && !control->IsEnabled())
            continue;
        switch (step.action)
        {
        case Pointer::Down:
            SendMouse(control, wxEVT_LEFT_DOWN, step.position);
            break;
        case Pointer::Up:
            SendMouse(control, wxEVT_LEFT_UP, step.position);
            break;
        case Pointer::DoubleClick:
            SendMouse(control, wxEVT_LEFT_DCLICK, step.position);
            break;
        case Pointer::Move:
            SendMouse(control, wxEVT_MOTION, step.position, wxWindow::GetCapture() == control);
            break;
        case Pointer::Leave:
            SendMouse(control, wxEVT_LEAVE_WINDOW, step.position);
            break;
        case Pointer::RightDown:
            SendMouse(control, wxEVT_RIGHT_DOWN, step.position);
            break;
        case Pointer::RightUp:
            SendMouse(control, wxEVT_RIGHT_UP, step.position);
            break;
        case Pointer::MiddleDown:
            SendMouse(control, wxEVT_MIDDLE_DOWN, step.position);
            break;
        case Pointer::MiddleUp:
            SendMouse(control, wxEVT_MIDDLE_UP, step.position);
            break;
        case Pointer::LoseCapture:
        {
            // The toolkit has let the capture go by the time it reports the loss.
            if (control->HasCapture())
                control->ReleaseMouse();
            wxMouseCaptureLostEvent lost(control->GetId());
            lost.SetEventObject(control);
            control->GetEventHandler()->ProcessEvent(lost);
            break;
        }
        case Pointer::Disable:
            control->Disable();
            break;
        case Pointer::Enable:
            control->Enable();
            break;
        }
    }
}
