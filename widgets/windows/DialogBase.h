#pragma once

#include <memory>

#include <wx/dialog.h>

#include "widgets/draw/IconItem.h"
#include "widgets/windows/TitleBarDrag.h"

class BaseButton;

// The skinned dialog: borderless and shaped, with its own title bar, border and title text, moved by
// dragging the title bar. Derived dialogs hand their sizer to SetContentSizer and may paint into the
// content rectangle through PaintContent. Escape and a stop of the program take the dialog's cancel
// path: a wxID_CANCEL button event, handled by the derived dialog or else ending it with wxID_CANCEL.
// Return and keypad Enter press the button with the keyboard focus, or else the default one.
// Whenever the dialog is active with the keyboard focus nowhere, its default button takes it.
class DialogBase : public wxDialog
{
public:
    // The one skin kind there is.
    static constexpr int SkinKind = 1;

    DialogBase();
    ~DialogBase() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& icon, const wxString& title, int skinKind,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);
    // The dialog owns the sizer, framed with room for the title bar and the borders.
    void SetContentSizer(wxSizer* content);
    wxRect GetContentRect() const;

    void Draw(wxDC& dc);
    // What a click on Cancel does, whether or not the dialog shows a Cancel button.
    void CancelDialog();
    // What a click on the default button does; nothing while it is disabled.
    void PressDefaultButton();

protected:
    virtual void PaintContent(wxDC& dc, const wxRect& content);
    // Disables a control of the dialog; when it holds the keyboard focus, the default button takes
    // the focus first, so that keys typed meanwhile still reach the dialog.
    void DisableControl(wxWindow& control);
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    // The enabled button of the dialog that holds the keyboard focus; null when there is none.
    BaseButton* FocusedButton() const;

private:
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseCaptureChanged(wxMouseCaptureChangedEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void KeepKeyboardFocus(wxIdleEvent& event);
    // The default button when it can take the focus; null otherwise.
    wxWindow* FocusableDefaultButton() const;

    std::unique_ptr<IconItem> title_;
    TitleBarDrag drag_;

    wxDECLARE_EVENT_TABLE();
};
