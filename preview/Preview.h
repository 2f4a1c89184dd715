#pragma once

#include "preview/PreviewBlockGrid.h"
#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewNotification.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewTileOwner.h"
#include "preview/PreviewUpdateListener.h"
#include "preview/PreviewViewInfo.h"

#include <list>
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/control.h>
#include <wx/cursor.h>
#include <wx/image.h>

class BitmapHelperWin;
class ColourConverterSimple;
class FilterData;
class FilterObjectPreview;
class FilterThreadManager;
class FullImageBufferSet;
class Navigator;
class PreviewBuffer;
class PreviewChildObject;
class PreviewChildObjectList;
class PreviewSeparator;
class PreviewTile;
struct FilterRecord;

// The window that shows the current image zoomed and scrolled, as the original, the effect, both
// side by side or stacked, or divided by a separator line; with the on-image objects of its lists.
// It keeps blocks and display tiles for the visible part only. GUI thread only.
class Preview : public wxControl, public PreviewUpdateListener, public PreviewTileOwner
{
public:
    Preview(wxWindow* parent, const PreviewOptions& options);
    ~Preview() override;

    // Image attach.
    void SetupImage();
    void ClearImage();
    void SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet);
    // Filtered blocks become stale; tiles keep showing them until new ones arrive.
    void InvalidateBuffers(bool refresh);

    wxRect GetFilterRect() const { return m_filterRect; }
    wxRect GetVisibleRect() const { return m_visibleRect; }
    bool HasImage() const { return m_hasImage; }

    // Zoom and view.
    void BuildZoomSteps();
    void SetZoom(int num, int den, double printScale);
    void GetZoom(int* num, int* den) const;
    PreviewZoomMode GetZoomMode() const { return m_zoomMode; }
    void SetZoomMode(PreviewZoomMode mode);
    const std::vector<ZoomFraction>& GetZoomSteps() const { return m_zoomSteps; }
    int FindZoomStep(int num, int den) const;
    void ZoomToFit();
    void ZoomTo100(double x, double y);
    void ToggleFitAt(wxPoint imagePoint);
    void ZoomStep(int steps, double x, double y);
    void ZoomToRect(wxPoint a, wxPoint b);
    wxRealPoint WindowToImage(wxPoint sideLocal) const;
    void SetViewCentre(wxRealPoint centre, int flags);
    void SetViewCentreAt(wxPoint point, int flags);
    wxRealPoint GetViewCentre() const;
    void CentreOn(wxRealPoint centre, int flags);
    wxRect CentreOnRect(const wxRect& r);
    void SetMarkPoint(wxPoint point, bool centre);
    void UpdateViewSize();
    void SetViewMode(PreviewViewMode mode);
    PreviewViewMode GetViewMode() const { return m_viewMode; }
    void ToggleSplitOrientation();
    void SetColourView(int colourView);
    void RefreshImageArea();
    void RefreshImageRect(const wxRect& r) override;
    wxRect GetImageArea() const { return m_imageArea; }
    wxRect GetSecondArea() const { return m_secondArea; }

    // Tools; the mask holds PreviewModifier bits.
    void SetTool(PreviewTool tool);
    PreviewTool GetTool() const { return m_tool; }
    void SetActiveTool(int mask);
    PreviewTool GetActiveTool() const { return m_activeTool; }
    void SetKeyState(int mask);
    void SetCustomTool(const wxString& name, const char* const* picture, const char* const* pictureOutside,
                       int hotX, int hotY, int hotXOutside, int hotYOutside);
    bool IsCustomToolActive() const { return IsCustomTool(m_tool); }
    bool IsZoomToolActive() const { return IsZoomTool(m_tool); }
    void SetLoupe(Navigator* loupe) { m_loupe = loupe; }
    void ClearLoupe() { m_loupe = nullptr; }
    void NotifyPanelButton();

    bool GetOriginalPixel(wxPoint point, uint16_t* values);
    bool GetFilteredPixel(wxPoint point, uint16_t* values);
    wxColour GetInheritedBackground() const;

    void ShowWorkingIndicator(bool show);
    void SetWorkingIndicator(double progress, const wxString& text);
    void SetWorkingProgress(double progress);

    // Frame skin 0, 1 or 2 and titles.
    void ApplySkin(int skin, bool force);
    int GetSkin() const { return m_skin; }
    void SetTitles(const wxString& title, const wxString& secondTitle);
    wxString GetTitle() const { return m_title; }

    // Block grid.
    int RequestBuffer(PreviewBuffer* buffer) override { return grid_.RequestBuffer(buffer); }
    bool HasScheduler() const override { return grid_.HasScheduler(); }
    wxEvtHandler* GetPieceHandler() override { return this; }
    const PreviewBlockGrid::TileList& GetTiles() const { return grid_.GetTiles(); }
    size_t GetBlockCount() const { return grid_.GetBlockCount(); }

    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;
    bool AcceptsFocusFromKeyboard() const override;
    PreviewViewInfo GetViewInfo(int flags) const;
    PreviewSeparator* GetSeparator() const;

    // Mouse tools.
    void DispatchToTool(wxEventType type, const wxPoint& windowPoint, int mask);
    // After changes made elsewhere: the tool, the cursor and the hovered object follow the pointer.
    void RefreshPointer();
    // 4 on the separator (it becomes the hovered object), else 0.
    int HitTestSeparator(const wxPoint& sideLocal, const PreviewViewInfo& info);
    // 3 on a visible object (the topmost hit becomes the hovered object), else 0.
    int HitTestObjects(const wxPoint& sideLocal, const PreviewViewInfo& info);
    // 2 on an image area, 6 on the swap button, 1 elsewhere in the window, 0 outside.
    int HitTestArea(const wxPoint& windowPoint) const;
    wxPoint ToSideLocal(const wxPoint& windowPoint) const;
    // PreviewCursor::Object leaves the cursor to an object.
    void SetCursorId(PreviewCursor id);
    bool CanPan() const;
    void UpdateRubberBand(const wxPoint& windowPoint);
    bool IsCaptured() const { return m_captured; }

    // Paints everything into a device context of the client's size; the paint handler's body.
    void Draw(wxDC& dc, const wxRegion& update);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    // Mouse state that painting reads; the mouse tools set it.
    bool m_captured = false, m_leftDown = false;
    PreviewChildObject* m_hoverObject = nullptr;
    PreviewChildObject* m_currentObject = nullptr;
    wxPoint m_pressPoint;
    bool m_pressOnFirstSide = true;
    bool m_rubberBand = false;
    wxRect m_rubberRect;
    bool m_swapButtonHover = false;
    PreviewCursor m_cursorId = PreviewCursor::Object;

private:
    // Block grid.
    void Rebuild(bool full);
    void UpdateVisibleTiles();

    // Geometry.
    void SnapZoom(int num, int den);
    void SetPrintFactor(int num, int den, double factor);
    int GetFitFactor() const;
    int GetMaxZoomOutFactor() const;
    void LayoutAreas();
    SplitLayout GetSplitLayout() const;
    wxSize GetFrameThickness() const;
    int GetTitleShift() const;
    ViewPlacement GetPlacement() const { return {m_visibleRect, m_offset}; }
    double PrintFactorOrZero() const { return m_zoomMode == PreviewZoomMode::PrintSize ? m_printFactor : 0; }
    void NotifyZoom();
    // White and light grey squares of 8 pixels under transparent parts.
    static std::unique_ptr<wxBrush> MakeCheckerBrush();
    void CreateSeparator();
    void DeleteSeparator();

    // Mouse tools.
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    int MouseMask(const wxMouseEvent& event) const;
    bool OnFirstSide(const wxPoint& windowPoint) const;
    wxPoint PressPointLocal() const;
    wxPoint ImagePointAt(const wxPoint& windowPoint) const;
    wxPoint LoupePoint(const wxPoint& windowPoint) const;
    void TellLoupe(wxPoint point);
    void Wheel(wxMouseEvent& event);
    void RightPress(const wxPoint& position, int mask);
    int PartAt(const wxPoint& windowPoint, const PreviewViewInfo& info);
    // A notification to the parent, handled before this returns; clientData lives only that long.
    void Notify(PreviewNotifyCode code, long extra = 0, void* clientData = nullptr,
                const wxString& text = wxString());
    bool ObjectTakesPress() const;
    void UpdateSwapHover(int part);
    void PointerTool(wxEventType type, const wxPoint& windowPoint, int mask);
    void PointerHover(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info);
    void PressOnObject(const wxPoint& local, const PreviewViewInfo& info);
    void DragObject(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info);
    void StartBand(const wxPoint& local);
    void Pan(const wxPoint& windowPoint);
    void ZoomTool(wxEventType type, const wxPoint& windowPoint, int mask);
    void CustomTool(wxEventType type, const wxPoint& windowPoint, int mask);
    void LeaveHover(const wxPoint& local, const PreviewViewInfo& info);

    // Painting.
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnTilePiece(wxCommandEvent& event);
    void DrawSide(wxDC& dc, const wxRect& area, bool first, const PreviewViewInfo& view, bool drawAll);
    void DrawTiles(wxDC& dc, bool effect);
    void DrawSeparatedTiles(wxDC& dc);
    void DrawTileBitmap(wxDC& dc, PreviewTile* tile, bool effect);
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
    wxRect GetFrameRect() const;

    double m_printFactor = 1.0;
    FilterObjectPreview* m_maskFilter;
    FilterRecord* m_record;
    std::shared_ptr<BitmapHelperWin> m_bitmapHelper;
    PreviewBlockGrid grid_;
    wxRect m_filterRect;
    wxSize m_imageSize;
    wxSize m_viewSize;
    wxRect m_imageArea, m_secondArea;
    wxPoint m_offset;
    wxRect m_visibleRect;
    wxSize m_printResolution{300, 300};
    int m_printUnit = 0;
    wxBitmap m_rulerLeft, m_rulerRight, m_rulerFill;
    int m_zoomNum = 1, m_zoomDen = 1;
    PreviewTool m_tool = PreviewTool::Hand, m_activeTool = PreviewTool::Hand;
    wxCursor m_customCursor, m_customCursorOutside;
    wxString m_customToolName;
    PreviewViewMode m_viewMode;
    bool m_split;
    PreviewViewMode m_autoSplit = PreviewViewMode::SideBySide; // the orientation of SplitByShape
    bool m_separatorHandle;
    std::unique_ptr<wxBrush> m_checkerBrush;
    std::vector<PreviewChildObjectList*> m_objectLists;
    bool m_separatorView = false;
    std::shared_ptr<PreviewChildObjectList> m_ownObjects;
    Navigator* m_loupe = nullptr;
    bool m_framed;
    int m_frameBorder = 3;
    bool m_showTitle = false, m_showSecondTitle = false;
    wxString m_printLabel;
    int m_colourView = 0;

    // Skin.
    int m_skin = -1;
    wxBitmap m_frameBitmaps[8];
    wxPoint m_framePositions[8];
    wxImage m_frameGradients[8];
    wxRect m_frameStrips[8];
    wxBitmap m_titleBitmap, m_titlePanel;
    wxSize m_titlePanelSize;
    wxRect m_swapButtonRect;
    wxBitmap m_gapCaps[4];
    wxImage m_gapGradientV, m_gapGradientH;
    wxBitmap m_edgeHandleTop, m_edgeHandleTopHot, m_edgeHandleSide, m_edgeHandleSideHot;
    wxBitmap m_swapButton, m_swapButtonHot;
    wxBitmap m_handleVertical, m_handleVerticalHot, m_handleSlanted, m_handleSlantedHot;

    PreviewZoomMode m_zoomMode;
    std::vector<ZoomFraction> m_zoomSteps;
    wxString m_title, m_secondTitle;
    wxPoint m_markPoint{0, 0};
    wxBitmap m_zoomLabelCap, m_zoomLabelFill;
    int m_wheelRemainder = 0;
    int m_keyState = 0; // the key filter's last mask: the space bar is read from it
    wxRealPoint m_pressCentre;
    bool m_altAtPress = false, m_shiftAtPress = false, m_dragCopyPending = false;
    wxBitmap m_workingBackground;
    bool m_working = false;
    wxString m_workingText;
    double m_workingProgress = -1.0;
    bool m_hasImage = false;

    wxDECLARE_EVENT_TABLE();
};
