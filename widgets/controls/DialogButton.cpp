/*
 * Draws dialog push buttons from fixed-height picture pieces loaded from art: left and right caps,
 * plus a one-pixel middle column whose rows are stretched between them. The label is rendered by
 * an IconItem into the button bitmap. That bitmap is rebuilt whenever the label or text colour
 * changes. On every look change the text colour follows the disabled state, unless a colour was
 * set explicitly. The OK button is highlighted, gets the default pieces, and clicks on Enter.
 */
#include "widgets/controls/DialogButton.h"

#include <wx/dcclient.h>

#include "widgets/art/dialogbutton_default_hover_left_6x28.xpm"
#include "widgets/art/dialogbutton_default_hover_middle_1x28.xpm"
#include "widgets/art/dialogbutton_default_hover_right_6x28.xpm"
#include "widgets/art/dialogbutton_default_normal_left_6x28.xpm"
#include "widgets/art/dialogbutton_default_normal_middle_1x28.xpm"
#include "widgets/art/dialogbutton_default_normal_right_6x28.xpm"
#include "widgets/art/dialogbutton_default_on_left_15x28.xpm"
#include "widgets/art/dialogbutton_default_on_middle_1x28.xpm"
#include "widgets/art/dialogbutton_default_on_right_8x28.xpm"
#include "widgets/art/dialogbutton_disabled_left_5x28.xpm"
#include "widgets/art/dialogbutton_disabled_middle_1x28.xpm"
#include "widgets/art/dialogbutton_disabled_right_5x28.xpm"
#include "widgets/art/dialogbutton_hover_left_5x28.xpm"
#include "widgets/art/dialogbutton_hover_middle_1x28.xpm"
#include "widgets/art/dialogbutton_hover_right_5x28.xpm"
#include "widgets/art/dialogbutton_normal_left_5x28.xpm"
#include "widgets/art/dialogbutton_normal_middle_1x28.xpm"
#include "widgets/art/dialogbutton_normal_right_5x28.xpm"
#include "widgets/art/dialogbutton_on_left_14x28.xpm"
#include "widgets/art/dialogbutton_on_middle_1x28.xpm"
#include "widgets/art/dialogbutton_on_right_7x28.xpm"
#include "widgets/draw/SkinPalette.h"

wxBEGIN_EVENT_TABLE(DialogButton, BaseButton) EVT_KEY_DOWN(DialogButton::OnKeyDown) wxEND_EVENT_TABLE()

    namespace
{

    constexpr int labelMargin = 34;

    struct Piece
    {
        wxBitmap left;
        wxImage middle;
        wxBitmap right;
    };

    // One picture per look; some looks share one.
    const Piece& SkinFor(ButtonVisualState state)
    {
        // Seven sets of pieces, loaded once on the first call.
        static const Piece pieces[] = {
            {wxBitmap(dialogbutton_normal_left_5x28_xpm), wxImage(dialogbutton_normal_middle_1x28_xpm),
             wxBitmap(dialogbutton_normal_right_5x28_xpm)},
            {wxBitmap(dialogbutton_hover_left_5x28_xpm), wxImage(dialogbutton_hover_middle_1x28_xpm),
             wxBitmap(dialogbutton_hover_right_5x28_xpm)},
            {wxBitmap(dialogbutton_on_left_14x28_xpm), wxImage(dialogbutton_on_middle_1x28_xpm),
             wxBitmap(dialogbutton_on_right_7x28_xpm)},
            {wxBitmap(dialogbutton_disabled_left_5x28_xpm), wxImage(dialogbutton_disabled_middle_1x28_xpm),
             wxBitmap(dialogbutton_disabled_right_5x28_xpm)},
            {wxBitmap(dialogbutton_default_normal_left_6x28_xpm),
             wxImage(dialogbutton_default_normal_middle_1x28_xpm),
             wxBitmap(dialogbutton_default_normal_right_6x28_xpm)},
            {wxBitmap(dialogbutton_default_hover_left_6x28_xpm),
             wxImage(dialogbutton_default_hover_middle_1x28_xpm),
             wxBitmap(dialogbutton_default_hover_right_6x28_xpm)},
            {wxBitmap(dialogbutton_default_on_left_15x28_xpm),
             wxImage(dialogbutton_default_on_middle_1x28_xpm),
             wxBitmap(dialogbutton_default_on_right_8x28_xpm)},
        };
        // By look: normal, hover, on, on and hover, disabled, then the highlighted five.
        constexpr int pictureOf[10] = {0, 1, 2, 2, 3, 4, 5, 6, 6, 4};
        // The on and on-hover looks share a picture. Highlighted disabled reuses the default
        // normal picture (index 4), and HighlightedOnHover (8) maps to the default on picture (6).
        return pieces[pictureOf[static_cast<int>(state)]];
    }

    bool IsDisabledLook(ButtonVisualState state)
    {
        return state == ButtonVisualState::Disabled || state == ButtonVisualState::HighlightedDisabled;
    }

} // namespace

DialogButton::DialogButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& tooltip,
                           const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : BaseButton(parent, id, label, position, size, style, name)
{
    // Calls the base class directly, because this class's override would set colourFixed_ and use
    // renderer_, which does not exist yet.
    wxControl::SetForegroundColour(palette::DialogButtonText);
    // Highlighting happens before the renderer is created, so IsHighlighted is already true when
    // it is passed in. Any look change this triggers finds renderer_ null and is ignored.
    if (id == wxID_OK)
        SetHighlighted(true);
    renderer_ = std::make_unique<IconItem>(label, GetForegroundColour(), GetFont(), IsHighlighted(), 10.5, 4,
                                           5, 6, false);
    SetButtonBitmap(renderer_->GetBitmap());
    if (!tooltip.empty())
        SetToolTip(tooltip);
}

DialogButton::~DialogButton() = default;

void DialogButton::SetLabel(const wxString& label)
{
    SetButtonLabel(label);
    // The renderer keeps its own copy of the text, so the bitmap is fetched again after each
    // change.
    renderer_->SetText(label);
    SetButtonBitmap(renderer_->GetBitmap());
    Refresh();
}

bool DialogButton::SetForegroundColour(const wxColour& colour)
{
    if (!wxControl::SetForegroundColour(colour))
        return false;
    renderer_->SetColour(colour);
    SetButtonBitmap(renderer_->GetBitmap());
    // From here on, look changes no longer overwrite the text colour.
    colourFixed_ = true;
    return true;
}

wxSize DialogButton::DoGetBestSize() const
{
    // The width is the label bitmap plus 34; at that width the centred label has 17 pixels on each
    // side. The height is that of the current look's middle column. Example: a 60-wide label gives
    // 94.
    const wxSize best(GetButtonBitmap().GetWidth() + labelMargin,
                      SkinFor(GetVisualState()).middle.GetHeight());
    CacheBestSize(best);
    return best;
}

void DialogButton::OnVisualStateChanged()
{
    // renderer_ is still null while the constructor runs.
    if (!renderer_ || colourFixed_)
        return;
    renderer_->SetColour(IsDisabledLook(GetVisualState()) ? palette::DialogButtonTextDisabled
                                                          : palette::DialogButtonText);
    SetButtonBitmap(renderer_->GetBitmap());
}

void DialogButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    const Piece& skin = SkinFor(GetVisualState());
    const int leftWidth = skin.left.GetWidth(), rightWidth = skin.right.GetWidth();
    dc.DrawBitmap(skin.left, 0, 0, false);
    // Pieces are drawn at y 0 with no mask and no vertical centring.
    dc.DrawBitmap(skin.right, size.x - rightWidth, 0, false);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < skin.middle.GetHeight(); ++i)
    {
        dc.SetBrush(wxBrush(
            wxColour(skin.middle.GetRed(0, i), skin.middle.GetGreen(0, i), skin.middle.GetBlue(0, i))));
        // The middle fills what the caps leave. The label below is still centred on the full
        // width, even when the caps differ in width.
        dc.DrawRectangle(leftWidth, i, size.x - leftWidth - rightWidth, 1);
    }
    const wxBitmap& label = GetButtonBitmap();
    dc.DrawBitmap(label, (size.x - label.GetWidth()) / 2, (size.y - label.GetHeight()) / 2, true);
}

void DialogButton::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Only the OK button reacts to Enter. Other keys, and Enter on any other button, are skipped
    // for normal handling.
    if (GetId() != wxID_OK || (key != WXK_RETURN && key != WXK_NUMPAD_ENTER))
    {
        event.Skip();
        return;
    }
    // Sent through this button's own handler with id wxID_OK. Unlike a mouse click, it carries no
    // event string.
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, wxID_OK);
    GetEventHandler()->ProcessEvent(click);
}
