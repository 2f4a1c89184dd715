#include "widgets/windows/MessageDialog.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "widgets/controls/BaseButton.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/LiteralLabel.h"
#include "widgets/controls/TextWrap.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include "widgets/art/message_icon_38x38.xpm"

wxBEGIN_EVENT_TABLE(MessageDialog, DialogBase) EVT_BUTTON(wxID_YESTOALL, MessageDialog::OnButton)
    EVT_BUTTON(wxID_YES, MessageDialog::OnButton) EVT_BUTTON(wxID_NO, MessageDialog::OnButton)
        EVT_CHAR_HOOK(MessageDialog::OnCharHook) wxEND_EVENT_TABLE()

            namespace
{

    // Pixels kept free around a box on its screen.
    constexpr int kScreenMargin = 20;

    // The part of the screen the window is on, or of the first, that windows may take.
    wxRect ScreenAreaOf(const wxWindow* window)
    {
        const int index = wxDisplay::GetFromWindow(window);
        return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    }

    DialogButtonSpecMap SpecsOf(int buttonSet)
    {
        namespace K = DialogButtonKind;
        DialogButtonSpecMap specs;
        const auto add = [&specs](int kind, int id, const char* key) {
            specs[kind] = DialogButtonSpec{kind, id, Localize(key), wxString(), true};
        };
        if (buttonSet <= MessageDialog::OkCancelNotAgain)
            add(K::OK, wxID_OK, "@CommonCtrl.DialogButtons.OK.Label");
        if (buttonSet == MessageDialog::OkCancel || buttonSet == MessageDialog::OkCancelNotAgain)
            add(K::Cancel, wxID_CANCEL, "@CommonCtrl.DialogButtons.Cancel.Label");
        if (buttonSet >= MessageDialog::YesNo)
        {
            add(K::Yes, wxID_YES, "@CommonCtrl.DialogButtons.Yes.Label");
            add(K::No, wxID_NO, "@CommonCtrl.DialogButtons.No.Label");
        }
        if (buttonSet % 2 == 1)
            add(K::CheckBox, wxID_ANY, "@CommonCtrl.DialogButtons.NotAgain.Label");
        return specs;
    }

} // namespace

MessageDialog::MessageDialog(wxWindow* parent, const wxString& title, const wxString& message, int buttonSet)
    : buttonSet_(std::clamp(buttonSet, int(Ok), int(YesNoNotAgain)))
{
    Create(parent, wxID_ANY, wxNullBitmap, title, SkinKind);
    SetBackgroundColour(palette::LightDialogFace);
    MakeAlphaBitmap(icon_, message_icon_38x38_xpm, 1.0);

    auto* text =
        new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    SetLiteralLabel(*text, message); // messages name files and addresses
    text->SetForegroundColour(palette::LightDialogText);
    auto* buttons = new DialogButtonPanel(this, SpecsOf(buttonSet_), DialogButtonPanel::Compact);

    const wxSize iconSize = icon_.GetSize();
    auto* textRow = new wxBoxSizer(wxHORIZONTAL);
    textRow->Add(iconSize.x + 17, iconSize.y);
    textRow->Add(text, 1);
    auto* textColumn = new wxBoxSizer(wxVERTICAL);
    textColumn->Add(1, 22, 0, wxEXPAND);
    textColumn->Add(textRow, 0, wxEXPAND);
    textColumn->Add(1, 30, 0, wxEXPAND);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(17, 1);
    body->Add(textColumn, 1, wxEXPAND);
    body->Add(17, 1);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(body, 1, wxEXPAND);
    content->Add(buttons, 0, wxEXPAND);
    SetContentSizer(content);

    // A long message wraps at the width of the first layout, and never wider or longer than the
    // screen: a name wider than a line, as a long file name or path, is broken where it must be, so
    // that all of the box and its buttons show. The dialog then grows to fit it.
    Layout();
    const wxSize around(GetSize().x - text->GetSize().x, GetBestSize().y - text->GetBestSize().y);
    const wxRect screen = ScreenAreaOf(parent != nullptr ? parent : this);
    WrapLimits limits;
    limits.widest = screen.width - 2 * kScreenMargin - around.x;
    limits.lineWidth = text->GetSize().x > 0 ? std::min(text->GetSize().x, limits.widest) : limits.widest;
    limits.maxLines =
        (screen.height - 2 * kScreenMargin - around.y) / std::max(text->GetTextExtent("Ag").y, 1);
    SetLiteralLabel(*text, WrapText(message, limits,
                                    [text](const wxString& line) { return text->GetTextExtent(line).x; }));
    Fit();
    Centre(wxBOTH);
}

void MessageDialog::PaintContent(wxDC& dc, const wxRect& content)
{
    const int x = content.x, y = content.y, w = content.width, h = content.height;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(palette::LightDialogFrame));
    dc.DrawRectangle(x, y, w, 1);
    dc.DrawRectangle(x, y, 1, h);
    dc.DrawRectangle(x + w - 1, y, 1, h);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(x + 1, y + 1, w - 2, h - 1);
    dc.DrawBitmap(icon_, x + 18, y + 20, true);
}

void MessageDialog::OnButton(wxCommandEvent& event)
{
    EndModal(event.GetId());
}

void MessageDialog::OnCharHook(wxKeyEvent& event)
{
    // Enter answers directly, not through the button row: a ticked box does not change the result.
    // Only Cancel or No, once a click has given it the focus, takes Enter as its own press. Space
    // presses the default button, as a click does. Escape is the base's.
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (BaseButton* focused = FocusedButton(); focused != nullptr && focused != GetDefaultItem())
            focused->Press();
        else
            EndModal(buttonSet_ >= YesNo ? wxID_YES : wxID_OK);
        break;
    case WXK_SPACE:
        PressDefaultButton();
        break;
    default:
        event.Skip();
    }
}
