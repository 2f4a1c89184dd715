#include "preview/PreviewChildNavigatorRect.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/window.h>

#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildNavigatorRect, PreviewChildObject);

wxRect NavigatorWindowRect(const wxRect& image, const PreviewViewInfo& view)
{
    const int num = std::max(view.m_zoomNum, 1), den = std::max(view.m_zoomDen, 1);
    const wxRect& visible = view.m_visibleRect;
    const wxPoint topLeft((image.x - visible.x) / den * num - view.m_offset.x,
                          (image.y - visible.y) / den * num - view.m_offset.y);
    const wxPoint bottomRight((image.GetRight() - visible.x) / den * num - view.m_offset.x + num - 1,
                              (image.GetBottom() - visible.y) / den * num - view.m_offset.y + num - 1);
    return wxRect(topLeft, bottomRight);
}

wxPoint ClampNavigatorRect(wxPoint topLeft, const wxSize& size, const wxRect& filter)
{
    topLeft.x = std::max(topLeft.x, filter.x);
    topLeft.y = std::max(topLeft.y, filter.y);
    if (topLeft.x + size.x > filter.x + filter.width - 1)
        topLeft.x = filter.x + filter.width - size.x;
    if (topLeft.y + size.y > filter.y + filter.height - 1)
        topLeft.y = filter.y + filter.height - size.y;
    return topLeft;
}

PreviewChildNavigatorRect::PreviewChildNavigatorRect(PreviewChildObjectList* owner, const wxRect& initial,
                                                     const wxFont& font, const wxRect& viewRect,
                                                     const wxRect& bounds, const wxColour& colour)
    : PreviewChildObject(owner, initial, font), m_imageRect(viewRect), m_bounds(bounds), m_colour(colour)
{
    AttachToOwner();
}

int PreviewChildNavigatorRect::PartAt(const wxPoint& point, const PreviewViewInfo& view) const
{
    return NavigatorWindowRect(m_imageRect, view).Inflate(1).Contains(point) ? 1 : 2;
}

void PreviewChildNavigatorRect::MoveTo(const wxPoint& topLeft, const PreviewViewInfo& view, bool modified)
{
    const wxRect before = m_imageRect;
    m_imageRect.SetPosition(ClampNavigatorRect(topLeft, m_imageRect.GetSize(), view.m_filterRect));
    NotifyUpdate(before.Union(m_imageRect), modified, false, 0);
}

void PreviewChildNavigatorRect::OnLeftDown(const wxPoint& point, const PreviewViewInfo& view,
                                           wxWindow* preview, bool)
{
    const int num = std::max(view.m_zoomNum, 1), den = std::max(view.m_zoomDen, 1);
    m_part = PartAt(point, view);
    wxRect area = m_imageRect;
    if (m_part == 2)
    {
        // A press beside the rectangle centres it there, and the same press drags it on.
        const wxPoint centred(point.x * den / num - m_imageRect.width / 2 + view.m_filterRect.x,
                              point.y * den / num - m_imageRect.height / 2 + view.m_filterRect.y);
        MoveTo(centred, view, false);
        area = area.Union(m_imageRect);
        m_part = 1;
    }
    SelectWithRect(area, true);
    m_pressPoint = point;
    m_rectAtPress = m_imageRect;
    UpdateCursor(preview, m_part);
}

void PreviewChildNavigatorRect::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    const int num = std::max(view.m_zoomNum, 1), den = std::max(view.m_zoomDen, 1);
    if (m_part != 1)
    {
        NotifyUpdate(m_imageRect, true, false, 0);
        return;
    }
    // Each step starts from the press, so the main preview's snapping between steps does not add up.
    const wxPoint delta((point.x - m_pressPoint.x) * den / num, (point.y - m_pressPoint.y) * den / num);
    MoveTo(m_rectAtPress.GetTopLeft() + delta, view, true);
}

void PreviewChildNavigatorRect::OnRightDown(const wxPoint& point, const PreviewViewInfo& view,
                                            wxWindow* preview, bool)
{
    m_part = PartAt(point, view);
    UpdateCursor(preview, m_part);
}

void PreviewChildNavigatorRect::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                                         bool isCurrent)
{
    OnRightDown(point, view, preview, isCurrent);
}

void PreviewChildNavigatorRect::OnEnter(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                                        bool isCurrent)
{
    OnRightDown(point, view, preview, isCurrent);
}

void PreviewChildNavigatorRect::OnHover(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                                        bool isCurrent)
{
    OnRightDown(point, view, preview, isCurrent);
}

void PreviewChildNavigatorRect::OnLeave(const wxPoint&, const PreviewViewInfo&, wxWindow* preview)
{
    m_part = 0;
    UpdateCursor(preview, 0);
}

void PreviewChildNavigatorRect::UpdateCursor(wxWindow* preview, int part)
{
    if (part == m_cursorPart)
        return;
    m_cursorPart = part;
    if (!preview || part == 0)
        return;
    preview->SetCursor(part == 1 ? wxCursor(wxCURSOR_SIZING) : *wxSTANDARD_CURSOR);
}

void PreviewChildNavigatorRect::SetBounds(const wxRect& bounds)
{
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    NotifyUpdate(m_imageRect, true, false, 0);
}

void PreviewChildNavigatorRect::SetViewRect(const wxRect& rect)
{
    if (rect == m_imageRect)
        return;
    const wxRect before = m_imageRect;
    m_imageRect = rect;
    NotifyUpdate(before.Union(m_imageRect), true, false, 0);
}

void PreviewChildNavigatorRect::Draw(wxDC& dc, const wxRect&, const PreviewViewInfo& view, bool, bool, bool)
{
    const wxRect veil = NavigatorWindowRect(m_bounds, view);
    if (veil.IsEmpty())
        return;
    // The rectangle in the veil picture's own pixels.
    wxRect inner = NavigatorWindowRect(m_imageRect, view);
    inner.Offset(-veil.x, -veil.y);
    wxBitmap picture = MakeRgbaBitmap(veil.width, veil.height);
    AccessRgbaPixels(picture,
                     [&](const RgbaPixels& pixels)
                     {
                         for (int i = 0; i < pixels.height; ++i)
                             for (int j = 0; j < pixels.width; ++j)
                             {
                                 uint8_t* pixel = pixels.At(j, i);
                                 const bool outside = j < inner.GetLeft() || j > inner.GetRight() ||
                                                      i < inner.GetTop() || i > inner.GetBottom();
                                 const bool edge =
                                     !outside && (j == inner.GetLeft() || j == inner.GetRight() ||
                                                  i == inner.GetTop() || i == inner.GetBottom());
                                 if (edge)
                                 {
                                     pixel[0] = m_colour.Red(), pixel[1] = m_colour.Green(),
                                     pixel[2] = m_colour.Blue(), pixel[3] = 255;
                                 }
                                 else
                                     pixel[3] = outside ? 64 : 0; // a dark veil outside, clear inside
                             }
                     });
    dc.DrawBitmap(picture, veil.GetTopLeft(), true);
}
