/*
 * Implements the separator line of a separator view as two points in area-local pixels, with its
 * crossings of the image area's edges and of the window's edges. Setting the line or the area runs
 * ComputeCrossings and then Normalise, which brings the line back onto the area. ComputeRelative
 * keeps the line's place as fractions of the area, so a resize can rescale it. GetRegion turns the
 * area crossings into each side's polygon, Draw paints the part within the window, and the mouse
 * handlers move the whole line or one end, or turn it a quarter through the handle.
 */
#include "preview/PreviewSeparator.h"

#include "preview/art/cursor_split_horizontal_16.xpm"
#include "preview/art/cursor_split_vertical_16.xpm"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>
#include <wx/window.h>

wxIMPLEMENT_DYNAMIC_CLASS(PreviewSeparator, PreviewChildObject);

namespace
{
// The handle rectangle always has this fixed size; handleSize_ only decides whether there is a
// handle.
constexpr int HandleWidth = 17;
constexpr int HandleHeight = 20;
// Pixels from the infinite line within which the pointer counts as on it.
constexpr double HitDistance = 4;
// Pixels around a crossing within which a free-mode line is grabbed by that end.
constexpr int EndGrab = 10;
// A cut shorter than this in pixels is only moved as a whole.
constexpr int ShortLine = 20;

double Distance(wxPoint a, wxPoint b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

// Distance from p to the infinite line through a and b.
double LineDistance(wxPoint p, wxPoint a, wxPoint b)
{
    if (a == b)
        return 1000;
    const double cross = double(b.x - a.x) * (p.y - a.y) - double(b.y - a.y) * (p.x - a.x);
    return std::abs(cross) / Distance(a, b);
}

void Corners(int w, int h, wxPoint corners[4])
{
    // Clockwise from the top left, so edge i runs from corners[i] to corners[i + 1] and the
    // numbering matches edges 0 top to 3 left.
    corners[0] = wxPoint(0, 0);
    corners[1] = wxPoint(w, 0);
    corners[2] = wxPoint(w, h);
    corners[3] = wxPoint(0, h);
}

// Crossings of the line with the four edges of the rectangle with the given corners; the in and
// out edges are the last ones with -1 and +1.
void Cross(const wxPoint corners[4], wxPoint a, wxPoint b, wxPoint crossings[4], int32_t dirs[4], int32_t* in,
           int32_t* out)
{
    *in = *out = -1;
    // At a corner both adjacent edges can report a crossing; the higher-numbered edge then wins.
    for (int i = 0; i < 4; ++i)
    {
        dirs[i] = PreviewSeparator::Intersect(corners[i], corners[(i + 1) % 4], a, b, &crossings[i]);
        if (dirs[i] < 0)
            *in = i;
        else if (dirs[i] > 0)
            *out = i;
    }
}
} // namespace

PreviewSeparator::PreviewSeparator() = default;

PreviewSeparator::PreviewSeparator(PreviewChildObjectList* owner, const wxRect& bounds, const wxFont& font,
                                   const wxRect& area, const wxSize& clientSize, wxPoint start, wxPoint end,
                                   bool freeMode, int handleWidth, int handleHeight)
    : PreviewChildObject(owner, bounds, font), start_(start), end_(end),
      handleSize_(handleWidth, handleHeight), area_(area), clientSize_(clientSize), freeMode_(freeMode)
{
    // A one-step nudge gives the line a direction, so Intersect and LineDistance do not treat it
    // as empty.
    if (start_ == end_)
        ++end_.y;
    ComputeRelative();
    ComputeCrossings();
    AttachToOwner();
}

int PreviewSeparator::Intersect(wxPoint p, wxPoint q, wxPoint a, wxPoint b, wxPoint* crossing)
{
    if (a == b)
        return 0;
    // On a vertical edge a vertical line is parallel and never crosses. The line's y at the edge's
    // x is truncated into the crossing.
    if (p.x == q.x)
    {
        if (a.x == b.x)
            return 0;
        const double y = (p.x - a.x) * (double(b.y - a.y) / (b.x - a.x)) + a.y;
        if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y))
            return 0;
        *crossing = wxPoint(p.x, int(y));
        // On the right edge (0,0)-(w,h) runs downward, so a line heading right gives a positive
        // product, +1: it leaves there. On the left edge it gives -1.
        return int64_t(q.y - p.y) * (b.x - a.x) < 1 ? -1 : 1;
    }
    if (p.y != q.y || a.y == b.y)
        return 0;
    const double x = a.x == b.x ? a.x : (p.y - a.y) / (double(b.y - a.y) / (b.x - a.x)) + a.x;
    if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x))
        return 0;
    *crossing = wxPoint(int(x), p.y);
    // On the top edge, which runs rightward, a line heading down gives -1 (it enters). On the
    // bottom edge it gives +1.
    return int64_t(q.x - p.x) * (b.y - a.y) < 0 ? 1 : -1;
}

void PreviewSeparator::ComputeCrossings()
{
    wxPoint corners[4];
    Corners(area_.width, area_.height, corners);
    Cross(corners, start_, end_, crossings_, crossingDir_, &inEdge_, &outEdge_);

    // The client rectangle is moved into area-local coordinates, so windowCrossings_ share the
    // area's origin.
    const wxPoint origin = -area_.GetTopLeft();
    Corners(clientSize_.x, clientSize_.y, corners);
    for (wxPoint& corner : corners)
        corner += origin;
    int32_t dirs[4];
    Cross(corners, start_, end_, windowCrossings_, dirs, &windowInEdge_, &windowOutEdge_);

    if (handleSize_ != wxSize(-1, -1) && windowInEdge_ >= 0)
    {
        wxPoint at = windowCrossings_[windowInEdge_];
        // Unless it enters at the top, the handle sits left of its crossing. With no handle or no
        // entry the previous rectangle is kept.
        if (windowInEdge_ != 0)
            at.x -= HandleWidth;
        handleRect_ = wxRect(at.x, at.y, HandleWidth, HandleHeight);
    }
}

void PreviewSeparator::ComputeRelative()
{
    // An empty area keeps the last relative place rather than dividing by zero.
    if (area_.width <= 0 || area_.height <= 0)
        return;
    // For example, start (50, 0) in a 100 by 50 area becomes (0.5, 0), and a resize to 200 by 80
    // puts it back at (100, 0).
    relStart_[0] = double(start_.x) / area_.width;
    relStart_[1] = double(start_.y) / area_.height;
    relEnd_[0] = double(end_.x) / area_.width;
    relEnd_[1] = double(end_.y) / area_.height;
}

bool PreviewSeparator::AreaOnSide0() const
{
    const wxPoint a = start_, b = end_;
    const int w = area_.width, h = area_.height;
    if (a == b)
        return false;
    // An axis-parallel line counts by where it runs and which way it points: at or left of x 0
    // heading down, or at or past the right edge heading up.
    if (a.x == b.x)
        return (a.x < 1 && a.y < b.y) || (a.x >= w && b.y < a.y);
    if (a.y == b.y)
        return (a.y < 1 && b.x < a.x) || (a.y >= h && a.x < b.x);
    // For an oblique line, x0 is where it meets y 0 (truncated). The side is decided by whether x0
    // lies left or right of the middle, together with the line's vertical direction.
    const int x0 = int(a.x - a.y / (double(b.y - a.y) / (b.x - a.x)));
    return (x0 - w / 2.0) * (b.y - a.y) < 0;
}

wxRegion PreviewSeparator::GetRegion(int side) const
{
    const int w = area_.width, h = area_.height;
    // With a scale below 1 the region reaches further; for example a 100-wide area at scale 0.5
    // gives a region 200 wide.
    const int width = int(std::max<double>(w, w / scale_));
    const int height = int(std::max<double>(h, h / scale_));
    wxPoint corners[4];
    Corners(width, height, corners);

    int nonZero = 0, sum = 0;
    for (int dir : crossingDir_)
    {
        nonZero += dir != 0;
        sum += dir;
    }
    // With no crossing, or unbalanced crossings such as at a corner, the line does not cut
    // cleanly, so one side gets everything and the other nothing.
    if (nonZero == 0 || sum != 0)
    {
        const bool whole = AreaOnSide0() == (side == 0);
        return whole ? wxRegion(0, 0, width, height) : wxRegion();
    }

    wxPoint polygon[8];
    int count = 0;
    // Side 0 starts at the entry crossing and walks the corners clockwise to the exit crossing;
    // side 1 goes from exit to entry. The eight steps let the walk wrap past edge 3. For example,
    // with a line from (50, 0) down to (50, 50) in a 100 by 50 area, side 0 is (50,0) (100,0)
    // (100,50) (50,50), the right half.
    int wanted = side == 0 ? -1 : 1;
    bool walking = false;
    for (int step = 0; step < 8; ++step)
    {
        const int i = step % 4;
        if (walking)
            polygon[count++] = corners[i];
        if (crossingDir_[i] == wanted)
        {
            polygon[count++] = crossings_[i];
            if (walking)
                break;
            walking = true;
            wanted = -wanted;
        }
    }
    return wxRegion(size_t(count), polygon, wxODDEVEN_RULE);
}

void PreviewSeparator::GetHandlePosition(wxPoint* out) const
{
    *out = windowInEdge_ < 0 ? wxPoint(-1, -1) : area_.GetTopLeft() + handleRect_.GetTopLeft();
}

void PreviewSeparator::GetEndPoints(wxPoint* a, wxPoint* b) const
{
    auto end = [this](int edge)
    { return edge < 0 ? wxPoint(-1, -1) : windowCrossings_[edge] + area_.GetTopLeft(); };
    if (a)
        *a = end(windowInEdge_);
    if (b)
        *b = end(windowOutEdge_);
}

// The handle is tested first, so it wins over a line that runs under it.
int PreviewSeparator::HitPart(wxPoint point) const
{
    if (handleRect_.Contains(point))
        return PartHandle;
    if (LineDistance(point, start_, end_) >= HitDistance)
        return PartNone;
    if (!HasCrossings() || !freeMode_)
        return PartLine;
    // Ends are the area crossings, so a free line is grabbed by the ends visible at the area's
    // edges.
    const wxPoint a = crossings_[inEdge_], b = crossings_[outEdge_];
    if (Distance(a, b) < ShortLine)
        return PartLine;
    if (Distance(point, a) <= EndGrab)
        return PartStart;
    if (Distance(point, b) <= EndGrab)
        return PartEnd;
    return PartLine;
}

void PreviewSeparator::Normalise()
{
    const wxPoint d = end_ - start_;
    const bool crossed = HasCrossings();
    // Moving start to the entry crossing keeps it on the line, and end keeps its offset, so the
    // crossings just computed are kept.
    if (crossed)
        start_ = crossings_[inEdge_];
    else if (d == wxPoint(0, 0))
        start_ = wxPoint(0, 0);
    else
    {
        // A line dragged out of the area comes back through its nearest corner, its direction kept.
        const int w = area_.width, h = area_.height;
        // A product of 0 or less, axis-parallel lines included, picks the pair (0, 0) and (w - 1,
        // h - 1); a positive one picks (w, 0) and (0, h). Start goes to the one nearer the current
        // line, then the crossings are recomputed.
        const bool falling = int64_t(d.x) * d.y < 1;
        const wxPoint first = falling ? wxPoint(0, 0) : wxPoint(w, 0);
        const wxPoint second = falling ? wxPoint(w - 1, h - 1) : wxPoint(0, h);
        start_ = LineDistance(first, start_, end_) < LineDistance(second, start_, end_) ? first : second;
    }
    end_ = start_ + d;
    if (!crossed)
        ComputeCrossings();
}

void PreviewSeparator::SetArea(const wxRect& area, const wxSize& clientSize)
{
    if (area == area_ && clientSize == clientSize_)
        return;
    // Only a change of size rescales the line from its fractions; a moved area keeps the
    // area-local points.
    if (area.GetSize() != area_.GetSize())
    {
        start_ = wxPoint(int(area.width * relStart_[0]), int(area.height * relStart_[1]));
        end_ = wxPoint(int(area.width * relEnd_[0]), int(area.height * relEnd_[1]));
    }
    area_ = area;
    clientSize_ = clientSize;
    // Normalise needs current crossings, so they are computed first.
    ComputeCrossings();
    Normalise();
    NotifyUpdate(area_, true, false, 0);
}

void PreviewSeparator::SetLine(wxPoint start, wxPoint end)
{
    start_ = start;
    end_ = end;
    // The fractions are taken from the given line, before Normalise moves it.
    ComputeRelative();
    ComputeCrossings();
    Normalise();
    NotifyUpdate(area_, true, false, 0);
}

void PreviewSeparator::SetScale(double scale)
{
    // Non-positive scales are ignored, which keeps GetRegion's division defined.
    if (scale > 0)
        scale_ = scale;
}

wxPoint PreviewSeparator::GetPosition()
{
    // Middle of the cut inside the area, or of the two points when the line misses the area;
    // halves are truncated.
    const wxPoint a = HasCrossings() ? crossings_[inEdge_] : start_;
    const wxPoint b = HasCrossings() ? crossings_[outEdge_] : end_;
    return wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

void PreviewSeparator::Draw(wxDC& dc, const wxRect&, const PreviewViewInfo&, bool, bool, bool)
{
    // Drawn only when the line both cuts the area and enters and leaves the window.
    if (!HasCrossings() || windowInEdge_ < 0 || windowOutEdge_ < 0)
        return;
    dc.SetPen(*wxRED_PEN);
    dc.DrawLine(windowCrossings_[windowInEdge_], windowCrossings_[windowOutEdge_]);
}

bool PreviewSeparator::HitTest(const wxPoint& point, const PreviewViewInfo&, bool)
{
    return HitPart(point) != PartNone;
}

void PreviewSeparator::Highlight(bool on)
{
    if (highlighted_ == on)
        return;
    highlighted_ = on;
    // Only the handle's rectangle is repainted.
    NotifyUpdate(handleRect_, false, false, 0);
}

void PreviewSeparator::OnEnter(const wxPoint& point, const PreviewViewInfo&, wxWindow* preview, bool)
{
    part_ = HitPart(point);
    SetPartCursor(preview, part_);
    if (part_ == PartHandle)
        Highlight(true);
}

void PreviewSeparator::OnLeave(const wxPoint&, const PreviewViewInfo&, wxWindow* preview)
{
    part_ = PartNone;
    SetPartCursor(preview, PartNone);
    if (handleSize_ != wxSize(-1, -1))
        Highlight(false);
}

void PreviewSeparator::OnHover(const wxPoint& point, const PreviewViewInfo&, wxWindow* preview, bool)
{
    const int part = HitPart(point);
    if (part == part_)
        return;
    part_ = part;
    SetPartCursor(preview, part);
    // Moving from the handle onto the line keeps the highlight.
    if (part == PartHandle)
        Highlight(true);
}

void PreviewSeparator::OnLeftDown(const wxPoint& point, const PreviewViewInfo&, wxWindow* preview, bool)
{
    part_ = HitPart(point);
    pressPoint_ = point;
    // Grabbing an end first moves the points onto the crossings, so the drag moves the visible
    // ends.
    if ((part_ == PartStart || part_ == PartEnd) && HasCrossings())
    {
        start_ = crossings_[inEdge_];
        end_ = crossings_[outEdge_];
    }
    else if (part_ == PartHandle && HasCrossings() && handleSize_ != wxSize(-1, -1))
    {
        // A quarter turn about the area's middle.
        const wxPoint start = start_, end = end_;
        // Vertical lines become horizontal at half height, and any other line becomes vertical at
        // half width. For example, in a 100 by 50 area, (50,0)-(50,50) becomes (50,25)-(0,25), and
        // a second press turns it back.
        if (start.x == end.x)
        {
            start_ = wxPoint(end.y, area_.height / 2);
            end_ = wxPoint(start.y, area_.height / 2);
        }
        else
        {
            start_ = wxPoint(area_.width / 2, end.x);
            end_ = wxPoint(area_.width / 2, start.x);
        }
        ComputeCrossings();
    }
    // Drags offset from these, so they are taken after the snap or turn.
    pressStart_ = start_;
    pressEnd_ = end_;
    SetPartCursor(preview, part_);
}

void PreviewSeparator::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview, bool)
{
    part_ = HitPart(point);
    SetPartCursor(preview, part_);
    // Normalise first, so the saved fractions describe the line as it is shown.
    Normalise();
    ComputeRelative();
    NotifyUpdate(view.visibleRect_, true, false, 0);
}

void PreviewSeparator::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    // The line may leave the area while it is dragged; the release brings it back.
    const wxPoint d = point - pressPoint_;
    // Dragging the handle, or nothing, leaves the points as they are, but still recomputes and
    // repaints.
    if (part_ == PartLine || part_ == PartStart)
        start_ = pressStart_ + d;
    if (part_ == PartLine || part_ == PartEnd)
        end_ = pressEnd_ + d;
    ComputeCrossings();
    NotifyUpdate(view.visibleRect_, true, false, 0);
}

void PreviewSeparator::SetPartCursor(wxWindow* preview, int part)
{
    // The part is remembered even without a window, so the cursor is only set when the part
    // changes. PartNone leaves the cursor as it is.
    if (part == cursorPart_)
        return;
    cursorPart_ = part;
    if (!preview)
        return;
    switch (part)
    {
    case PartLine:
        if (freeMode_)
            preview->SetCursor(wxCursor(wxCURSOR_SIZING));
        else if (start_.x == end_.x)
            preview->SetCursor(MakeCursor(cursor_split_vertical_16_xpm, 7, 6));
        else
            preview->SetCursor(MakeCursor(cursor_split_horizontal_16_xpm, 6, 7));
        break;
    case PartStart:
    case PartEnd:
        preview->SetCursor(wxCursor(wxCURSOR_HAND));
        break;
    case PartHandle:
        preview->SetCursor(*wxSTANDARD_CURSOR);
        break;
    default:
        break;
    }
}
