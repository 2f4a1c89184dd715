/*
 * Draws one fold-panel caption and turns a click into a fold: the caption text is rendered once
 * into a bitmap, a triangle shows the fold state, and a press captured until a release inside the
 * control toggles the area and sends a button event. The background is a flat face with highlight
 * and edge lines, or the given caption image over a shadow fill.
 */
#include "widgets/containers/FoldPanelButton.h"

#include <wx/dcbuffer.h>

#include "widgets/containers/SkinPainting.h"
#include "widgets/draw/IconItem.h"
#include "widgets/draw/SkinPalette.h"

namespace
{
constexpr int kArrowSize = 9;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(FoldPanelButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(FoldPanelButton, wxControl)
    EVT_PAINT(FoldPanelButton::OnPaint)
    EVT_ERASE_BACKGROUND(FoldPanelButton::OnEraseBackground)
    EVT_MOUSE_EVENTS(FoldPanelButton::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(FoldPanelButton::OnMouseCaptureLost)
wxEND_EVENT_TABLE()
    // clang-format on

    FoldPanelButton::FoldPanelButton() = default;

FoldPanelButton::FoldPanelButton(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 wxWindow* areaWindow, bool canFold, int, const wxImage* image)
    : label_(caption), area_(areaWindow), foldable_(canFold), captionImage_(image)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxDefaultValidator, "FPBtn");
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    textItem_ =
        std::make_unique<IconItem>(caption, palette::FoldCaptionText, GetFont(), false, 10.5, 4, 5, 6, false);
    // The text is kept as a bitmap, rebuilt only by SetLabel, and it sets the best width.
    captionBitmap_ = textItem_->GetBitmap();
    UpdateRects();
}

FoldPanelButton::~FoldPanelButton() = default;

void FoldPanelButton::SetExpanded(int value)
{
    if (value == expanded_)
        return;
    expanded_ = value;
    if (area_)
        area_->Show(value != 0);
    RefreshRect(arrowRect_, true);
}

void FoldPanelButton::SetLabel(const wxString& text)
{
    label_ = text;
    if (textItem_)
    {
        textItem_->SetText(text);
        captionBitmap_ = textItem_->GetBitmap();
    }
    Refresh();
}

wxSize FoldPanelButton::DoGetBestSize() const
{
    // Fixed caption height of 21; without a text bitmap a 10 by 10 placeholder.
    return captionBitmap_.IsOk() ? wxSize(captionBitmap_.GetWidth() + 4, 21) : wxSize(10, 10);
}

void FoldPanelButton::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetSize();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    // A -1 keeps that dimension, so only a real change recentres the arrow and repaints.
    if ((width >= 0 && width != before.x) || (height >= 0 && height != before.y))
    {
        UpdateRects();
        Refresh();
    }
}

void FoldPanelButton::UpdateRects()
{
    const int height = GetSize().y;
    // Example: height 21 gives top (21 - 9 + 1) / 2 = 6, rows 6 to 14; a caption that cannot fold
    // gets a one-pixel-wide box so the text starts just past x 4.
    arrowRect_ = wxRect(4, (height - kArrowSize + 1) / 2, foldable_ ? kArrowSize : 1, kArrowSize);
}

void FoldPanelButton::OnMouse(wxMouseEvent& event)
{
    if (event.LeftDown() && !pressed_)
    {
        CaptureMouse();
        pressed_ = true;
        event.Skip();
    }
    else if (event.LeftUp() && pressed_)
    {
        if (HasCapture())
            ReleaseMouse();
        pressed_ = false;
        // A release outside the control, or on a caption that cannot fold, only ends the press.
        if (wxRect(GetClientSize()).Contains(event.GetPosition()) && foldable_)
        {
            // Toggled before the event is sent, so listeners see the new state.
            Toggle();
            wxCommandEvent click(wxEVT_BUTTON, GetId());
            click.SetString(wxString());
            GetEventHandler()->ProcessEvent(click);
        }
    }
    else if (event.GetEventType() == wxEVT_MOUSEWHEEL)
        event.Skip();
}

void FoldPanelButton::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Without this a lost capture would leave pressed_ set and the next press ignored.
    pressed_ = false;
}

void FoldPanelButton::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void FoldPanelButton::Draw(wxDC& dc) const
{
    const wxSize size = GetSize();
    const int w = size.x;
    const int h = size.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (captionImage_ && captionImage_->IsOk())
    {
        FillRect(dc, palette::PanelShadow, 0, 0, w, h);
        StretchRows(dc, *captionImage_, 0, 0, w - 1);
    }
    else
    {
        FillRect(dc, palette::PanelHighlight, 0, 0, w - 1, 1);
        FillRect(dc, palette::PanelFace, 0, 1, w - 1, h - 1);
        FillRect(dc, palette::PanelRightEdge, w - 1, 0, 1, h);
    }

    const int l = arrowRect_.GetLeft();
    const int t = arrowRect_.GetTop();
    const int r = arrowRect_.GetRight();
    const int b = arrowRect_.GetBottom();
    if (foldable_)
    {
        // Example box (4, 6, 9, 9): l 4, t 6, r 12, b 14; folded points (8,6) (12,10) (8,14), open
        // points (4,10) (12,10) (8,14).
        const int aw = arrowRect_.width;
        const int ah = arrowRect_.height;
        // Right while folded, down while open.
        const wxPoint collapsed[] = {{r - ah / 2, t}, {r, t + ah / 2}, {r - ah / 2, b}};
        const wxPoint open[] = {{l, b - aw / 2}, {r, b - aw / 2}, {l + aw / 2, b}};
        dc.SetBrush(wxBrush(palette::FoldArrow));
        dc.DrawPolygon(3, expanded_ ? open : collapsed, 0, 0, wxODDEVEN_RULE);
    }
    if (captionBitmap_.IsOk())
    {
        const int ch = captionBitmap_.GetHeight();
        // The text starts half its height right of the arrow box and is centred vertically.
        dc.DrawBitmap(captionBitmap_, r + ch / 2, (h - ch) / 2, true);
    }
}
