/*
 * Paints the preview window: the frame and title panel around the image, the gap between split
 * views, each image side with its tiles and overlays, and the working indicator. Draw walks the
 * update rectangles, and each side is rendered at most once per paint into an off-screen bitmap in
 * sideBitmaps_, then copied in bands for each rectangle. Layout state must be ready before
 * painting: LayoutFrame fills framePositions_ and frameStrips_, BuildTitlePanel caches the title
 * panel, and LayoutWorkingIndicator sizes the indicator plate. The separator's drag handle is
 * painted last, over the image areas.
 */
#include "preview/PreviewPainter.h"

#include "preview/Preview.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewFrame.h"
#include "preview/PreviewSeparator.h"
#include "preview/PreviewTile.h"
#include "widgets/draw/BandedDrawing.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include <cmath>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

namespace
{
// FrameMargin is the depth in pixels of the frame and gap gradient strips and the offset of their
// caps; FullRoom is the spare room, in each direction beyond the frame rectangle, needed for the
// full decoration.
constexpr int FrameMargin = 10;
constexpr int FullRoom = 40;

// Floor division: a tile left of the visible rectangle lands on the right display pixel.
int FloorDiv(int a, int b)
{
    // Assumes b > 0. For example, FloorDiv(-3, 2) gives -((3 + 1) / 2) = -2, where plain -3 / 2
    // would truncate to -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

// Converts the art into bitmaps once. LayoutWorkingIndicator runs here so the indicator plate has
// a size before it is first shown.
PreviewPainter::PreviewPainter(Preview& preview, const wxString& title, const wxString& secondTitle)
    : preview_(preview), viewport_(preview.Viewport()), title_(ShortenTitle(title)), secondTitle_(secondTitle)
{
    const PreviewArt& art = GetPreviewArt();
    MakeAlphaBitmap(zoomLabelCap_, art.zoomLabelCap, 1.0);
    wxBitmap fill;
    MakeAlphaBitmap(fill, art.zoomLabelFill, 1.0);
    // The fill is kept as a ColumnRun so DrawZoomLabel can stretch it to any text width.
    zoomLabelFill_ = ColumnRun(fill);
    handleVertical_ = wxBitmap(art.handleVertical);
    handleVerticalHot_ = wxBitmap(art.handleVerticalHot);
    handleSlanted_ = wxBitmap(art.handleSlanted);
    handleSlantedHot_ = wxBitmap(art.handleSlantedHot);
    rulerLeft_ = wxBitmap(art.rulerLeft);
    rulerRight_ = wxBitmap(art.rulerRight);
    rulerFill_ = wxBitmap(art.rulerFill);
    LayoutWorkingIndicator();
}

const PreviewPointer& PreviewPainter::Pointer() const
{
    return preview_.Tools().Pointer();
}

// A 16 by 16 stipple, white with 8 by 8 squares of TransparencyCheck at the top right and bottom
// left, which the brush tiles. RenderSide builds it lazily, only once the grid has a mask.
std::unique_ptr<wxBrush> PreviewPainter::MakeCheckerBrush()
{
    wxBitmap stipple(16, 16);
    {
        wxMemoryDC dc(stipple);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, 16, 16);
        dc.SetBrush(wxBrush(palette::TransparencyCheck));
        dc.DrawRectangle(8, 0, 8, 8);
        dc.DrawRectangle(0, 8, 8, 8);
    }
    return std::make_unique<wxBrush>(stipple);
}

// Walks from the preview up through its parents and takes the colour of the first window that
// inherits or explicitly sets its background; failing that, the preview's own colour.
wxColour PreviewPainter::GetInheritedBackground() const
{
    for (const wxWindow* window = &preview_; window; window = window->GetParent())
        if (window->InheritsBackgroundColour() || window->UseBgCol())
            return window->GetBackgroundColour();
    return preview_.GetBackgroundColour();
}

// DrawFramePiece indexes these arrays by piece number, so this must run again whenever the frame
// rectangle or client size changes.
void PreviewPainter::LayoutFrame(const wxRect& frameRect, wxSize client)
{
    const FramePieces pieces = LayoutFramePieces(frameRect, client);
    std::copy(std::begin(pieces.corners), std::end(pieces.corners), framePositions_);
    std::copy(std::begin(pieces.strips), std::end(pieces.strips), frameStrips_);
}

// Returns whether the mark moved, so the caller can skip a repaint; (-1, -1) means no mark, and
// RenderSide then draws no cross.
bool PreviewPainter::SetMarkPoint(wxPoint point)
{
    if (point == markPoint_)
        return false;
    markPoint_ = point;
    return true;
}

void PreviewPainter::ShowWorkingIndicator(bool show)
{
    if (show == working_)
        return;
    working_ = show;
    // Refresh(false) repaints without erasing the background first.
    preview_.Refresh(false);
}

void PreviewPainter::SetWorkingIndicator(double progress, const wxString& text)
{
    workingProgress_ = progress;
    workingText_ = text;
    // New text changes the plate width, so the plate is laid out again; SetWorkingProgress skips
    // this because only the bar length changes.
    LayoutWorkingIndicator();
    preview_.Refresh(false);
}

void PreviewPainter::SetWorkingProgress(double progress)
{
    workingProgress_ = progress;
    preview_.Refresh(false);
}

// For each update rectangle the frame is painted first, then the gap and the second side, then the
// first side. Without an image only the frame and, while working, the indicator centred in the
// client area are drawn.
void PreviewPainter::Draw(wxDC& dc, const wxRegion& update)
{
    const wxRect client(preview_.GetClientSize());
    // The pointer is not asked for: that round trip waits for the display server to finish drawing
    // what went before, in every paint of a drag.
    const bool drawAll = Pointer().captured || Pointer().inside;
    const wxRect frameRect = viewport_.GetFrameRect();
    const PreviewViewInfo view = viewport_.GetViewInfo(0);
    // Cleared so each side is rendered once in this paint and reused for the remaining rectangles.
    sideDrawn_[0] = sideDrawn_[1] = false;
    for (wxRegionIterator it(update); it; ++it)
    {
        const wxRect r = it.GetRect();
        DrawFrame(dc, frameRect, r);
        if (!viewport_.HasImage())
        {
            if (working_)
                DrawWorkingIndicator(dc, client.GetSize());
            continue;
        }
        if (viewport_.IsSplit())
        {
            DrawGap(dc, frameRect, r);
            if (r.Intersects(viewport_.GetSecondArea()))
                DrawSide(dc, viewport_.GetSecondArea(), r, update, false, view, drawAll);
        }
        if (r.Intersects(viewport_.GetImageArea()))
            DrawSide(dc, viewport_.GetImageArea(), r, update, true, view, drawAll);
    }
    // The drag handle is drawn once, after every rectangle, so it lies over both sides.
    if (viewport_.HasImage() && viewport_.IsSeparatorView())
        DrawSeparatorDecoration(dc, true);
}

void PreviewPainter::DrawSide(wxDC& dc, const wxRect& area, const wxRect& rect, const wxRegion& update,
                              bool first, const PreviewViewInfo& view, bool drawAll)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    wxBitmap& bitmap = sideBitmaps_[first ? 0 : 1];
    bool& drawn = sideDrawn_[first ? 0 : 1];
    if (!drawn)
    {
        // The side bitmap is reallocated only when the area size changes; otherwise the previous
        // contents outside the update stay as they were.
        if (!bitmap.IsOk() || bitmap.GetSize() != area.GetSize())
            bitmap = wxBitmap(area.width, area.height);
        // The whole update region, clipped to this side and moved to side-local coordinates, so
        // one render covers every rectangle of the paint.
        wxRegion part(update);
        part.Intersect(area);
        part.Offset(-area.x, -area.y);
        RenderSide(bitmap, part, first, view, drawAll);
        drawn = true;
    }
    // Only the part of the side inside the current rectangle is copied to the window.
    const wxRect shown = rect.Intersect(area);
    if (shown.IsEmpty())
        return;
    // Clipped, not cut out: a sub-bitmap is a copy of the side in fresh memory, faulted in page by
    // page at every paint.
    DrawBitmapInBands(dc, bitmap, area.GetTopLeft(), shown);
}

// Layers in order, each covering the one before: background (checkerboard when the grid has a
// mask, else the inherited colour), tiles, zoom label and print ruler, child objects, separator,
// rubber band, mark cross, working indicator. The label, ruler, separator, cross and indicator
// appear on the first side only.
void PreviewPainter::RenderSide(wxBitmap& bitmap, const wxRegion& part, bool first,
                                const PreviewViewInfo& view, bool drawAll)
{
    const wxRect area(bitmap.GetSize());
    wxMemoryDC side(bitmap);
    side.SetDeviceClippingRegion(part);
    side.SetPen(*wxTRANSPARENT_PEN);
    const bool transparent = preview_.Grid().HasMask();
    if (transparent && !checkerBrush_)
        checkerBrush_ = MakeCheckerBrush();
    side.SetBrush(transparent ? *checkerBrush_ : wxBrush(GetInheritedBackground()));
    side.DrawRectangle(0, 0, area.width, area.height);
    // The second side always shows the effect; in split views the first side is forced to the
    // original by the test below.
    if (!first)
        DrawTiles(side, part, true);
    else if (viewport_.IsSeparatorView())
        DrawSeparatedTiles(side, part);
    else
    {
        // While the hand tool drags the image, the original stands in for the effect.
        const bool original = viewport_.GetViewMode() == PreviewViewMode::Original || viewport_.IsSplit() ||
                              preview_.Tools().HandShowsOriginal();
        // In any other view mode the first side gets no tiles, only the background and overlays.
        if (original || viewport_.GetViewMode() == PreviewViewMode::Effect)
            DrawTiles(side, part, !original);
    }
    if (first)
    {
        DrawZoomLabel(side, area.width);
        DrawPrintRuler(side, area.width, area.height);
    }
    DrawObjects(side, wxRect(area.GetSize()), view, drawAll);
    if (first && viewport_.IsSeparatorView())
        if (PreviewSeparator* separator = preview_.GetSeparator())
            separator->Draw(side, wxRect(area.GetSize()), view, separator == Pointer().currentObject,
                            separator == Pointer().hoverObject, drawAll);
    // The rubber band appears only on the side where the press began. On the first side a solid
    // black rectangle under the dotted white one makes the gaps between the dots show black.
    if (Pointer().rubberBand && Pointer().pressOnFirstSide == first)
    {
        side.SetBrush(*wxTRANSPARENT_BRUSH);
        if (first)
        {
            side.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
            side.DrawRectangle(Pointer().rubberRect);
        }
        side.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
        side.DrawRectangle(Pointer().rubberRect);
    }
    // The mark cross appears only at 1:1 zoom with the CustomOrArrow tool. markPoint_ is in image
    // coordinates and becomes side coordinates by subtracting the visible rectangle's top left.
    if (first && preview_.Tools().GetTool() == PreviewTool::CustomOrArrow && viewport_.GetZoomNum() == 1 &&
        viewport_.GetZoomDen() == 1 && markPoint_ != wxPoint(-1, -1))
    {
        const wxPoint p = markPoint_ - viewport_.GetVisibleRect().GetTopLeft();
        side.SetPen(*wxWHITE_PEN);
        // White lines one pixel to each side of every arm outline the black cross; the arms run
        // from 1 to 5 pixels out, leaving the centre pixel empty.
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
    if (first && working_)
        DrawWorkingIndicator(side, area.GetSize());
    // Deselecting releases the bitmap from the memory DC before DrawSide copies it to the window.
    side.SelectObject(wxNullBitmap);
}

// A list that cannot be locked is skipped for this paint; only children that are visible and in
// the current view are drawn, each told whether it is current or hovered.
void PreviewPainter::DrawObjects(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool drawAll)
{
    for (PreviewChildObjectList* list : preview_.GetObjectLists())
    {
        if (!list->Lock())
            continue;
        for (PreviewChildObject* child : *list)
            if (child->IsInView(view) && child->IsVisible())
                child->Draw(dc, area, view, child == Pointer().currentObject, child == Pointer().hoverObject,
                            drawAll);
        list->Unlock();
    }
}

// In print-size zoom the scaled bitmaps are used, and the position is multiplied by the print
// factor. The position is the tile's offset from the visible rectangle, floor-divided by the zoom
// denominator, times the numerator, minus the viewport offset. For example, a tile at x 256 with
// the visible rectangle at 100 and zoom 1/2 gives 156 / 2 * 1 = 78, less the offset.
void PreviewPainter::DrawTileBitmap(wxDC& dc, const wxRegion& part, PreviewTile* tile, bool effect)
{
    const bool print = viewport_.GetZoomMode() == PreviewZoomMode::PrintSize;
    const wxBitmap* edited = print ? tile->GetRightScaledBitmap() : tile->GetRightBitmap();
    const wxBitmap* original = print ? tile->GetLeftScaledBitmap() : tile->GetLeftBitmap();
    // The original is drawn once it is shown; until then, as when the hand tool starts a drag, the
    // edited image stays.
    const wxBitmap* bitmap = effect || !original ? edited : original;
    if (!bitmap || !bitmap->IsOk())
        return;
    const wxPoint d = tile->GetRect().GetTopLeft() - viewport_.GetVisibleRect().GetTopLeft();
    wxPoint q(FloorDiv(d.x, viewport_.GetZoomDen()) * viewport_.GetZoomNum() - viewport_.GetOffset().x,
              FloorDiv(d.y, viewport_.GetZoomDen()) * viewport_.GetZoomNum() - viewport_.GetOffset().y);
    if (print)
        q = wxPoint(int(q.x * viewport_.GetPrintFactor()), int(q.y * viewport_.GetPrintFactor()));
    // Tiles wholly outside the region are skipped; any overlap draws the whole bitmap with its
    // mask.
    if (part.Contains(wxRect(q, bitmap->GetSize())) != wxOutRegion)
        dc.DrawBitmap(*bitmap, q, true);
}

// Only tiles that overlap the visible rectangle are drawn.
void PreviewPainter::DrawTiles(wxDC& dc, const wxRegion& part, bool effect)
{
    for (const auto& tile : preview_.Grid().GetTiles())
        if (tile->GetRect().Intersects(viewport_.GetVisibleRect()))
            DrawTileBitmap(dc, part, tile.get(), effect);
}

// Region 0 of the separator gets the effect and region 1 the original. The clipping is destroyed
// before each side because setting a clipping region intersects it with the current one. At the
// end the caller's part is restored for the drawing that follows in RenderSide.
void PreviewPainter::DrawSeparatedTiles(wxDC& dc, const wxRegion& part)
{
    PreviewSeparator* separator = preview_.GetSeparator();
    if (!separator)
        return;
    for (int side = 0; side < 2; ++side)
    {
        dc.DestroyClippingRegion();
        wxRegion region = separator->GetRegion(side);
        region.Intersect(part);
        if (region.IsEmpty())
            continue;
        dc.SetDeviceClippingRegion(region);
        for (const auto& tile : preview_.Grid().GetTiles())
            if (tile->GetRect().Intersects(viewport_.GetVisibleRect()))
                DrawTileBitmap(dc, region, tile.get(), side == 0);
    }
    dc.DestroyClippingRegion();
    dc.SetDeviceClippingRegion(part);
}

// Side-by-side and stacked views get a plain band, SplitGap pixels wide, right of or below the
// first image area, in the preview's own colour. In SplitByShape the bar's orientation follows the
// automatic split. It is decorated with caps and a gradient only with FullRoom to spare each way,
// a non-zero frame and a skin loaded; otherwise it is filled with the inherited background. The
// swap button is drawn last in that mode.
void PreviewPainter::DrawGap(wxDC& dc, const wxRect& frameRect, const wxRect& update)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(preview_.GetBackgroundColour()));
    if (viewport_.GetViewMode() == PreviewViewMode::SideBySide ||
        viewport_.GetViewMode() == PreviewViewMode::Stacked)
    {
        const wxRect gap = viewport_.GetViewMode() == PreviewViewMode::SideBySide
                               ? wxRect(viewport_.GetImageArea().GetRight() + 1, viewport_.GetImageArea().y,
                                        SplitGap, viewport_.GetImageArea().height)
                               : wxRect(viewport_.GetImageArea().x, viewport_.GetImageArea().GetBottom() + 1,
                                        viewport_.GetImageArea().width, SplitGap);
        if (gap.Intersects(update))
            dc.DrawRectangle(gap);
        return;
    }
    if (viewport_.GetViewMode() != PreviewViewMode::SplitByShape)
        return;
    const wxSize client = preview_.GetClientSize();
    const bool decorated = client.x - frameRect.width >= FullRoom &&
                           client.y - frameRect.height >= FullRoom && frameRect.width != 0 && skin_ >= 0;
    const bool vertical = viewport_.GetAutoSplit() == PreviewViewMode::SideBySide;
    wxRect bar = vertical ? wxRect(viewport_.GetImageArea().GetRight() + 1, viewport_.GetImageArea().y,
                                   SplitGap, viewport_.GetImageArea().height)
                          : wxRect(viewport_.GetImageArea().x, viewport_.GetImageArea().GetBottom() + 1,
                                   viewport_.GetImageArea().width, SplitGap);
    if (!decorated)
    {
        dc.SetBrush(wxBrush(GetInheritedBackground()));
        dc.DrawRectangle(bar);
    }
    else if (vertical)
    {
        // Caps are drawn only when the bar does not start at the top. The bar then shrinks by
        // FrameMargin at both ends, so the gradient lines stop short of the caps.
        if (bar.y > 0)
        {
            dc.DrawBitmap(gapCaps_[0], bar.x - FrameMargin, bar.y - FrameMargin, true);
            dc.DrawBitmap(gapCaps_[1], bar.x - FrameMargin, bar.GetBottom() - FrameMargin + 1, true);
            bar.Deflate(0, FrameMargin);
        }
        if (bar.Intersects(update))
            for (int j = 0; j < bar.width && j < gapGradientV_.GetWidth(); ++j)
            {
                dc.SetPen(wxPen(wxColour(gapGradientV_.GetRed(j, 0), gapGradientV_.GetGreen(j, 0),
                                         gapGradientV_.GetBlue(j, 0))));
                dc.DrawLine(bar.x + j, bar.y, bar.x + j, bar.y + bar.height);
            }
    }
    else
    {
        // The same as the vertical case, turned sideways: caps at the left and right ends, and the
        // gradient drawn row by row.
        if (bar.x > 0)
        {
            dc.DrawBitmap(gapCaps_[2], bar.x - FrameMargin, bar.y - FrameMargin, true);
            dc.DrawBitmap(gapCaps_[3], bar.GetRight() - FrameMargin + 1, bar.y - FrameMargin, true);
            bar.Deflate(FrameMargin, 0);
        }
        if (bar.Intersects(update))
            for (int j = 0; j < bar.height && j < gapGradientH_.GetHeight(); ++j)
            {
                dc.SetPen(wxPen(wxColour(gapGradientH_.GetRed(0, j), gapGradientH_.GetGreen(0, j),
                                         gapGradientH_.GetBlue(0, j))));
                dc.DrawLine(bar.x, bar.y + j, bar.x + bar.width, bar.y + j);
            }
    }
    const wxBitmap& swap = Pointer().swapButtonHover ? swapButtonHot_ : swapButton_;
    if (swap.IsOk())
        dc.DrawBitmap(swap, viewport_.GetSwapButtonRect().GetTopLeft(), false);
}

// Draws piece i's bitmap at its laid-out position, then its gradient strip. A strip narrower than
// one pixel is vertical and drawn column by column from the gradient's first row; otherwise it is
// drawn row by row from the first column, at most FrameMargin lines either way.
void PreviewPainter::DrawFramePiece(wxDC& dc, int i, bool mask)
{
    if (frameBitmaps_[i].IsOk())
        dc.DrawBitmap(frameBitmaps_[i], framePositions_[i], mask);
    const wxImage& edge = frameGradients_[i];
    const wxRect& strip = frameStrips_[i];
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

// Unframed, or with no skin loaded, only the update minus the frame rectangle is filled. Framed,
// in Fit zoom with the title shown, a title panel is reserved below the frame's bottom right and
// kept out of the clip. Pieces 0 to 3 are drawn, masked, only with full room, and pieces 4 to 7
// whenever there is any room.
void PreviewPainter::DrawFrame(wxDC& dc, const wxRect& frameRect, const wxRect& update)
{
    const wxSize client = preview_.GetClientSize();
    const wxBrush background(GetInheritedBackground());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(background);
    if (!viewport_.IsFramed() || skin_ < 0)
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
    // For example, an 800 by 600 client around a 760 by 560 frame leaves 40 each way, which is
    // full; a 770-pixel-wide frame leaves 30, which is not.
    const bool full = roomX >= FullRoom && roomY >= FullRoom && frameRect.height != 0;
    wxRegion clip(update);
    wxRect panel;
    if ((roomX > 0 || roomY > 0) && viewport_.ShowsTitle() && viewport_.GetZoomMode() == PreviewZoomMode::Fit)
    {
        BuildTitlePanel(frameRect.width, client.y - frameRect.GetBottom() - 1);
        if (titlePanel_.IsOk())
        {
            panel = wxRect(frameRect.GetRight() + 1 - titlePanelSize_.x, frameRect.GetBottom() + 1,
                           titlePanelSize_.x, titlePanelSize_.y);
            clip.Subtract(panel);
        }
    }
    // The background first, then the pieces over it, all outside the image areas.
    wxRegion margins(clip);
    margins.Subtract(frameRect);
    for (wxRegionIterator it(margins); it; ++it)
        dc.DrawRectangle(it.GetRect());
    dc.SetDeviceClippingRegion(clip);
    if (full)
        for (int i = 0; i < 4; ++i)
            DrawFramePiece(dc, i, true);
    if (roomX > 0 || roomY > 0)
    {
        // With less than two margins of room the strips could reach onto the image, so the frame
        // rectangle is cut out of the clip as well.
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
    // The panel is copied after the clipping is removed, since its rectangle was taken out of the
    // clip.
    if (!panel.IsEmpty())
        dc.DrawBitmap(titlePanel_, panel.GetTopLeft(), false);
    DrawSeparatorDecoration(dc, false);
}

// With dragHandle set, called once after all sides, it draws the handle picture over the images:
// the vertical one when the separator's ends share an x, the hot one when the separator is
// hovered. It is skipped when the handle is at (-1, -1) or its rectangle has negative width.
// Without dragHandle, called from DrawFrame, it draws the edge handle in SeparatorKept mode, then
// a red line between the end points when both are set.
void PreviewPainter::DrawSeparatorDecoration(wxDC& dc, bool dragHandle)
{
    PreviewSeparator* separator = preview_.GetSeparator();
    if (!viewport_.IsSeparatorView() || !separator)
        return;
    wxPoint handle;
    separator->GetHandlePosition(&handle);
    if (dragHandle)
    {
        // Over everything, the image areas included.
        if (handle == wxPoint(-1, -1) || separator->GetHandleRect().width < 0)
            return;
        const bool vertical = separator->GetStart().x == separator->GetEnd().x;
        const bool hot = separator == Pointer().hoverObject;
        const wxBitmap& picture = vertical ? (hot ? handleVerticalHot_ : handleVertical_)
                                           : (hot ? handleSlantedHot_ : handleSlanted_);
        dc.DrawBitmap(picture, handle, true);
        return;
    }
    if (handle != wxPoint(-1, -1) && viewport_.GetViewMode() == PreviewViewMode::SeparatorKept)
    {
        const bool hot = separator == Pointer().hoverObject;
        // The top handle is drawn only when there is a margin above the image; the side handle is
        // drawn unless it would sit on the image's top or end flush with its right edge.
        if (handle.y == 0 && viewport_.GetImageArea().y != 0)
            dc.DrawBitmap(hot ? edgeHandleTopHot_ : edgeHandleTop_, handle.x, 0, true);
        else if (handle.y != viewport_.GetImageArea().y &&
                 viewport_.GetImageArea().GetRight() + 1 != handle.x + edgeHandleSide_.GetWidth())
            dc.DrawBitmap(hot ? edgeHandleSideHot_ : edgeHandleSide_, handle, true);
    }
    wxPoint a, b;
    separator->GetEndPoints(&a, &b);
    if (a != wxPoint(-1, -1) && b != wxPoint(-1, -1))
    {
        dc.SetPen(*wxRED_PEN);
        dc.DrawLine(a, b);
    }
}

// The bitmap is at least the available width wide and no taller than the room below the frame; the
// shown size is FrameMargin smaller than the room in each direction. It is rebuilt only when that
// size changes. For example, width 500, height 40 and a 300 by 20 title give a 500 by 20 bitmap
// shown at 490 by 20.
void PreviewPainter::BuildTitlePanel(int width, int height)
{
    if (!titleBitmap_.IsOk())
    {
        titlePanel_ = wxBitmap();
        return;
    }
    const int w = std::max(width, titleBitmap_.GetWidth());
    const int h = std::min(titleBitmap_.GetHeight(), height);
    const wxSize size(std::min(w, width - FrameMargin), std::min(h, height - FrameMargin));
    if (titlePanel_.IsOk() && size == titlePanelSize_)
        return;
    titlePanelSize_ = size;
    if (size.x <= 0 || size.y <= 0 || h <= 0)
    {
        titlePanel_ = wxBitmap();
        return;
    }
    titlePanel_ = wxBitmap(w, h);
    wxMemoryDC dc(titlePanel_);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetInheritedBackground()));
    dc.DrawRectangle(0, 0, w, h);
    // The bottom frame gradient continues across the panel's rows, so the panel matches the frame
    // edge it covers; the title is drawn right-aligned over it.
    const wxImage& bottom = frameGradients_[2];
    if (bottom.IsOk())
        for (int k = 0; k < FrameMargin && k < bottom.GetHeight() && k < h; ++k)
        {
            dc.SetPen(wxPen(wxColour(bottom.GetRed(0, k), bottom.GetGreen(0, k), bottom.GetBlue(0, k))));
            dc.DrawLine(std::max(0, w - width), k, w, k);
        }
    dc.DrawBitmap(titleBitmap_, std::max(0, w - titleBitmap_.GetWidth()), 0, true);
}

// The label shows only in Fraction or PrintSize zoom, and only when a tool other than None or
// CustomOrArrow is active. It is right-aligned at the top: the fill spans the text width plus 4,
// with the cap just left of it, and the text is centred on the cap's height.
void PreviewPainter::DrawZoomLabel(wxDC& dc, int sideWidth)
{
    if ((viewport_.GetZoomMode() != PreviewZoomMode::Fraction &&
         viewport_.GetZoomMode() != PreviewZoomMode::PrintSize) ||
        preview_.Tools().GetTool() == PreviewTool::None ||
        preview_.Tools().GetTool() == PreviewTool::CustomOrArrow)
        return;
    // Integer percent, so a zoom of 2/3 shows 66%; a zero denominator falls back to printLabel_
    // rather than dividing.
    const wxString text =
        viewport_.GetZoomMode() == PreviewZoomMode::PrintSize || viewport_.GetZoomDen() == 0
            ? printLabel_
            : wxString::Format("%d%%", viewport_.GetZoomNum() * 100 / viewport_.GetZoomDen());
    dc.SetFont(preview_.GetFont());
    const wxSize extent = dc.GetTextExtent(text);
    const int cap = zoomLabelCap_.IsOk() ? zoomLabelCap_.GetWidth() : 0;
    if (zoomLabelCap_.IsOk())
        dc.DrawBitmap(zoomLabelCap_, sideWidth - (cap + extent.x + 4), 0, true);
    zoomLabelFill_.Draw(dc, sideWidth - extent.x - 4, 0, extent.x + 4);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, sideWidth - extent.x - 4, (zoomLabelCap_.GetHeight() - extent.y) / 2);
}

// s is half the visible width in image pixels (integer-halved) over the horizontal print
// resolution, which gives inches; when printUnit_ is 1 it becomes centimetres. For example, a
// visible width of 1200 at 300 per inch gives s = 2 inches.
void PreviewPainter::DrawPrintRuler(wxDC& dc, int sideWidth, int sideHeight)
{
    if (viewport_.GetZoomMode() != PreviewZoomMode::PrintSize ||
        preview_.Tools().GetTool() == PreviewTool::None ||
        preview_.Tools().GetTool() == PreviewTool::CustomOrArrow || printResolution_.x <= 0)
        return;
    float s = float(viewport_.GetVisibleRect().width / 2) / float(printResolution_.x);
    if (printUnit_ == 1)
        s *= 2.54f;
    const float r = PrintRulerStep(s);
    if (r == 0)
        return;
    const wxString label = wxString::Format("%.0f ", r) + (printUnit_ == 1 ? "cm" : "inch");
    const wxSize extent = dc.GetTextExtent(label);
    const int x0 = rulerLeft_.GetWidth() + 10;
    const int length = sideWidth / 2 + 10 - rulerRight_.GetWidth() - x0;
    // length spans about half the side in display pixels, as s spans half the visible image, so a
    // bar of length * r / s stands for r units; it is dropped when shorter than its label.
    const int bar = int(length * r / s);
    if (bar < extent.x)
        return;
    const int y = sideHeight - 50;
    dc.DrawBitmap(rulerLeft_, x0 - rulerLeft_.GetWidth(), y, false);
    dc.DrawBitmap(rulerRight_, x0 + bar, y, false);
    // The fill is copied once per pixel column, 50 pixels above the side's bottom.
    for (int x = x0; x < x0 + bar; ++x)
        dc.DrawBitmap(rulerFill_, x, y, false);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(label, x0 + (bar - extent.x) / 2, y + (rulerFill_.GetHeight() - extent.y) / 2);
}

// Sets *text as well as returning the font, so layout and drawing measure the same string: the
// localized default at 18 pixels high, or custom text at 14.
wxFont PreviewPainter::WorkingFont(wxString* text) const
{
    *text = workingText_.empty() ? Localize("@CommonCtrl.Preview.WorkingIndicator.Label") : workingText_;
    return wxFont(wxFontInfo(wxSize(0, workingText_.empty() ? 18 : 14)).FaceName("Liberation Sans").Bold());
}

void PreviewPainter::LayoutWorkingIndicator()
{
    wxString text;
    const wxFont font = WorkingFont(&text);
    // Text extents need a DC, so a 1 by 1 24-bit scratch bitmap provides one; the plate is the
    // text width plus 30.
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    const PreviewArt& art = GetPreviewArt();
    MakeStretchedBitmap(workingBackground_, dc.GetTextExtent(text).x + 30, art.workingLeft, art.workingFill,
                        art.workingRight);
}

// The plate is centred in the area given. A negative progress hides the bar; otherwise the text is
// raised 2 pixels and a 1-pixel bar, inset 10 pixels each side and 6 above the plate's bottom,
// grows with progress. For example, a 200-pixel plate at 0.5 gives a 90-pixel bar.
void PreviewPainter::DrawWorkingIndicator(wxDC& dc, wxSize area)
{
    if (!workingBackground_.IsOk())
        return;
    wxString text;
    dc.SetFont(WorkingFont(&text));
    const wxSize plate = workingBackground_.GetSize();
    const int a = (area.x - plate.x) / 2, b = (area.y - plate.y) / 2;
    dc.DrawBitmap(workingBackground_, a, b, true);
    const wxSize extent = dc.GetTextExtent(text);
    dc.SetTextForeground(palette::WorkingText);
    dc.DrawText(text, a + (plate.x - extent.x) / 2,
                b + (plate.y - extent.y) / 2 - (workingProgress_ >= 0 ? 2 : 0));
    if (workingProgress_ >= 0)
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(palette::WorkingProgress));
        dc.DrawRectangle(a + 10, b + plate.y - 6, int((plate.x - 20) * workingProgress_), 1);
    }
}
