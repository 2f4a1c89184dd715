#pragma once

#include <memory>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/region.h>

#include "widgets/draw/ColumnRun.h"

class Preview;
class PreviewTile;
class PreviewViewport;
struct PreviewPointer;
struct PreviewViewInfo;

// How a preview looks: its frame skin and titles, the tiles of each side, the on-image objects and
// the overlays (band, zoom label, print ruler, mark, separator handles, working indicator), drawn
// from the state of the preview, its viewport and its mouse tools. GUI thread only.
class PreviewPainter
{
public:
    PreviewPainter(Preview& preview, const wxString& title, const wxString& secondTitle);

    // Paints everything into a device context of the client's size; the paint handler's body.
    void Draw(wxDC& dc, const wxRegion& update);

    // Frame skin 0, 1 or 2 and titles; the preview lays the view out for them.
    void ApplySkin(int skin);
    int GetSkin() const { return skin_; }
    wxSize FrameThickness() const;
    wxSize SwapButtonSize() const;
    wxSize EdgeHandleSize() const { return edgeHandleTop_.GetSize(); }
    void SetTitles(const wxString& title, const wxString& secondTitle);
    wxString GetTitle() const { return title_; }
    wxString GetSecondTitle() const { return secondTitle_; }
    // Where the frame pieces go around the image areas.
    void LayoutFrame(const wxRect& frameRect, wxSize client);

    void ShowWorkingIndicator(bool show);
    bool IsWorkingIndicatorShown() const { return working_; }
    void SetWorkingIndicator(double progress, const wxString& text);
    void SetWorkingProgress(double progress);
    // The image point a locked loupe marks; whether it changed.
    bool SetMarkPoint(wxPoint point);

private:
    const PreviewPointer& Pointer() const;
    // White and light grey squares of 8 pixels under transparent parts.
    static std::unique_ptr<wxBrush> MakeCheckerBrush();
    // The background of the nearest window, this one first, whose colour was set.
    wxColour GetInheritedBackground() const;
    // Shows the part of the side under `rect`, one rectangle of `update`; the side is drawn again
    // under the whole update once per paint. `part` below is that update in the side's pixels.
    void DrawSide(wxDC& dc, const wxRect& area, const wxRect& rect, const wxRegion& update, bool first,
                  const PreviewViewInfo& view, bool drawAll);
    void RenderSide(wxBitmap& bitmap, const wxRegion& part, bool first, const PreviewViewInfo& view,
                    bool drawAll);
    void DrawTiles(wxDC& dc, const wxRegion& part, bool effect);
    void DrawSeparatedTiles(wxDC& dc, const wxRegion& part);
    void DrawTileBitmap(wxDC& dc, const wxRegion& part, PreviewTile* tile, bool effect);
    void DrawObjects(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool drawAll);
    void DrawGap(wxDC& dc, const wxRect& frameRect, const wxRect& update);
    void DrawFrame(wxDC& dc, const wxRect& frameRect, const wxRect& update);
    void DrawFramePiece(wxDC& dc, int i, bool mask);
    // The line and frame-margin handle, or the drag handle drawn over everything.
    void DrawSeparatorDecoration(wxDC& dc, bool dragHandle);
    void BuildTitlePanel(int width, int height);
    void ApplyTitleColours();
    void RenderTitles(const wxColour& text, const wxColour& shadow);
    void DrawZoomLabel(wxDC& dc, int sideWidth);
    void DrawPrintRuler(wxDC& dc, int sideWidth, int sideHeight);
    void LayoutWorkingIndicator();
    void DrawWorkingIndicator(wxDC& dc, wxSize area);
    wxFont WorkingFont(wxString* text) const;

    Preview& preview_;
    const PreviewViewport& viewport_;
    std::unique_ptr<wxBrush> checkerBrush_;
    // Each side is drawn once per paint into a bitmap kept between paints: a region of several
    // rectangles shows it piece by piece, and a fresh window-sized bitmap per paint cost page faults.
    // Only the part under the update is drawn again; the rest of the bitmap is never shown by that paint.
    wxBitmap sideBitmaps_[2];
    bool sideDrawn_[2] = {false, false};
    wxPoint markPoint_{0, 0};

    // Skin.
    int skin_ = -1;
    wxBitmap frameBitmaps_[8];
    wxPoint framePositions_[8];
    wxImage frameGradients_[8];
    wxRect frameStrips_[8];
    wxString title_, secondTitle_;
    wxBitmap titleBitmap_, titlePanel_;
    wxSize titlePanelSize_;
    wxBitmap gapCaps_[4];
    wxImage gapGradientV_, gapGradientH_;
    wxBitmap edgeHandleTop_, edgeHandleTopHot_, edgeHandleSide_, edgeHandleSideHot_;
    wxBitmap swapButton_, swapButtonHot_;
    wxBitmap handleVertical_, handleVerticalHot_, handleSlanted_, handleSlantedHot_;

    // Overlays.
    wxBitmap zoomLabelCap_;
    ColumnRun zoomLabelFill_;
    wxString printLabel_;
    wxSize printResolution_{300, 300};
    int printUnit_ = 0;
    wxBitmap rulerLeft_, rulerRight_, rulerFill_;
    wxBitmap workingBackground_;
    bool working_ = false;
    wxString workingText_;
    double workingProgress_ = -1.0;
};
