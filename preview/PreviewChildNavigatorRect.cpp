/*
 * Draws and moves the navigator's rectangle of the main preview's visible area. The free functions
 * convert image rectangles to window rectangles and keep a moved rectangle inside the filter.
 * Presses, hovers and drags set part_ and the cursor, and MoveTo reports each move, with the area
 * to repaint, through the owner. Draw builds a per-pixel alpha picture the size of the bounds:
 * dark outside the rectangle, clear inside, with a coloured edge.
 */
#include "preview/PreviewChildNavigatorRect.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/window.h>

#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildNavigatorRect, PreviewChildObject);

wxRect NavigatorWindowRect(const wxRect& image, const PreviewViewInfo& view)
{
    // Zoom parts are held at 1 or more so a bad view cannot divide by zero.
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    const wxRect& visible = view.visibleRect_;
    const wxPoint topLeft((image.x - visible.x) / den * num - view.offset_.x,
                          (image.y - visible.y) / den * num - view.offset_.y);
    // Adding num - 1 extends to the last screen pixel of the last image pixel. For example, image
    // x 10, width 5, visible x 4 and zoom 2/1 give the window columns 12 to 21.
    const wxPoint bottomRight((image.GetRight() - visible.x) / den * num - view.offset_.x + num - 1,
                              (image.GetBottom() - visible.y) / den * num - view.offset_.y + num - 1);
    return wxRect(topLeft, bottomRight);
}

wxPoint ClampNavigatorRect(wxPoint topLeft, const wxSize& size, const wxRect& filter)
{
    // Pulls the corner onto the filter's left and top edges first.
    topLeft.x = std::max(topLeft.x, filter.x);
    topLeft.y = std::max(topLeft.y, filter.y);
    // A rectangle past the far edge is pushed back to end on it. For a filter at x 0, width 100,
    // and size 30, a left of 80 becomes 70.
    if (topLeft.x + size.x > filter.x + filter.width - 1)
        topLeft.x = filter.x + filter.width - size.x;
    if (topLeft.y + size.y > filter.y + filter.height - 1)
        topLeft.y = filter.y + filter.height - size.y;
    return topLeft;
}

PreviewChildNavigatorRect::PreviewChildNavigatorRect(PreviewChildObjectList* owner, const wxRect& initial,
                                                     const wxFont& font, const wxRect& viewRect,
                                                     const wxRect& bounds, const wxColour& colour)
    : PreviewChildObject(owner, initial, font), imageRect_(viewRect), bounds_(bounds), colour_(colour)
{
    AttachToOwner();
}

int PreviewChildNavigatorRect::PartAt(const wxPoint& point, const PreviewViewInfo& view) const
{
    return NavigatorWindowRect(imageRect_, view).Inflate(1).Contains(point) ? 1 : 2;
}

void PreviewChildNavigatorRect::MoveTo(const wxPoint& topLeft, const PreviewViewInfo& view, bool modified)
{
    const wxRect before = imageRect_;
    imageRect_.SetPosition(ClampNavigatorRect(topLeft, imageRect_.GetSize(), view.filterRect_));
    // The union repaints both the old place and the new one.
    NotifyUpdate(before.Union(imageRect_), modified, false, 0);
}

void PreviewChildNavigatorRect::OnLeftDown(const wxPoint& point, const PreviewViewInfo& view,
                                           wxWindow* preview, bool)
{
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    part_ = PartAt(point, view);
    wxRect area = imageRect_;
    // Part 2 is a press beside the rectangle.
    if (part_ == 2)
    {
        // A press beside the rectangle centres it there, and the same press drags it on.
        const wxPoint centred(point.x * den / num - imageRect_.width / 2 + view.filterRect_.x,
                              point.y * den / num - imageRect_.height / 2 + view.filterRect_.y);
        // Reported as not modified, since this is a jump and not a drag.
        MoveTo(centred, view, false);
        area = area.Union(imageRect_);
        // Becoming part 1 means the following drags move the rectangle.
        part_ = 1;
    }
    // Selects over the area covering both positions, so the listeners repaint it all.
    SelectWithRect(area, true);
    pressPoint_ = point;
    // Taken after the jump, so drag deltas are measured from the centred rectangle.
    rectAtPress_ = imageRect_;
    UpdateCursor(preview, part_);
}

void PreviewChildNavigatorRect::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    // Anything but a drag of the rectangle only reports the current area as modified.
    if (part_ != 1)
    {
        NotifyUpdate(imageRect_, true, false, 0);
        return;
    }
    // Each step starts from the press, so the main preview's snapping between steps does not add up.
    const wxPoint delta((point.x - pressPoint_.x) * den / num, (point.y - pressPoint_.y) * den / num);
    MoveTo(rectAtPress_.GetTopLeft() + delta, view, true);
}

void PreviewChildNavigatorRect::OnRightDown(const wxPoint& point, const PreviewViewInfo& view,
                                            wxWindow* preview, bool)
{
    part_ = PartAt(point, view);
    UpdateCursor(preview, part_);
}

void PreviewChildNavigatorRect::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                                         bool isCurrent)
{
    // Release, enter and hover only refresh the part under the pointer and the cursor.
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
    part_ = 0;
    UpdateCursor(preview, 0);
}

void PreviewChildNavigatorRect::UpdateCursor(wxWindow* preview, int part)
{
    // Skips repeat calls for the same part, so the cursor is not reset on every hover.
    if (part == cursorPart_)
        return;
    cursorPart_ = part;
    // Part 0, or no window, records the part but leaves the cursor as it is.
    if (!preview || part == 0)
        return;
    preview->SetCursor(part == 1 ? wxCursor(wxCURSOR_SIZING) : *wxSTANDARD_CURSOR);
}

void PreviewChildNavigatorRect::SetBounds(const wxRect& bounds)
{
    if (bounds == bounds_)
        return;
    bounds_ = bounds;
    // The report covers the rectangle's current area.
    NotifyUpdate(imageRect_, true, false, 0);
}

void PreviewChildNavigatorRect::SetViewRect(const wxRect& rect)
{
    if (rect == imageRect_)
        return;
    const wxRect before = imageRect_;
    imageRect_ = rect;
    NotifyUpdate(before.Union(imageRect_), true, false, 0);
}

void PreviewChildNavigatorRect::Draw(wxDC& dc, const wxRect&, const PreviewViewInfo& view, bool, bool, bool)
{
    const wxRect veil = NavigatorWindowRect(bounds_, view);
    // An empty veil means nothing to draw.
    if (veil.IsEmpty())
        return;
    // The rectangle in the veil picture's own pixels.
    wxRect inner = NavigatorWindowRect(imageRect_, view);
    // Moves the rectangle into the picture's own pixel coordinates.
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
                                 // Edge pixels lie on the border of the rectangle and get the
                                 // opaque colour.
                                 if (edge)
                                 {
                                     pixel[0] = colour_.Red(), pixel[1] = colour_.Green(),
                                     pixel[2] = colour_.Blue(), pixel[3] = 255;
                                 }
                                 else
                                     pixel[3] = outside ? 64 : 0; // a dark veil outside, clear inside
                             }
                     });
    // The alpha of each pixel decides how the picture blends over the preview.
    dc.DrawBitmap(picture, veil.GetTopLeft(), true);
}
