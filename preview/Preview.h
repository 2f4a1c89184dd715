#pragma once

#include "preview/PreviewBlockGrid.h"
#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewMouseTools.h"
#include "preview/PreviewNotification.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewPainter.h"
#include "preview/PreviewTileOwner.h"
#include "preview/PreviewUpdateListener.h"
#include "preview/PreviewViewInfo.h"
#include "preview/PreviewViewport.h"
#include "widgets/controls/KeptThemeAttributes.h"

#include <memory>
#include <vector>
#include <wx/control.h>
#include <wx/timer.h>

class BitmapHelperWin;
class FilterObjectPreview;
class FullImageBufferSet;
class PreviewBuffer;
class PreviewChildObjectList;
class PreviewSeparator;
struct FilterRecord;

// The window that shows the current image zoomed and scrolled, as the original, the effect, both
// side by side or stacked, or divided by a separator line; with the on-image objects of its lists.
// It keeps blocks and display tiles for the visible part only, and hands the view arithmetic to
// its viewport, its mouse events to its mouse tools and its paint to its painter. GUI thread only.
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

    const PreviewViewport& Viewport() const { return viewport_; }
    PreviewMouseTools& Tools() { return *tools_; }
    const PreviewMouseTools& Tools() const { return *tools_; }
    PreviewPainter& Painter() { return *painter_; }
    const PreviewPainter& Painter() const { return *painter_; }
    const PreviewBlockGrid& Grid() const { return grid_; }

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
    void ZoomStep(int steps, double x, double y);
    void ZoomToRect(wxPoint a, wxPoint b);
    void SetViewCentre(wxRealPoint centre, int flags);
    wxRealPoint GetViewCentre() const { return viewport_.GetViewCentre(); }
    void CentreOn(wxRealPoint centre, int flags);
    void SetMarkPoint(wxPoint point, bool centre);
    void UpdateViewSize();
    void SetViewMode(PreviewViewMode mode);
    PreviewViewMode GetViewMode() const { return viewport_.GetViewMode(); }
    void ToggleSplitOrientation();
    void SetColourView(int colourView);
    void RefreshImageArea();
    void RefreshImageRect(const wxRect& r) override;
    // Renders the visible tiles again for the view mode.
    void UpdateVisibleTiles();
    // Whether the original shows anywhere in the view.
    bool ShowsOriginal() const;

    // A notification to the parent, handled before this returns; clientData lives only that long.
    void Notify(PreviewNotifyCode code, long extra = 0, void* clientData = nullptr,
                const wxString& text = wxString());

    bool GetOriginalPixel(wxPoint point, uint16_t* values);
    bool GetFilteredPixel(wxPoint point, uint16_t* values);

    // Frame skin 0, 1 or 2 and titles.
    void ApplySkin(int skin, bool force);
    void SetTitles(const wxString& title, const wxString& secondTitle);

    // Block grid.
    int RequestBuffer(PreviewBuffer* buffer) override { return grid_.RequestBuffer(buffer); }
    bool HasScheduler() const override { return grid_.HasScheduler(); }
    wxEvtHandler* GetPieceHandler() override { return this; }

    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;
    bool AcceptsFocusFromKeyboard() const override;
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }
    PreviewSeparator* GetSeparator() const;
    // The watched lists, in drawing order.
    const std::vector<PreviewChildObjectList*>& GetObjectLists() const { return objectLists_; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void Rebuild(bool full);
    // What follows a new layout of the areas: the separator, the loupe and the frame pieces.
    void FollowLayout();
    void NotifyZoom();
    void CreateSeparator();
    void DeleteSeparator();

    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnTilePiece(wxCommandEvent& event);

    FilterObjectPreview* maskFilter_;
    FilterRecord* record_;
    std::shared_ptr<BitmapHelperWin> bitmapHelper_;
    PreviewBlockGrid grid_;
    PreviewViewport viewport_;
    bool separatorHandle_;
    std::vector<PreviewChildObjectList*> objectLists_;
    std::shared_ptr<PreviewChildObjectList> ownObjects_;
    int colourView_ = 0;
    std::unique_ptr<PreviewMouseTools> tools_;
    std::unique_ptr<PreviewPainter> painter_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
