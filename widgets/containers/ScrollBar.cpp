/*
 * Implements a skinned vertical scroll bar. Range, visible amount and position are turned into
 * thumb_ by ComputeScrollThumb each time one of them or the height changes. A press captures the
 * mouse and notes which part was hit. Dragging the thumb sends thumb-track events to the parent, a
 * track click jumps the thumb, and releasing a dragged thumb sends a thumb release. thumbState_
 * picks the skin bitmaps: 0 normal, 1 hover, 2 pressed.
 */
#include "widgets/containers/ScrollBar.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "widgets/containers/SkinPainting.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ScrollBar, wxControl)
    EVT_PAINT(ScrollBar::OnPaint)
    EVT_ERASE_BACKGROUND(ScrollBar::OnEraseBackground)
    EVT_MOUSE_EVENTS(ScrollBar::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(ScrollBar::OnMouseCaptureLost)
wxEND_EVENT_TABLE()
    // clang-format on

    ScrollBar::ScrollBar(const ScrollBarSkin& skin)
    : skin_(skin)
{
}

bool ScrollBar::Create(wxWindow* parent, wxWindowID id, int initialRange, int initialVisible,
                       const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxNO_BORDER, wxDefaultValidator, "control"))
        return false;
    // The width is fixed to the track bitmap. The minimum height is the larger of the margins plus
    // the smallest thumb and the two track end caps.
    const int width = skin_.trackMiddle[0].GetWidth();
    const ScrollBarMetrics metrics = Metrics();
    const int minHeight = std::max(metrics.topMargin + metrics.minThumb + metrics.bottomMargin,
                                   skin_.trackTop[0].GetHeight() + skin_.trackBottom[0].GetHeight());
    SetSizeHints(width, minHeight, width, -1);
    // The background is the colour of the pixel in the middle of the track's top row.
    SetBackgroundColour(PixelColour(skin_.trackMiddle[0], width / 2, 0));
    range_ = initialRange;
    visible_ = initialVisible;
    UpdateThumb();
    return true;
}

void ScrollBar::SetScrollbar(int newPosition, int newVisible, int newRange, bool refresh)
{
    // If nothing changes, the thumb is not recomputed and nothing is repainted.
    if (newPosition == position_ && newVisible == visible_ && newRange == range_)
        return;
    position_ = newPosition;
    visible_ = newVisible;
    range_ = newRange;
    UpdateThumb();
    if (refresh)
        Refresh(false);
}

void ScrollBar::SetThumbPosition(int newPosition, bool refresh)
{
    if (newPosition == position_)
        return;
    position_ = newPosition;
    UpdateThumb();
    if (refresh)
        Refresh(false);
}

void ScrollBar::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const int oldHeight = GetSize().y;
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    // Only the height affects the thumb, so only a height change recomputes and repaints.
    if (GetSize().y != oldHeight)
    {
        UpdateThumb();
        Refresh(false);
    }
}

ScrollBarMetrics ScrollBar::Metrics() const
{
    // The smallest thumb is the top, grip and bottom pieces with no stretch between them.
    return {skin_.topMargin, skin_.bottomMargin,
            skin_.thumbTop[0].GetHeight() + skin_.thumbGrip[0].GetHeight() +
                skin_.thumbBottom[0].GetHeight()};
}

void ScrollBar::UpdateThumb()
{
    thumb_ = ComputeScrollThumb(Metrics(), GetSize().y, range_, visible_, position_);
}

ScrollBar::Part ScrollBar::HitPart(const wxPoint& point) const
{
    const wxSize size = GetSize();
    if (!wxRect(size).Contains(point))
        return Outside;
    // The thumb and track are hit only inside the thumb's column. Anything else inside the
    // control, including the margins, counts as Bar.
    const bool inColumn =
        point.x >= skin_.thumbInset && point.x < skin_.thumbInset + skin_.thumbMiddle[0].GetWidth();
    // The thumb is tested first, so it wins where it lies over the track.
    if (inColumn && point.y >= thumb_.thumbPos && point.y < thumb_.thumbPos + thumb_.thumbLength)
        return Thumb;
    if (inColumn && point.y >= skin_.topMargin && point.y < size.y - skin_.bottomMargin)
        return Track;
    return Bar;
}

void ScrollBar::SetThumbState(int state)
{
    if (state == thumbState_)
        return;
    thumbState_ = state;
    Refresh(false);
}

void ScrollBar::UpdateHover(const wxPoint& point)
{
    // Hover state 1 is shown only while the pointer is over the thumb.
    SetThumbState(HitPart(point) == Thumb ? 1 : 0);
}

void ScrollBar::MoveThumb(int thumbPos, wxEventType type)
{
    // If clamping leaves the thumb where it is, no event is sent and nothing is repainted.
    const int clamped = ClampThumb(thumb_, thumbPos);
    if (clamped == thumb_.thumbPos)
        return;
    thumb_.thumbPos = clamped;
    // position_ follows the thumb, not the other way round, and the event sent carries the new
    // value.
    position_ = PositionFromThumb(thumb_, clamped);
    wxScrollWinEvent event(type, position_, wxVERTICAL);
    GetParent()->GetEventHandler()->ProcessEvent(event);
    Refresh(false);
}

void ScrollBar::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    // The !pressed_ test ignores another press while one is held, and a double click counts as a
    // press.
    if ((event.LeftDown() || event.LeftDClick()) && !pressed_)
    {
        CaptureMouse();
        pressed_ = true;
        pressPoint_ = point;
        pressPart_ = HitPart(point);
        if (pressPart_ == Thumb)
        {
            thumbPosAtPress_ = thumb_.thumbPos;
            thumbState_ = 2;
            Refresh(false);
        }
        else if (pressPart_ == Track)
            // A track click centres the thumb on the click point; there is no page step.
            MoveThumb(point.y - thumb_.thumbLength / 2, wxEVT_SCROLLWIN_THUMBRELEASE);
        // The press is still skipped on to later handlers after it is handled here.
        event.Skip();
    }
    else if (event.LeftUp() && pressed_)
    {
        if (HasCapture())
            ReleaseMouse();
        // A bar without travel has nothing to report.
        if (pressPart_ == Thumb && thumb_.travel > 0)
        {
            wxScrollWinEvent release(wxEVT_SCROLLWIN_THUMBRELEASE, position_, wxVERTICAL);
            GetParent()->GetEventHandler()->ProcessEvent(release);
        }
        pressed_ = false;
        // After the release, the hover state comes from the release point.
        UpdateHover(point);
    }
    else if (event.Moving() || event.Dragging())
    {
        if (!pressed_)
            UpdateHover(point);
        else if (pressPart_ == Thumb)
            MoveThumb(thumbPosAtPress_ + point.y - pressPoint_.y, wxEVT_SCROLLWIN_THUMBTRACK);
    }
    else if (event.Leaving() && !pressed_)
    {
        // While a press is held, leaving does not clear the pressed look, because the capture
        // keeps sending events.
        thumbState_ = 0;
        Refresh(false);
    }
    else
        event.Skip();
}

void ScrollBar::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // A lost capture ends the press without a thumb-release event.
    pressed_ = false;
    thumbState_ = 0;
    Refresh(false);
}

void ScrollBar::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void ScrollBar::Draw(wxDC& dc) const
{
    const int s = thumbState_;
    const int height = GetSize().y;
    dc.SetPen(*wxTRANSPARENT_PEN);

    dc.DrawBitmap(skin_.trackTop[s], 0, 0, false);
    int y = skin_.trackTop[s].GetHeight();
    // middle can be negative when the bar is shorter than its two caps. The bottom cap is then
    // drawn right under the top one.
    const int middle = height - y - skin_.trackBottom[s].GetHeight();
    StretchColumns(dc, skin_.trackMiddle[s], 0, y, middle);
    dc.DrawBitmap(skin_.trackBottom[s], 0, y + std::max(0, middle), false);

    const int x = skin_.thumbInset;
    dc.DrawBitmap(skin_.thumbTop[s], x, thumb_.thumbPos, true);
    y = thumb_.thumbPos + skin_.thumbTop[s].GetHeight();
    const int stretch = thumb_.thumbLength - skin_.thumbTop[s].GetHeight() - skin_.thumbGrip[s].GetHeight() -
                        skin_.thumbBottom[s].GetHeight();
    // The stretch is split around the grip, with the odd pixel below: a stretch of 7 gives 3 above
    // and 4 below. A negative stretch draws no middle at all.
    const int upper = std::max(0, stretch / 2);
    const int lower = std::max(0, (stretch + 1) / 2);
    StretchColumns(dc, skin_.thumbMiddle[s], x, y, upper);
    y += upper;
    dc.DrawBitmap(skin_.thumbGrip[s], x, y, false);
    y += skin_.thumbGrip[s].GetHeight();
    StretchColumns(dc, skin_.thumbMiddle[s], x, y, lower);
    // The thumb's caps are drawn masked over the track, while the grip is drawn opaque.
    dc.DrawBitmap(skin_.thumbBottom[s], x, y + lower, true);
}
