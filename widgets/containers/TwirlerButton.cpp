/*
 * Draws the twirler's caption: the label on the left, a two-line groove, and a box on the right
 * picked from four pictures by value and hover. UpdateRects places the three parts from the
 * label's extent and the box size. It runs on construction and whenever the size really changes,
 * so Draw only reads the rectangles.
 */
#include "widgets/containers/TwirlerButton.h"

#include "widgets/art/twirler_box_collapsed_11x11.xpm"
#include "widgets/art/twirler_box_collapsed_hover_11x11.xpm"
#include "widgets/art/twirler_box_expanded_11x11.xpm"
#include "widgets/art/twirler_box_expanded_hover_11x11.xpm"
#include "widgets/containers/SkinPainting.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"

TwirlerButton::TwirlerButton(wxWindow* parent, wxWindowID id, const wxString& text, bool expanded)
    : BaseButton(parent, id, text, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "button"), label_(text)
{
    // Custom background style: Draw fills the background itself.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    const char* const* const pictures[] = {
        twirler_box_collapsed_11x11_xpm, twirler_box_collapsed_hover_11x11_xpm,
        twirler_box_expanded_11x11_xpm, twirler_box_expanded_hover_11x11_xpm};
    for (size_t i = 0; i < boxes_.size(); ++i)
        MakeAlphaBitmap(boxes_[i], pictures[i], 1.0);
    SetClickableWhenToggled(true);
    SetValue(expanded);
    UpdateRects();
}

wxSize TwirlerButton::DoGetBestSize() const
{
    const wxSize text = GetTextExtent(label_);
    // The label's extent plus its text height rounded down to even, plus 3: text 50×13 gives
    // 65×13.
    return wxSize(text.x + (text.y / 2) * 2 + 3, text.y);
}

void TwirlerButton::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetSize();
    BaseButton::DoSetSize(x, y, width, height, sizeFlags);
    // A negative width or height leaves that side as it was, so only real changes recompute the
    // rectangles.
    if ((width >= 0 && width != before.x) || (height >= 0 && height != before.y))
    {
        UpdateRects();
        Refresh();
    }
}

void TwirlerButton::UpdateRects()
{
    const wxSize size = GetSize();
    const wxSize text = GetTextExtent(label_);
    const wxSize box = boxes_[0].IsOk() ? boxes_[0].GetSize() : wxSize(0, 0);
    textRect_ = wxRect(0, (size.y - text.y) / 2, text.x, text.y);
    // The box sits against the right edge, one pixel down; the groove spans from the text's end to
    // the box.
    boxRect_ = wxRect(size.x - box.x, 1, box.x, box.y);
    lineRect_ = wxRect(text.x, 0, boxRect_.x - text.x, 0);
}

void TwirlerButton::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    FillRect(dc, GetEffectiveBackgroundColour(), 0, 0, size.x, size.y);
    const ButtonVisualState state = GetVisualState();
    const bool under = state == ButtonVisualState::Hover || state == ButtonVisualState::OnHover ||
                       state == ButtonVisualState::HighlightedHover ||
                       state == ButtonVisualState::HighlightedOnHover;
    // Picks the picture by index: expanded and hovered gives 2 + 1 = 3.
    dc.DrawBitmap(boxes_[(GetValue() ? 2 : 0) + (under ? 1 : 0)], boxRect_.x, boxRect_.y, true);
    // The groove: a light line under a dark one.
    FillRect(dc, palette::DarkGrooveLight, lineRect_.x + 1, size.y / 2, lineRect_.width, 1);
    FillRect(dc, palette::DarkGroove, lineRect_.x + 1, size.y / 2 - 1, lineRect_.width, 1);
    dc.SetFont(GetFont());
    dc.SetTextForeground(under ? palette::DarkPanelText : palette::DarkPanelTextIdle);
    dc.DrawText(label_, textRect_.x, textRect_.y);
}
