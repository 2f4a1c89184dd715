#pragma once

#include "preview/PreviewBlockGrid.h"
#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewNotification.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewTileOwner.h"
#include "preview/PreviewUpdateListener.h"
#include "preview/PreviewViewInfo.h"
#include "preview/PreviewViewport.h"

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

    // The zoom, the visible rectangle and the image areas.
    const PreviewViewport& Viewport() const { return viewport_; }
    wxRect GetFilterRect() const { return viewport_.GetFilterRect(); }
    wxRect GetVisibleRect() const { return viewport_.GetVisibleRect(); }
    wxRect GetImageArea() const { return viewport_.GetImageArea(); }
    PreviewViewInfo GetViewInfo(int flags) const { return viewport_.GetViewInfo(flags); }

    // Zoom and view.
    void BuildZoomSteps();
    void SetZoom(int num, int den, double printScale);
    void GetZoom(int* num, int* den) const;
    PreviewZoomMode GetZoomMode() const { return viewport_.GetZoomMode(); }
    void SetZoomMode(PreviewZoomMode mode);
    void ZoomToFit();
    void ZoomTo100(double x, double y);
    void ToggleFitAt(wxPoint imagePoint);
    void ZoomStep(int steps, double x, double y);
    void ZoomToRect(wxPoint a, wxPoint b);
    void SetViewCentre(wxRealPoint centre, int flags);
    wxRealPoint GetViewCentre() const { return viewport_.GetViewCentre(); }
    void CentreOn(wxRealPoint centre, int flags);
    wxRect CentreOnRect(const wxRect& r);
    void SetMarkPoint(wxPoint point, bool centre);
    void UpdateViewSize();
    void SetViewMode(PreviewViewMode mode);
    PreviewViewMode GetViewMode() const { return viewport_.GetViewMode(); }
    void ToggleSplitOrientation();
    void SetColourView(int colourView);
    void RefreshImageArea();
    void RefreshImageRect(const wxRect& r) override;

    // Tools; the mask holds PreviewModifier bits.
    void SetTool(PreviewTool tool);
    PreviewTool GetTool() const { return tool_; }
    void SetActiveTool(int mask);
    PreviewTool GetActiveTool() const { return activeTool_; }
    void SetKeyState(int mask);
    void SetCustomTool(const wxString& name, const char* const* picture, const char* const* pictureOutside,
                       int hotX, int hotY, int hotXOutside, int hotYOutside);
    bool IsCustomToolActive() const { return IsCustomTool(tool_); }
    bool IsZoomToolActive() const { return IsZoomTool(tool_); }
    void SetLoupe(Navigator* loupe) { loupe_ = loupe; }
    void ClearLoupe() { loupe_ = nullptr; }
    void NotifyPanelButton();

    bool GetOriginalPixel(wxPoint point, uint16_t* values);
    bool GetFilteredPixel(wxPoint point, uint16_t* values);
    wxColour GetInheritedBackground() const;

    void ShowWorkingIndicator(bool show);
    void SetWorkingIndicator(double progress, const wxString& text);
    void SetWorkingProgress(double progress);

    // Frame skin 0, 1 or 2 and titles.
    void ApplySkin(int skin, bool force);
    int GetSkin() const { return skin_; }
    void SetTitles(const wxString& title, const wxString& secondTitle);
    wxString GetTitle() const { return title_; }

    // Block grid.
    int RequestBuffer(PreviewBuffer* buffer) override { return grid_.RequestBuffer(buffer); }
    bool HasScheduler() const override { return grid_.HasScheduler(); }
    wxEvtHandler* GetPieceHandler() override { return this; }
    const PreviewBlockGrid::TileList& GetTiles() const { return grid_.GetTiles(); }
    size_t GetBlockCount() const { return grid_.GetBlockCount(); }

    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;
    bool AcceptsFocusFromKeyboard() const override;
    PreviewSeparator* GetSeparator() const;

    // Mouse tools.
    void DispatchToTool(wxEventType type, const wxPoint& windowPoint, int mask);
    // After changes made elsewhere: the tool, the cursor and the hovered object follow the pointer.
    void RefreshPointer();
    // Separator when on the separator (it becomes the hovered object), else Outside.
    PreviewPart HitTestSeparator(const wxPoint& sideLocal, const PreviewViewInfo& info);
    // Object when on a visible object (the topmost hit becomes the hovered object), else Outside.
    PreviewPart HitTestObjects(const wxPoint& sideLocal, const PreviewViewInfo& info);
    PreviewPart HitTestArea(const wxPoint& windowPoint) const;
    wxPoint ToSideLocal(const wxPoint& windowPoint) const;
    // PreviewCursor::Object leaves the cursor to an object.
    void SetCursorId(PreviewCursor id);
    void UpdateRubberBand(const wxPoint& windowPoint);
    bool IsCaptured() const { return captured_; }

    // Paints everything into a device context of the client's size; the paint handler's body.
    void Draw(wxDC& dc, const wxRegion& update);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    // Mouse state that painting reads; the mouse tools set it.
    bool captured_ = false, leftDown_ = false;
    PreviewChildObject* hoverObject_ = nullptr;
    PreviewChildObject* currentObject_ = nullptr;
    wxPoint pressPoint_;
    bool pressOnFirstSide_ = true;
    bool rubberBand_ = false;
    wxRect rubberRect_;
    bool swapButtonHover_ = false;
    PreviewCursor cursorId_ = PreviewCursor::Object;

private:
    // Block grid.
    void Rebuild(bool full);
    void UpdateVisibleTiles();

    // What follows a new layout of the areas: the separator, the loupe and the frame pieces.
    void FollowLayout();
    void NotifyZoom();
    // White and light grey squares of 8 pixels under transparent parts.
    static std::unique_ptr<wxBrush> MakeCheckerBrush();
    void CreateSeparator();
    void DeleteSeparator();

    // Mouse tools.
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    int MouseMask(const wxMouseEvent& event) const;
    wxPoint PressPointLocal() const;
    wxPoint ImagePointAt(const wxPoint& windowPoint) const;
    wxPoint LoupePoint(const wxPoint& windowPoint) const;
    void TellLoupe(wxPoint point);
    void Wheel(wxMouseEvent& event);
    void RightPress(const wxPoint& position, int mask);
    PreviewPart PartAt(const wxPoint& windowPoint, const PreviewViewInfo& info);
    // A notification to the parent, handled before this returns; clientData lives only that long.
    void Notify(PreviewNotifyCode code, long extra = 0, void* clientData = nullptr,
                const wxString& text = wxString());
    bool ObjectTakesPress() const;
    void UpdateSwapHover(PreviewPart part);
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
    wxSize FrameThickness() const;

    FilterObjectPreview* maskFilter_;
    FilterRecord* record_;
    std::shared_ptr<BitmapHelperWin> bitmapHelper_;
    PreviewBlockGrid grid_;
    PreviewViewport viewport_;
    wxSize printResolution_{300, 300};
    int printUnit_ = 0;
    wxBitmap rulerLeft_, rulerRight_, rulerFill_;
    PreviewTool tool_ = PreviewTool::Hand, activeTool_ = PreviewTool::Hand;
    wxCursor customCursor_, customCursorOutside_;
    wxString customToolName_;
    bool separatorHandle_;
    std::unique_ptr<wxBrush> checkerBrush_;
    std::vector<PreviewChildObjectList*> objectLists_;
    std::shared_ptr<PreviewChildObjectList> ownObjects_;
    Navigator* loupe_ = nullptr;
    wxString printLabel_;
    int colourView_ = 0;

    // Skin.
    int skin_ = -1;
    wxBitmap frameBitmaps_[8];
    wxPoint framePositions_[8];
    wxImage frameGradients_[8];
    wxRect frameStrips_[8];
    wxBitmap titleBitmap_, titlePanel_;
    wxSize titlePanelSize_;
    wxBitmap gapCaps_[4];
    wxImage gapGradientV_, gapGradientH_;
    wxBitmap edgeHandleTop_, edgeHandleTopHot_, edgeHandleSide_, edgeHandleSideHot_;
    wxBitmap swapButton_, swapButtonHot_;
    wxBitmap handleVertical_, handleVerticalHot_, handleSlanted_, handleSlantedHot_;

    wxString title_, secondTitle_;
    wxPoint markPoint_{0, 0};
    wxBitmap zoomLabelCap_, zoomLabelFill_;
    int wheelRemainder_ = 0;
    int keyState_ = 0; // the key filter's last mask: the space bar is read from it
    wxRealPoint pressCentre_;
    bool altAtPress_ = false, shiftAtPress_ = false, dragCopyPending_ = false;
    wxBitmap workingBackground_;
    bool working_ = false;
    wxString workingText_;
    double workingProgress_ = -1.0;

    wxDECLARE_EVENT_TABLE();
};
