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
constexpr int HandleWidth = 17;
constexpr int HandleHeight = 20;
constexpr double HitDistance = 4;
constexpr int EndGrab = 10;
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
    : PreviewChildObject(owner, bounds, font), m_start(start), m_end(end),
      m_handleSize(handleWidth, handleHeight), m_area(area), m_clientSize(clientSize), m_freeMode(freeMode)
{
    if (m_start == m_end)
        ++m_end.y;
    ComputeRelative();
    ComputeCrossings();
    AttachToOwner();
}

int PreviewSeparator::Intersect(wxPoint p, wxPoint q, wxPoint a, wxPoint b, wxPoint* crossing)
{
    if (a == b)
        return 0;
    if (p.x == q.x)
    {
        if (a.x == b.x)
            return 0;
        const double y = (p.x - a.x) * (double(b.y - a.y) / (b.x - a.x)) + a.y;
        if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y))
            return 0;
        *crossing = wxPoint(p.x, int(y));
        return int64_t(q.y - p.y) * (b.x - a.x) < 1 ? -1 : 1;
    }
    if (p.y != q.y || a.y == b.y)
        return 0;
    const double x = a.x == b.x ? a.x : (p.y - a.y) / (double(b.y - a.y) / (b.x - a.x)) + a.x;
    if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x))
        return 0;
    *crossing = wxPoint(int(x), p.y);
    return int64_t(q.x - p.x) * (b.y - a.y) < 0 ? 1 : -1;
}

void PreviewSeparator::ComputeCrossings()
{
    wxPoint corners[4];
    Corners(m_area.width, m_area.height, corners);
    Cross(corners, m_start, m_end, m_crossings, m_crossingDir, &m_inEdge, &m_outEdge);

    const wxPoint origin = -m_area.GetTopLeft();
    Corners(m_clientSize.x, m_clientSize.y, corners);
    for (wxPoint& corner : corners)
        corner += origin;
    int32_t dirs[4];
    Cross(corners, m_start, m_end, m_windowCrossings, dirs, &m_windowInEdge, &m_windowOutEdge);

    if (m_handleSize != wxSize(-1, -1) && m_windowInEdge >= 0)
    {
        wxPoint at = m_windowCrossings[m_windowInEdge];
        if (m_windowInEdge != 0)
            at.x -= HandleWidth;
        m_handleRect = wxRect(at.x, at.y, HandleWidth, HandleHeight);
    }
}

void PreviewSeparator::ComputeRelative()
{
    // An empty area keeps the last relative place rather than dividing by zero.
    if (m_area.width <= 0 || m_area.height <= 0)
        return;
    m_relStart[0] = double(m_start.x) / m_area.width;
    m_relStart[1] = double(m_start.y) / m_area.height;
    m_relEnd[0] = double(m_end.x) / m_area.width;
    m_relEnd[1] = double(m_end.y) / m_area.height;
}

bool PreviewSeparator::AreaOnSide0() const
{
    const wxPoint a = m_start, b = m_end;
    const int w = m_area.width, h = m_area.height;
    if (a == b)
        return false;
    if (a.x == b.x)
        return (a.x < 1 && a.y < b.y) || (a.x >= w && b.y < a.y);
    if (a.y == b.y)
        return (a.y < 1 && b.x < a.x) || (a.y >= h && a.x < b.x);
    const int x0 = int(a.x - a.y / (double(b.y - a.y) / (b.x - a.x)));
    return (x0 - w / 2.0) * (b.y - a.y) < 0;
}

wxRegion PreviewSeparator::GetRegion(int side) const
{
    const int w = m_area.width, h = m_area.height;
    const int width = int(std::max<double>(w, w / m_scale));
    const int height = int(std::max<double>(h, h / m_scale));
    wxPoint corners[4];
    Corners(width, height, corners);

    int nonZero = 0, sum = 0;
    for (int dir : m_crossingDir)
    {
        nonZero += dir != 0;
        sum += dir;
    }
    if (nonZero == 0 || sum != 0)
    {
        const bool whole = AreaOnSide0() == (side == 0);
        return whole ? wxRegion(0, 0, width, height) : wxRegion();
    }

    wxPoint polygon[8];
    int count = 0;
    int wanted = side == 0 ? -1 : 1;
    bool walking = false;
    for (int step = 0; step < 8; ++step)
    {
        const int i = step % 4;
        if (walking)
            polygon[count++] = corners[i];
        if (m_crossingDir[i] == wanted)
        {
            polygon[count++] = m_crossings[i];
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
    *out = m_windowInEdge < 0 ? wxPoint(-1, -1) : m_area.GetTopLeft() + m_handleRect.GetTopLeft();
}

void PreviewSeparator::GetEndPoints(wxPoint* a, wxPoint* b) const
{
    auto end = [this](int edge)
    { return edge < 0 ? wxPoint(-1, -1) : m_windowCrossings[edge] + m_area.GetTopLeft(); };
    if (a)
        *a = end(m_windowInEdge);
    if (b)
        *b = end(m_windowOutEdge);
}

int PreviewSeparator::HitPart(wxPoint point) const
{
    if (m_handleRect.Contains(point))
        return PartHandle;
    if (LineDistance(point, m_start, m_end) >= HitDistance)
        return PartNone;
    if (!HasCrossings() || !m_freeMode)
        return PartLine;
    const wxPoint a = m_crossings[m_inEdge], b = m_crossings[m_outEdge];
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
    const wxPoint d = m_end - m_start;
    const bool crossed = HasCrossings();
    if (crossed)
        m_start = m_crossings[m_inEdge];
    else if (d == wxPoint(0, 0))
        m_start = wxPoint(0, 0);
    else
    {
        // A line dragged out of the area comes back through its nearest corner, its direction kept.
        const int w = m_area.width, h = m_area.height;
        const bool falling = int64_t(d.x) * d.y < 1;
        const wxPoint first = falling ? wxPoint(0, 0) : wxPoint(w, 0);
        const wxPoint second = falling ? wxPoint(w - 1, h - 1) : wxPoint(0, h);
        m_start = LineDistance(first, m_start, m_end) < LineDistance(second, m_start, m_end) ? first : second;
    }
    m_end = m_start + d;
    if (!crossed)
        ComputeCrossings();
}

void PreviewSeparator::SetArea(const wxRect& area, const wxSize& clientSize)
{
    if (area == m_area && clientSize == m_clientSize)
        return;
    if (area.GetSize() != m_area.GetSize())
    {
        m_start = wxPoint(int(area.width * m_relStart[0]), int(area.height * m_relStart[1]));
        m_end = wxPoint(int(area.width * m_relEnd[0]), int(area.height * m_relEnd[1]));
    }
    m_area = area;
    m_clientSize = clientSize;
    ComputeCrossings();
    Normalise();
    NotifyUpdate(m_area, true, false, 0);
}

void PreviewSeparator::SetLine(wxPoint start, wxPoint end)
{
    m_start = start;
    m_end = end;
    ComputeRelative();
    ComputeCrossings();
    Normalise();
    NotifyUpdate(m_area, true, false, 0);
}

void PreviewSeparator::SetScale(double scale)
{
    if (scale > 0)
        m_scale = scale;
}

wxPoint PreviewSeparator::GetPosition()
{
    const wxPoint a = HasCrossings() ? m_crossings[m_inEdge] : m_start;
    const wxPoint b = HasCrossings() ? m_crossings[m_outEdge] : m_end;
    return wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

void PreviewSeparator::Draw(wxDC& dc, const wxRect&, const PreviewViewInfo&, bool, bool, bool)
{
    if (!HasCrossings() || m_windowInEdge < 0 || m_windowOutEdge < 0)
        return;
    dc.SetPen(*wxRED_PEN);
    dc.DrawLine(m_windowCrossings[m_windowInEdge], m_windowCrossings[m_windowOutEdge]);
}

bool PreviewSeparator::HitTest(const wxPoint& point, const PreviewViewInfo&, bool)
{
    return HitPart(point) != PartNone;
}

void PreviewSeparator::Highlight(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    NotifyUpdate(m_handleRect, false, false, 0);
}

void PreviewSeparator::OnEnter(const wxPoint& point, const PreviewViewInfo&, wxWindow* preview, bool)
{
    m_part = HitPart(point);
    SetPartCursor(preview, m_part);
    if (m_part == PartHandle)
        Highlight(true);
}

void PreviewSeparator::OnLeave(const wxPoint&, const PreviewViewInfo&, wxWindow* preview)
{
    m_part = PartNone;
    SetPartCursor(preview, PartNone);
    if (m_handleSize != wxSize(-1, -1))
        Highlight(false);
}

void PreviewSeparator::OnHover(const wxPoint& point, const PreviewViewInfo&, wxWindow* preview, bool)
{
    const int part = HitPart(point);
    if (part == m_part)
        return;
    m_part = part;
    SetPartCursor(preview, part);
    // Moving from the handle onto the line keeps the highlight.
    if (part == PartHandle)
        Highlight(true);
}

void PreviewSeparator::OnLeftDown(const wxPoint& point, const PreviewViewInfo&, wxWindow* preview, bool)
{
    m_part = HitPart(point);
    m_pressPoint = point;
    if ((m_part == PartStart || m_part == PartEnd) && HasCrossings())
    {
        m_start = m_crossings[m_inEdge];
        m_end = m_crossings[m_outEdge];
    }
    else if (m_part == PartHandle && HasCrossings() && m_handleSize != wxSize(-1, -1))
    {
        // A quarter turn about the area's middle.
        const wxPoint start = m_start, end = m_end;
        if (start.x == end.x)
        {
            m_start = wxPoint(end.y, m_area.height / 2);
            m_end = wxPoint(start.y, m_area.height / 2);
        }
        else
        {
            m_start = wxPoint(m_area.width / 2, end.x);
            m_end = wxPoint(m_area.width / 2, start.x);
        }
        ComputeCrossings();
    }
    m_pressStart = m_start;
    m_pressEnd = m_end;
    SetPartCursor(preview, m_part);
}

void PreviewSeparator::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview, bool)
{
    m_part = HitPart(point);
    SetPartCursor(preview, m_part);
    Normalise();
    ComputeRelative();
    NotifyUpdate(view.m_visibleRect, true, false, 0);
}

void PreviewSeparator::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    // The line may leave the area while it is dragged; the release brings it back.
    const wxPoint d = point - m_pressPoint;
    if (m_part == PartLine || m_part == PartStart)
        m_start = m_pressStart + d;
    if (m_part == PartLine || m_part == PartEnd)
        m_end = m_pressEnd + d;
    ComputeCrossings();
    NotifyUpdate(view.m_visibleRect, true, false, 0);
}

void PreviewSeparator::SetPartCursor(wxWindow* preview, int part)
{
    if (part == m_cursorPart)
        return;
    m_cursorPart = part;
    if (!preview)
        return;
    switch (part)
    {
    case PartLine:
        if (m_freeMode)
            preview->SetCursor(wxCursor(wxCURSOR_SIZING));
        else if (m_start.x == m_end.x)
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
