// The preview's painting: frame, tiles, objects, overlays and the working indicator.
#include "preview/Preview.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewSeparator.h"
#include "preview/PreviewTile.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include <cmath>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

namespace
{
// Depth in pixels of each frame gradient strip; the gap caps are offset by it and the title panel
// is inset by it.
constexpr int FrameMargin = 10;
// The frame pieces 0 to 3 are drawn only when the client area is wider and taller than the frame
// rectangle by at least this many pixels.
constexpr int FullRoom = 40;

// Floor division: a tile left of the visible rectangle lands on the right display pixel.
int FloorDiv(int a, int b)
{
    // Rounds toward minus infinity rather than toward zero; b must be positive. For example,
    // FloorDiv(-45, 2) gives -((45 + 1) / 2) = -23, while -45 / 2 would give -22.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

void Preview::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Only the invalidated rectangles are repainted, straight onto the window.
    Draw(dc, GetUpdateRegion());
}

void Preview::OnTilePiece(wxCommandEvent& event)
{
    // The tile may have been deleted since it posted the event.
    const wxObject* object = event.GetEventObject();
    // The sender is looked up among the grid's live tiles rather than cast, and a miss drops the
    // event.
    if (PreviewTile* tile = grid_.FindTile(object))
        tile->RenderNextPiece();
}

void Preview::Draw(wxDC& dc, const wxRegion& update)
{
    // drawAll goes to every object and to the separator. It is true while the mouse is captured or
    // while the pointer is inside the client area.
    const wxRect client(GetClientSize());
    // While captured the pointer is not asked for: that is a round trip to the display server.
    const bool drawAll = m_captured || client.Contains(ScreenToClient(wxGetMousePosition()));
    const wxRect frameRect = GetFrameRect();
    // One view info serves every update rectangle.
    const PreviewViewInfo view = GetViewInfo(0);
    for (wxRegionIterator it(update); it; ++it)
    {
        const wxRect r = it.GetRect();
        DrawFrame(dc, frameRect, r);
        // Without an image, only the frame and, while working, the centred indicator are painted.
        if (!m_hasImage)
        {
            if (m_working)
                DrawWorkingIndicator(dc, client.GetSize());
            continue;
        }
        // In split modes the gap and the second side are drawn before the first side.
        if (m_split)
        {
            DrawGap(dc, frameRect, r);
            if (r.Intersects(m_secondArea))
                DrawSide(dc, m_secondArea, false, view, drawAll);
        }
        if (r.Intersects(m_imageArea))
            DrawSide(dc, m_imageArea, true, view, drawAll);
    }
    // The drag handle is drawn once, after all rectangles, so it lies over both image areas.
    if (m_hasImage && m_separatorView)
        DrawSeparatorDecoration(dc, true);
}

// Composes one image area in an offscreen bitmap using side-local coordinates, then blits it at
// the area's corner. The layers go bottom to top: background, tiles, zoom label and ruler,
// objects, separator, band, mark, and the working indicator.
void Preview::DrawSide(wxDC& dc, const wxRect& area, bool first, const PreviewViewInfo& view, bool drawAll)
{
    // A zero-sized bitmap cannot be made, so empty areas are skipped.
    if (area.width <= 0 || area.height <= 0)
        return;
    wxBitmap bitmap(area.width, area.height);
    wxMemoryDC side(bitmap);
    side.SetPen(*wxTRANSPARENT_PEN);
    // A checkerboard shows through wherever the grid has a mask; otherwise the inherited
    // background fills the side.
    side.SetBrush(grid_.HasMask() && m_checkerBrush ? *m_checkerBrush : wxBrush(GetInheritedBackground()));
    side.DrawRectangle(0, 0, area.width, area.height);
    // The second side always shows the effect bitmaps.
    if (!first)
        DrawTiles(side, true);
    else if (m_separatorView)
        DrawSeparatedTiles(side);
    else
    {
        // While the hand tool drags the image, the original stands in for the effect.
        const bool original = m_viewMode == PreviewViewMode::Original || m_split ||
                              (m_leftDown && !m_hoverObject && m_activeTool == PreviewTool::Hand);
        // In any other view mode that is not split, the first side keeps only its background. For
        // example, in Effect mode a hand press on no object shows the original until release.
        if (original || m_viewMode == PreviewViewMode::Effect)
            DrawTiles(side, !original);
    }
    if (first)
    {
        DrawZoomLabel(side, area.width);
        DrawPrintRuler(side, area.width, area.height);
    }
    // Objects are drawn on both sides, each clipped to a rectangle at the origin of the side.
    DrawObjects(side, wxRect(area.GetSize()), view, drawAll);
    // The separator is drawn after the objects, so it stays above them.
    if (first && m_separatorView)
        if (PreviewSeparator* separator = GetSeparator())
            separator->Draw(side, wxRect(area.GetSize()), view, separator == m_currentObject,
                            separator == m_hoverObject, drawAll);
    // The band appears only on the side where the press began. On the first side a solid black
    // rectangle lies under the white dots, so the band shows on any colour.
    if (m_rubberBand && m_pressOnFirstSide == first)
    {
        side.SetBrush(*wxTRANSPARENT_BRUSH);
        if (first)
        {
            side.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
            side.DrawRectangle(m_rubberRect);
        }
        side.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
        side.DrawRectangle(m_rubberRect);
    }
    // The crosshair is drawn only at exactly 1:1 with the CustomOrArrow tool, and (-1, -1) means
    // no mark. At 1:1 an image pixel is a display pixel, so subtracting the visible corner gives
    // the side position.
    if (first && m_tool == PreviewTool::CustomOrArrow && m_zoomNum == 1 && m_zoomDen == 1 &&
        m_markPoint != wxPoint(-1, -1))
    {
        const wxPoint p = m_markPoint - m_visibleRect.GetTopLeft();
        side.SetPen(*wxWHITE_PEN);
        // White arms sit one pixel either side of the black ones. Each arm runs from 1 to 5 pixels
        // out, so the centre pixel stays clear. For a mark at (100, 50) with the visible rectangle
        // at (80, 40), p is (20, 10) and the black left arm spans x 15 to 19.
        for (int s : {-1, 1})
        {
            side.DrawLine(p.x - 5, p.y + s, p.x - 1, p.y + s);
            side.DrawLine(p.x + 5, p.y + s, p.x + 1, p.y + s);
            side.DrawLine(p.x + s, p.y - 5, p.x + s, p.y - 1);
            side.DrawLine(p.x + s, p.y + 5, p.x + s, p.y + 1);
        }
        side.SetPen(*wxBLACK_PEN);
        side.DrawLine(p.x - 5, p.y, p.x - 1, p.y);
        side.DrawLine(p.x + 5, p.y, p.x + 1, p.y);
        side.DrawLine(p.x, p.y - 5, p.x, p.y - 1);
        side.DrawLine(p.x, p.y + 5, p.x, p.y + 1);
    }
    if (first && m_working)
        DrawWorkingIndicator(side, area.GetSize());
    // The bitmap is released from the memory DC before it is blitted.
    side.SelectObject(wxNullBitmap);
    dc.DrawBitmap(bitmap, area.GetTopLeft(), false);
}

void Preview::DrawObjects(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool drawAll)
{
    // A list whose Lock fails is skipped for this paint. Otherwise every list is unlocked after
    // its children are drawn.
    for (PreviewChildObjectList* list : m_objectLists)
    {
        if (!list->Lock())
            continue;
        for (PreviewChildObject* child : *list)
            if (child->IsInView(view) && child->IsVisible())
                child->Draw(dc, area, view, child == m_currentObject, child == m_hoverObject, drawAll);
        list->Unlock();
    }
}

// Places one tile bitmap. The tile's offset from the visible corner, in image pixels, is
// floor-divided by the zoom denominator, times the numerator, minus m_offset, and then scaled for
// print size. For example, an offset of -45 at zoom 1/2 gives -23 before m_offset.
void Preview::DrawTileBitmap(wxDC& dc, PreviewTile* tile, bool effect)
{
    const bool print = m_zoomMode == PreviewZoomMode::PrintSize;
    const wxBitmap* bitmap = effect ? (print ? tile->GetRightScaledBitmap() : tile->GetRightBitmap())
                                    : (print ? tile->GetLeftScaledBitmap() : tile->GetLeftBitmap());
    // A tile whose bitmap is missing or not yet rendered leaves the background visible.
    if (!bitmap || !bitmap->IsOk())
        return;
    const wxPoint d = tile->GetRect().GetTopLeft() - m_visibleRect.GetTopLeft();
    wxPoint q(FloorDiv(d.x, m_zoomDen) * m_zoomNum - m_offset.x,
              FloorDiv(d.y, m_zoomDen) * m_zoomNum - m_offset.y);
    if (print)
        q = wxPoint(int(q.x * m_printFactor), int(q.y * m_printFactor));
    dc.DrawBitmap(*bitmap, q, true);
}

void Preview::DrawTiles(wxDC& dc, bool effect)
{
    // Only tiles that meet the visible rectangle are positioned and drawn.
    for (const auto& tile : grid_.GetTiles())
        if (tile->GetRect().Intersects(m_visibleRect))
            DrawTileBitmap(dc, tile.get(), effect);
}

// Paints the effect in the separator's side-0 region and the original in its side-1 region, each
// clipped to that region.
void Preview::DrawSeparatedTiles(wxDC& dc)
{
    PreviewSeparator* separator = GetSeparator();
    if (!separator)
        return;
    for (int side = 0; side < 2; ++side)
    {
        // Setting a clipping region intersects it with the current one, so the previous region is
        // destroyed first.
        dc.DestroyClippingRegion();
        const wxRegion region = separator->GetRegion(side);
        if (region.IsEmpty())
            continue;
        dc.SetDeviceClippingRegion(region);
        for (const auto& tile : grid_.GetTiles())
            if (tile->GetRect().Intersects(m_visibleRect))
                DrawTileBitmap(dc, tile.get(), side == 0);
    }
    // Later layers (label, objects, band) must not inherit the last side's clip.
    dc.DestroyClippingRegion();
}

void Preview::DrawGap(wxDC& dc, const wxRect& frameRect, const wxRect& update)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // Side-by-side and stacked views get a plain strip SplitGap wide, either right of or below the
    // first area. Only SplitByShape gets a decorated bar.
    if (m_viewMode == PreviewViewMode::SideBySide || m_viewMode == PreviewViewMode::Stacked)
    {
        const wxRect gap =
            m_viewMode == PreviewViewMode::SideBySide
                ? wxRect(m_imageArea.GetRight() + 1, m_imageArea.y, SplitGap, m_imageArea.height)
                : wxRect(m_imageArea.x, m_imageArea.GetBottom() + 1, m_imageArea.width, SplitGap);
        if (gap.Intersects(update))
            dc.DrawRectangle(gap);
        return;
    }
    if (m_viewMode != PreviewViewMode::SplitByShape)
        return;
    const wxSize client = GetClientSize();
    // The bar is decorated only under the same room rule as the full frame, with a skin chosen and
    // a non-empty frame.
    const bool decorated = client.x - frameRect.width >= FullRoom &&
                           client.y - frameRect.height >= FullRoom && frameRect.width != 0 && m_skin >= 0;
    const bool vertical = m_autoSplit == PreviewViewMode::SideBySide;
    wxRect bar = vertical ? wxRect(m_imageArea.GetRight() + 1, m_imageArea.y, SplitGap, m_imageArea.height)
                          : wxRect(m_imageArea.x, m_imageArea.GetBottom() + 1, m_imageArea.width, SplitGap);
    if (!decorated)
    {
        dc.SetBrush(wxBrush(GetInheritedBackground()));
        dc.DrawRectangle(bar);
    }
    else if (vertical)
    {
        // Caps go at both ends only when the bar does not start at the top. The bar is then
        // shortened by FrameMargin at each end so the gradient runs between the caps.
        if (bar.y > 0)
        {
            dc.DrawBitmap(m_gapCaps[0], bar.x - FrameMargin, bar.y - FrameMargin, true);
            dc.DrawBitmap(m_gapCaps[1], bar.x - FrameMargin, bar.GetBottom() - FrameMargin + 1, true);
            bar.Deflate(0, FrameMargin);
        }
        if (bar.Intersects(update))
            for (int j = 0; j < bar.width && j < m_gapGradientV.GetWidth(); ++j)
            {
                dc.SetPen(wxPen(wxColour(m_gapGradientV.GetRed(j, 0), m_gapGradientV.GetGreen(j, 0),
                                         m_gapGradientV.GetBlue(j, 0))));
                dc.DrawLine(bar.x + j, bar.y, bar.x + j, bar.y + bar.height);
            }
    }
    else
    {
        if (bar.x > 0)
        {
            dc.DrawBitmap(m_gapCaps[2], bar.x - FrameMargin, bar.y - FrameMargin, true);
            dc.DrawBitmap(m_gapCaps[3], bar.GetRight() - FrameMargin + 1, bar.y - FrameMargin, true);
            bar.Deflate(FrameMargin, 0);
        }
        if (bar.Intersects(update))
            for (int j = 0; j < bar.height && j < m_gapGradientH.GetHeight(); ++j)
            {
                dc.SetPen(wxPen(wxColour(m_gapGradientH.GetRed(0, j), m_gapGradientH.GetGreen(0, j),
                                         m_gapGradientH.GetBlue(0, j))));
                dc.DrawLine(bar.x, bar.y + j, bar.x + bar.width, bar.y + j);
            }
    }
    // The swap button is drawn last, in its hot picture while hovered.
    const wxBitmap& swap = m_swapButtonHover ? m_swapButtonHot : m_swapButton;
    if (swap.IsOk())
        dc.DrawBitmap(swap, m_swapButtonRect.GetTopLeft(), false);
}

// Draws frame piece i: its bitmap at its position, then up to FrameMargin lines of its gradient. A
// strip narrower than 1 pixel is a vertical edge and takes columns from the gradient's top row;
// any other strip takes rows from its left column.
void Preview::DrawFramePiece(wxDC& dc, int i, bool mask)
{
    if (m_frameBitmaps[i].IsOk())
        dc.DrawBitmap(m_frameBitmaps[i], m_framePositions[i], mask);
    const wxImage& edge = m_frameGradients[i];
    const wxRect& strip = m_frameStrips[i];
    if (!edge.IsOk())
        return;
    if (strip.width < 1)
        for (int k = 0; k < FrameMargin && k < edge.GetWidth(); ++k)
        {
            dc.SetPen(wxPen(wxColour(edge.GetRed(k, 0), edge.GetGreen(k, 0), edge.GetBlue(k, 0))));
            dc.DrawLine(strip.x + k, strip.y, strip.x + k, strip.y + strip.height);
        }
    else
        for (int k = 0; k < FrameMargin && k < edge.GetHeight(); ++k)
        {
            dc.SetPen(wxPen(wxColour(edge.GetRed(0, k), edge.GetGreen(0, k), edge.GetBlue(0, k))));
            dc.DrawLine(strip.x, strip.y + k, strip.x + strip.width, strip.y + k);
        }
}

void Preview::DrawFrame(wxDC& dc, const wxRect& frameRect, const wxRect& update)
{
    const wxSize client = GetClientSize();
    const wxBrush background(GetInheritedBackground());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(background);
    // Unframed or unskinned previews only fill the update region outside the frame rectangle.
    if (!m_framed || m_skin < 0)
    {
        // Around the image only: the image areas are painted over anyway.
        wxRegion around(update);
        around.Subtract(frameRect);
        for (wxRegionIterator it(around); it; ++it)
            dc.DrawRectangle(it.GetRect());
        DrawSeparatorDecoration(dc, false);
        return;
    }
    const int roomX = client.x - frameRect.width, roomY = client.y - frameRect.height;
    const bool full = roomX >= FullRoom && roomY >= FullRoom && frameRect.height != 0;
    wxRegion clip(update);
    wxRect panel;
    // The title panel exists only in Fit mode, with room beside or below the frame. It is cut from
    // the clip, so the background and the pieces leave it for its own bitmap.
    if ((roomX > 0 || roomY > 0) && m_showTitle && m_zoomMode == PreviewZoomMode::Fit)
    {
        BuildTitlePanel(frameRect.width, client.y - frameRect.GetBottom() - 1);
        if (m_titlePanel.IsOk())
        {
            // Right-aligned to the frame rectangle and placed just below it.
            panel = wxRect(frameRect.GetRight() + 1 - m_titlePanelSize.x, frameRect.GetBottom() + 1,
                           m_titlePanelSize.x, m_titlePanelSize.y);
            clip.Subtract(panel);
        }
    }
    // The background first, then the pieces over it, all outside the image areas.
    wxRegion margins(clip);
    margins.Subtract(frameRect);
    for (wxRegionIterator it(margins); it; ++it)
        dc.DrawRectangle(it.GetRect());
    dc.SetDeviceClippingRegion(clip);
    // The masked corner pieces 0 to 3 need the full room. Pieces 4 to 7 follow whenever there is
    // any room.
    if (full)
        for (int i = 0; i < 4; ++i)
            DrawFramePiece(dc, i, true);
    if (roomX > 0 || roomY > 0)
    {
        // When either margin is thinner than two gradient depths, the clip also excludes the frame
        // rectangle so the edge strips cannot spill onto the image.
        if (roomX < 2 * FrameMargin || roomY < 2 * FrameMargin)
        {
            clip.Subtract(frameRect);
            dc.DestroyClippingRegion();
            dc.SetDeviceClippingRegion(clip);
        }
        for (int i = 4; i < 8; ++i)
            DrawFramePiece(dc, i, false);
    }
    dc.DestroyClippingRegion();
    // The panel is blitted after the clip is removed, since it was cut out of it.
    if (!panel.IsEmpty())
        dc.DrawBitmap(m_titlePanel, panel.GetTopLeft(), false);
    DrawSeparatorDecoration(dc, false);
}

// With dragHandle, draws only the handle picture over everything. Without it, draws the edge
// handle in SeparatorKept mode and the red separator line. (-1, -1) from the separator means no
// handle or no end point.
void Preview::DrawSeparatorDecoration(wxDC& dc, bool dragHandle)
{
    PreviewSeparator* separator = GetSeparator();
    if (!m_separatorView || !separator)
        return;
    wxPoint handle;
    separator->GetHandlePosition(&handle);
    if (dragHandle)
    {
        // Over everything, the image areas included.
        if (handle == wxPoint(-1, -1) || separator->GetHandleRect().width < 0)
            return;
        // A separator whose ends share an x is vertical and gets the vertical picture; any other
        // gets the slanted one.
        const bool vertical = separator->GetStart().x == separator->GetEnd().x;
        const bool hot = separator == m_hoverObject;
        const wxBitmap& picture = vertical ? (hot ? m_handleVerticalHot : m_handleVertical)
                                           : (hot ? m_handleSlantedHot : m_handleSlanted);
        dc.DrawBitmap(picture, handle, true);
        return;
    }
    if (handle != wxPoint(-1, -1) && m_viewMode == PreviewViewMode::SeparatorKept)
    {
        const bool hot = separator == m_hoverObject;
        if (handle.y == 0 && m_imageArea.y != 0)
            dc.DrawBitmap(hot ? m_edgeHandleTopHot : m_edgeHandleTop, handle.x, 0, true);
        else if (handle.y != m_imageArea.y &&
                 m_imageArea.GetRight() + 1 != handle.x + m_edgeHandleSide.GetWidth())
            dc.DrawBitmap(hot ? m_edgeHandleSideHot : m_edgeHandleSide, handle, true);
    }
    wxPoint a, b;
    separator->GetEndPoints(&a, &b);
    if (a != wxPoint(-1, -1) && b != wxPoint(-1, -1))
    {
        dc.SetPen(*wxRED_PEN);
        dc.DrawLine(a, b);
    }
}

// Rebuilds the cached title panel only when its size changes. The bitmap is w x h with w at least
// the title's width, while m_titlePanelSize, used for placement, is cut by FrameMargin. For
// example, with width 400, a 150 x 30 title and a height of 60, the bitmap is 400 x 30, the size
// is (390, 30) and the title sits at x 250.
void Preview::BuildTitlePanel(int width, int height)
{
    if (!m_titleBitmap.IsOk())
    {
        m_titlePanel = wxBitmap();
        return;
    }
    const int w = std::max(width, m_titleBitmap.GetWidth());
    const int h = std::min(m_titleBitmap.GetHeight(), height);
    const wxSize size(std::min(w, width - FrameMargin), std::min(h, height - FrameMargin));
    if (m_titlePanel.IsOk() && size == m_titlePanelSize)
        return;
    m_titlePanelSize = size;
    if (size.x <= 0 || size.y <= 0 || h <= 0)
    {
        m_titlePanel = wxBitmap();
        return;
    }
    m_titlePanel = wxBitmap(w, h);
    wxMemoryDC dc(m_titlePanel);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetInheritedBackground()));
    dc.DrawRectangle(0, 0, w, h);
    // The first rows of frame gradient 2 are copied across the panel's top, as far down as its
    // height allows.
    const wxImage& bottom = m_frameGradients[2];
    if (bottom.IsOk())
        for (int k = 0; k < FrameMargin && k < bottom.GetHeight() && k < h; ++k)
        {
            dc.SetPen(wxPen(wxColour(bottom.GetRed(0, k), bottom.GetGreen(0, k), bottom.GetBlue(0, k))));
            dc.DrawLine(std::max(0, w - width), k, w, k);
        }
    // The title is right-aligned in the panel.
    dc.DrawBitmap(m_titleBitmap, std::max(0, w - m_titleBitmap.GetWidth()), 0, true);
}

void Preview::DrawZoomLabel(wxDC& dc, int sideWidth)
{
    // The label shows only for fraction or print zooms, and never with the None or CustomOrArrow
    // tool.
    if ((m_zoomMode != PreviewZoomMode::Fraction && m_zoomMode != PreviewZoomMode::PrintSize) ||
        m_tool == PreviewTool::None || m_tool == PreviewTool::CustomOrArrow)
        return;
    // The percentage uses integer division, so 1/3 reads "33%". A zero denominator falls back to
    // the print label.
    const wxString text = m_zoomMode == PreviewZoomMode::PrintSize || m_zoomDen == 0
                              ? m_printLabel
                              : wxString::Format("%d%%", m_zoomNum * 100 / m_zoomDen);
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetTextExtent(text);
    const int cap = m_zoomLabelCap.IsOk() ? m_zoomLabelCap.GetWidth() : 0;
    // The cap sits left of the text, and the fill is stamped once per column from the right edge
    // leftward across extent.x + 4 columns.
    if (m_zoomLabelCap.IsOk())
        dc.DrawBitmap(m_zoomLabelCap, sideWidth - (cap + extent.x + 4), 0, true);
    if (m_zoomLabelFill.IsOk())
        for (int i = 0; i <= extent.x + 3; ++i)
            dc.DrawBitmap(m_zoomLabelFill, sideWidth - 1 - i, 0, true);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, sideWidth - extent.x - 4, (m_zoomLabelCap.GetHeight() - extent.y) / 2);
}

void Preview::DrawPrintRuler(wxDC& dc, int sideWidth, int sideHeight)
{
    // Needs a positive print resolution and the same tool rule as the zoom label.
    if (m_zoomMode != PreviewZoomMode::PrintSize || m_tool == PreviewTool::None ||
        m_tool == PreviewTool::CustomOrArrow || m_printResolution.x <= 0)
        return;
    // s is half the visible width in image pixels divided by the resolution, and is converted with
    // 2.54 when m_printUnit is 1 (labelled cm). For example, a width of 1200 at 300 gives s = 2.
    // The width is halved in integer arithmetic first.
    float s = float(m_visibleRect.width / 2) / float(m_printResolution.x);
    if (m_printUnit == 1)
        s *= 2.54f;
    // r is a step length from PrintRulerStep. A zero step draws nothing.
    const float r = PrintRulerStep(s);
    if (r == 0)
        return;
    const wxString label = wxString::Format("%.0f ", r) + (m_printUnit == 1 ? "cm" : "inch");
    const wxSize extent = dc.GetTextExtent(label);
    const int x0 = m_rulerLeft.GetWidth() + 10;
    const int length = sideWidth / 2 + 10 - m_rulerRight.GetWidth() - x0;
    // The bar takes the share r / s of the half-side length. For example, r = 1, s = 2 and a
    // length of 200 give 100 pixels. A bar narrower than its label is skipped.
    const int bar = int(length * r / s);
    if (bar < extent.x)
        return;
    const int y = sideHeight - 50;
    dc.DrawBitmap(m_rulerLeft, x0 - m_rulerLeft.GetWidth(), y, false);
    dc.DrawBitmap(m_rulerRight, x0 + bar, y, false);
    for (int x = x0; x < x0 + bar; ++x)
        dc.DrawBitmap(m_rulerFill, x, y, false);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(label, x0 + (bar - extent.x) / 2, y + (m_rulerFill.GetHeight() - extent.y) / 2);
}

// Shared by layout and drawing, so the plate is measured with the same text and font it is drawn
// with. A custom text uses a 14-pixel font, and the default localized label uses 18 pixels.
wxFont Preview::WorkingFont(wxString* text) const
{
    *text = m_workingText.empty() ? Localize("@CommonCtrl.Preview.WorkingIndicator.Label") : m_workingText;
    return wxFont(wxFontInfo(wxSize(0, m_workingText.empty() ? 18 : 14)).FaceName("Liberation Sans").Bold());
}

void Preview::LayoutWorkingIndicator()
{
    wxString text;
    const wxFont font = WorkingFont(&text);
    // A scratch memory DC exists only to measure the text before any window DC is at hand.
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    const PreviewArt& art = GetPreviewArt();
    // The plate is stretched to the text's width plus 30 pixels from the art's left, fill and
    // right pieces.
    MakeStretchedBitmap(m_workingBackground, dc.GetTextExtent(text).x + 30, art.workingLeft, art.workingFill,
                        art.workingRight);
}

// Does nothing until LayoutWorkingIndicator has built the plate.
void Preview::DrawWorkingIndicator(wxDC& dc, wxSize area)
{
    if (!m_workingBackground.IsOk())
        return;
    wxString text;
    dc.SetFont(WorkingFont(&text));
    const wxSize plate = m_workingBackground.GetSize();
    // The plate is centred in the given area, which is the whole client or a single side.
    const int a = (area.x - plate.x) / 2, b = (area.y - plate.y) / 2;
    dc.DrawBitmap(m_workingBackground, a, b, true);
    const wxSize extent = dc.GetTextExtent(text);
    dc.SetTextForeground(palette::WorkingText);
    // The text is lifted 2 pixels when a progress line will be drawn under it.
    dc.DrawText(text, a + (plate.x - extent.x) / 2,
                b + (plate.y - extent.y) / 2 - (m_workingProgress >= 0 ? 2 : 0));
    if (m_workingProgress >= 0)
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(palette::WorkingProgress));
        dc.DrawRectangle(a + 10, b + plate.y - 6, int((plate.x - 20) * m_workingProgress), 1);
    }
}
