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
    : skin(skin)
{
}

bool ScrollBar::Create(wxWindow* parent, wxWindowID id, int initialRange, int initialVisible,
                       const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxNO_BORDER, wxDefaultValidator, "control"))
        return false;
    const int width = skin.trackMiddle[0].GetWidth();
    const ScrollBarMetrics metrics = Metrics();
    const int minHeight = std::max(metrics.topMargin + metrics.minThumb + metrics.bottomMargin,
                                   skin.trackTop[0].GetHeight() + skin.trackBottom[0].GetHeight());
    SetSizeHints(width, minHeight, width, -1);
    SetBackgroundColour(PixelColour(skin.trackMiddle[0], width / 2, 0));
    range = initialRange;
    visible = initialVisible;
    UpdateThumb();
    return true;
}

void ScrollBar::SetScrollbar(int newPosition, int newVisible, int newRange, bool refresh)
{
    if (newPosition == position && newVisible == visible && newRange == range)
        return;
    position = newPosition;
    visible = newVisible;
    range = newRange;
    UpdateThumb();
    if (refresh)
        Refresh(false);
}

void ScrollBar::SetThumbPosition(int newPosition, bool refresh)
{
    if (newPosition == position)
        return;
    position = newPosition;
    UpdateThumb();
    if (refresh)
        Refresh(false);
}

void ScrollBar::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const int oldHeight = GetSize().y;
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    if (GetSize().y != oldHeight)
    {
        UpdateThumb();
        Refresh(false);
    }
}

ScrollBarMetrics ScrollBar::Metrics() const
{
    return {skin.topMargin, skin.bottomMargin,
            skin.thumbTop[0].GetHeight() + skin.thumbGrip[0].GetHeight() + skin.thumbBottom[0].GetHeight()};
}

void ScrollBar::UpdateThumb()
{
    thumb = ComputeScrollThumb(Metrics(), GetSize().y, range, visible, position);
}

ScrollBar::Part ScrollBar::HitPart(const wxPoint& point) const
{
    const wxSize size = GetSize();
    if (!wxRect(size).Contains(point))
        return Outside;
    const bool inColumn =
        point.x >= skin.thumbInset && point.x < skin.thumbInset + skin.thumbMiddle[0].GetWidth();
    if (inColumn && point.y >= thumb.thumbPos && point.y < thumb.thumbPos + thumb.thumbLength)
        return Thumb;
    if (inColumn && point.y >= skin.topMargin && point.y < size.y - skin.bottomMargin)
        return Track;
    return Bar;
}

void ScrollBar::SetThumbState(int state)
{
    if (state == thumbState)
        return;
    thumbState = state;
    Refresh(false);
}

void ScrollBar::UpdateHover(const wxPoint& point)
{
    SetThumbState(HitPart(point) == Thumb ? 1 : 0);
}

void ScrollBar::MoveThumb(int thumbPos, wxEventType type)
{
    const int clamped = ClampThumb(thumb, thumbPos);
    if (clamped == thumb.thumbPos)
        return;
    thumb.thumbPos = clamped;
    position = PositionFromThumb(thumb, clamped);
    wxScrollWinEvent event(type, position, wxVERTICAL);
    GetParent()->GetEventHandler()->ProcessEvent(event);
    Refresh(false);
}

void ScrollBar::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if ((event.LeftDown() || event.LeftDClick()) && !pressed)
    {
        CaptureMouse();
        pressed = true;
        pressPoint = point;
        pressPart = HitPart(point);
        if (pressPart == Thumb)
        {
            thumbPosAtPress = thumb.thumbPos;
            thumbState = 2;
            Refresh(false);
        }
        else if (pressPart == Track)
            // A track click centres the thumb on the click point; there is no page step.
            MoveThumb(point.y - thumb.thumbLength / 2, wxEVT_SCROLLWIN_THUMBRELEASE);
        event.Skip();
    }
    else if (event.LeftUp() && pressed)
    {
        if (HasCapture())
            ReleaseMouse();
        // A bar without travel has nothing to report.
        if (pressPart == Thumb && thumb.travel > 0)
        {
            wxScrollWinEvent release(wxEVT_SCROLLWIN_THUMBRELEASE, position, wxVERTICAL);
            GetParent()->GetEventHandler()->ProcessEvent(release);
        }
        pressed = false;
        UpdateHover(point);
    }
    else if (event.Moving() || event.Dragging())
    {
        if (!pressed)
            UpdateHover(point);
        else if (pressPart == Thumb)
            MoveThumb(thumbPosAtPress + point.y - pressPoint.y, wxEVT_SCROLLWIN_THUMBTRACK);
    }
    else if (event.Leaving() && !pressed)
    {
        thumbState = 0;
        Refresh(false);
    }
    else
        event.Skip();
}

void ScrollBar::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    pressed = false;
    thumbState = 0;
    Refresh(false);
}

void ScrollBar::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void ScrollBar::Draw(wxDC& dc) const
{
    const int s = thumbState;
    const int height = GetSize().y;
    dc.SetPen(*wxTRANSPARENT_PEN);

    dc.DrawBitmap(skin.trackTop[s], 0, 0, false);
    int y = skin.trackTop[s].GetHeight();
    const int middle = height - y - skin.trackBottom[s].GetHeight();
    StretchColumns(dc, skin.trackMiddle[s], 0, y, middle);
    dc.DrawBitmap(skin.trackBottom[s], 0, y + std::max(0, middle), false);

    const int x = skin.thumbInset;
    dc.DrawBitmap(skin.thumbTop[s], x, thumb.thumbPos, true);
    y = thumb.thumbPos + skin.thumbTop[s].GetHeight();
    const int stretch = thumb.thumbLength - skin.thumbTop[s].GetHeight() - skin.thumbGrip[s].GetHeight() -
                        skin.thumbBottom[s].GetHeight();
    const int upper = std::max(0, stretch / 2);
    const int lower = std::max(0, (stretch + 1) / 2);
    StretchColumns(dc, skin.thumbMiddle[s], x, y, upper);
    y += upper;
    dc.DrawBitmap(skin.thumbGrip[s], x, y, false);
    y += skin.thumbGrip[s].GetHeight();
    StretchColumns(dc, skin.thumbMiddle[s], x, y, lower);
    dc.DrawBitmap(skin.thumbBottom[s], x, y + lower, true);
}
