#include "widgets/windows/DialogBase.h"

#include <wx/dcclient.h>

#include "widgets/containers/ComboBox.h"
#include "widgets/controls/BaseButton.h"
#include "widgets/draw/SkinFont.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/windows/KeyboardFocus.h"
#include "widgets/windows/StopAnswer.h"
#include "widgets/windows/WindowSkin.h"

wxBEGIN_EVENT_TABLE(DialogBase, wxDialog) EVT_MOUSE_EVENTS(DialogBase::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(DialogBase::OnMouseCaptureLost)
        EVT_MOUSE_CAPTURE_CHANGED(DialogBase::OnMouseCaptureChanged)
            EVT_ERASE_BACKGROUND(DialogBase::OnEraseBackground) EVT_PAINT(DialogBase::OnPaint)
                EVT_CHAR_HOOK(DialogBase::OnCharHook) wxEND_EVENT_TABLE()

                    DialogBase::DialogBase()
    : drag_(this, DialogSkin().TitleHeight())
{
    Bind(EVT_STOP_ASKED, [this](wxCommandEvent&) { CancelDialog(); });
    Bind(wxEVT_IDLE, &DialogBase::KeepKeyboardFocus, this);
}

DialogBase::~DialogBase()
{
    if (HasCapture())
        ReleaseMouse();
}

bool DialogBase::Create(wxWindow* parent, wxWindowID id, const wxBitmap&, const wxString& title, int,
                        const wxPoint& position, const wxSize& size, long style)
{
    if (!wxDialog::Create(parent, id, title, position, size, style | wxBORDER_NONE | wxFRAME_SHAPED,
                          "dialog"))
        return false;
    SetFont(MakeSkinFont(GetFont(), 11));
    if (!title.empty())
        title_ = std::make_unique<IconItem>(title, palette::LightDialogTitle, GetFont(), false, 10.5, 4, 5, 6,
                                            false);
    SetShape(DialogSkin().Shape(GetSize()));
    return true;
}

void DialogBase::SetContentSizer(wxSizer* content)
{
    SetSizer(DialogSkin().Frame(content), true);
}

wxRect DialogBase::GetContentRect() const
{
    return DialogSkin().ContentRect(GetSize());
}

void DialogBase::PaintContent(wxDC&, const wxRect&) {}

void DialogBase::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetSize();
    wxDialog::DoSetSize(x, y, width, height, sizeFlags);
    DialogSkin().Reshape(*this, before);
}

void DialogBase::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    PaintContent(dc, DialogSkin().ContentRect(size));
    DialogSkin().Paint(dc, size);
    if (title_)
        dc.DrawBitmap(title_->GetBitmap(), 21, 8, true);
}

void DialogBase::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (DialogSkin().Reaches(GetSize(), GetUpdateRegion().GetBox()))
        Draw(dc);
    else
        PaintContent(dc, GetContentRect());
}

void DialogBase::OnMouse(wxMouseEvent& event)
{
    drag_.HandleMouse(event);
}

void DialogBase::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    drag_.Stop();
}

void DialogBase::OnMouseCaptureChanged(wxMouseCaptureChangedEvent&)
{
    drag_.Stop();
}

void DialogBase::CancelDialog()
{
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(this);
    ProcessWindowEvent(cancel);
}

// Without a control of the dialog's own holding the focus, no key reaches the hooks: the default
// button takes it.
void DialogBase::KeepKeyboardFocus(wxIdleEvent& event)
{
    event.Skip();
    wxWindow* button = FocusableDefaultButton();
    if (button != nullptr && KeyboardFocusLost(*this))
        button->SetFocus();
}

// GTK drops the focus of a control made insensitive, and until the dialog is next idle the keys
// would go nowhere: a key typed right after a click that disables the clicked button would be lost.
void DialogBase::DisableControl(wxWindow& control)
{
    wxWindow* button = FocusableDefaultButton();
    if (button != nullptr && button != &control && wxWindow::FindFocus() == &control)
        button->SetFocus();
    control.Disable();
}

wxWindow* DialogBase::FocusableDefaultButton() const
{
    wxWindow* button = GetDefaultItem();
    return button != nullptr && button->IsEnabled() && button->IsShownOnScreen() ? button : nullptr;
}

void DialogBase::PressDefaultButton()
{
    wxWindow* button = GetDefaultItem();
    if (button == nullptr || !button->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

BaseButton* DialogBase::FocusedButton() const
{
    auto* button = dynamic_cast<BaseButton*>(wxWindow::FindFocus());
    return button != nullptr && button->IsEnabled() && wxGetTopLevelParent(button) == this ? button : nullptr;
}

// The toolkit's own Escape and Enter look for a wxButton with the cancel or default id; our buttons
// are not its buttons. Enter presses the button with the focus, which a click on it gives; on any
// other control, where the window manager may have put the focus, the default button. An open list
// takes either key first, as it would without the hook.
void DialogBase::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        if (!CloseOpenComboList(*this))
            CancelDialog();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (HasOpenComboList(*this))
            event.Skip();
        else if (BaseButton* focused = FocusedButton())
            focused->Press();
        else
            PressDefaultButton();
        break;
    default:
        event.Skip();
    }
}
