/*
 * Implements the preview control as a hub. The viewport holds zoom, view mode and geometry; the
 * block grid owns the tiles and their computation; tools_ handles the mouse and painter_ draws.
 * Construction sets up the viewport first, then starts the grid and rebuilds the tiles, and only
 * then listens to object lists and adds the separator. After each change of geometry or filter,
 * Rebuild and UpdateVisibleTiles tell the grid what to render. Tiles report progress through
 * TilePieceEventId command events, which OnTilePiece turns into painting.
 */
#include "preview/Preview.h"

#include "engine/interface/FilterRecord.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewFrame.h"
#include "preview/PreviewSeparator.h"
#include "preview/PreviewTile.h"
#include "widgets/draw/BitmapHelper.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(Preview, wxControl) EVT_PAINT(Preview::OnPaint)
    EVT_ERASE_BACKGROUND(Preview::OnEraseBackground)
        EVT_COMMAND(TilePieceEventId, wxEVT_COMMAND_ENTER, Preview::OnTilePiece)
            EVT_MOUSE_EVENTS(Preview::OnMouse) EVT_MOUSE_CAPTURE_LOST(Preview::OnCaptureLost)
                wxEND_EVENT_TABLE()

                    namespace
{
    // A null record gives an empty rectangle, and RecordImageSize an empty size, so the viewport
    // reports no image.
    wxRect RecordFilterRect(const FilterRecord* record)
    {
        if (!record)
            return wxRect();
        const qorRect r = GetRecordFilterRect(record);
        return wxRect(r.x, r.y, r.width, r.height);
    }

    wxSize RecordImageSize(const FilterRecord* record)
    {
        if (!record)
            return wxSize();
        const qorSize s = GetRecordImageSize(record);
        return wxSize(s.width, s.height);
    }

} // namespace

Preview::Preview(wxWindow* parent, const PreviewOptions& options)
    : wxControl(parent, options.id, options.position, options.size, wxBORDER_NONE, wxDefaultValidator,
                "preview"),
      maskFilter_(options.maskFilter), record_(options.record),
      bitmapHelper_(std::make_shared<BitmapHelperWin>()), grid_({.owner = this,
                                                                 .record = options.record,
                                                                 .filter = options.filter,
                                                                 .maskFilter = options.maskFilter,
                                                                 .converter = options.converter,
                                                                 .threadManager = options.threadManager,
                                                                 .fullImageSet = options.fullImageSet,
                                                                 .bitmapHelper = bitmapHelper_.get()},
                                                                options.cellPixels),
      viewport_(options.viewMode, options.zoomMode, options.framed),
      separatorHandle_(options.separatorHandle),
      ownObjects_(std::make_shared<PreviewChildObjectList>(0, wxString())),
      tools_(std::make_unique<PreviewMouseTools>(*this)),
      painter_(std::make_unique<PreviewPainter>(*this, options.title, options.secondTitle))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The image is set before the view size and zoom, which are computed from it.
    viewport_.SetImage(RecordFilterRect(options.record), RecordImageSize(options.record));
    const bool titleShown = options.framed && !options.title.empty();
    viewport_.SetTitlesShown(titleShown, titleShown && !options.secondTitle.empty());
    // Skins outside 0 to 2 and unframed previews keep the painter's default.
    if (options.framed && options.skin >= 0 && options.skin <= 2)
        ApplySkin(options.skin, true);

    UpdateViewSize();
    viewport_.SnapZoom(options.zoom.num, options.zoom.den);

    viewport_.SetViewCentreAt(wxPoint(0, 0), 0, GetClientSize());
    FollowLayout();
    // A mask is shown for a mask filter, for a record with a mask, or for a record whose imageCase
    // is 4.
    grid_.SetHasMask(maskFilter_ || (record_ && (record_->haveMask || record_->imageCase == 4)));
    grid_.Start(viewport_.GetZoomDen(), viewport_.HasImage());
    Rebuild(false);

    // Null lists are skipped. The preview's own list is listened to last.
    for (PreviewChildObjectList* list : options.lists)
        if (list)
        {
            objectLists_.push_back(list);
            list->AddListener(this);
        }
    ownObjects_->AddListener(this);
    // The separator is made only when there is an image to split.
    if (viewport_.HasImage())
    {
        CreateSeparator();
        viewport_.FollowSeparatorView();
    }
}

Preview::~Preview()
{
    // With the parent mid-deletion, the listener removals are skipped and the grid forgets its
    // scheduler instead.
    if (GetParent() && GetParent()->IsBeingDeleted())
        grid_.ForgetScheduler();
    else
        for (PreviewChildObjectList* list : objectLists_)
            list->RemoveListener(this);
    DeleteSeparator();
    ownObjects_->RemoveListener(this);
    // The tiles are released last, after the separator and the listeners.
    grid_.ReleaseAll();
}

void Preview::CreateSeparator()
{
    const bool horizontal = viewport_.GetViewMode() == PreviewViewMode::SeparatorHorizontal;
    const wxRect area = viewport_.GetImageArea();
    // A vertical split runs top to bottom at half width: in an 800×600 area, from (400,0) to
    // (400,600). A horizontal one runs from (800,300) to (0,300).
    const wxPoint start = horizontal ? wxPoint(area.width, area.height / 2) : wxPoint(area.width / 2, 0);
    const wxPoint end = horizontal ? wxPoint(0, area.height / 2) : wxPoint(area.width / 2, area.height);
    const wxSize handle = separatorHandle_ ? painter_->EdgeHandleSize() : wxSize(-1, -1);
    // The painter's handle size is used only when separatorHandle_ is set and the size is fully
    // specified with a positive width; otherwise (-1, -1).
    const wxSize size = handle.IsFullySpecified() && handle.x > 0 ? handle : wxSize(-1, -1);
    // The separator is the only object on ownObjects_; DeleteSeparator and GetSeparator take its
    // first entry.
    auto* separator = new PreviewSeparator(ownObjects_.get(), viewport_.GetFilterRect(), GetFont(), area,
                                           GetClientSize(), start, end, false, size.x, size.y);
    separator->SetScale(viewport_.GetPrintFactor());
}

void Preview::DeleteSeparator()
{
    if (ownObjects_->IsEmpty())
        return;
    PreviewChildObject* separator = *ownObjects_->begin();
    // The tools drop the object before it is deleted, so they never hold it afterwards.
    tools_->ForgetObject(separator);
    delete separator;
}

PreviewSeparator* Preview::GetSeparator() const
{
    return ownObjects_->IsEmpty() ? nullptr : dynamic_cast<PreviewSeparator*>(*ownObjects_->begin());
}

void Preview::SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet)
{
    grid_.SetFilter(filter, fullImageSet);
    // A new filter needs a full rebuild of the tiles.
    Rebuild(true);
    Refresh(false);
}

void Preview::GetZoom(int* num, int* den) const
{
    if (num)
        *num = viewport_.GetZoomNum();
    if (den)
        *den = viewport_.GetZoomDen();
}

void Preview::Notify(PreviewNotifyCode code, long extra, void* clientData, const wxString& text)
{
    wxCommandEvent event(wxEVT_COMMAND_ENTER, GetId());
    event.SetEventObject(this);
    event.SetInt(static_cast<int>(code));
    event.SetExtraLong(extra);
    event.SetClientData(clientData); // valid only during this call
    event.SetString(text);
    GetEventHandler()->ProcessEvent(event);
}

void Preview::NotifyZoom()
{
    // The fraction lives on the stack; Notify processes the event synchronously while it exists.
    ZoomFraction fraction{viewport_.GetZoomNum(), viewport_.GetZoomDen()};
    Notify(PreviewNotifyCode::ZoomChanged, static_cast<long>(viewport_.GetZoomMode()), &fraction);
}

namespace
{
bool TilePixel(const PreviewBlockGrid::TileList& tiles, wxPoint point, uint16_t* values, bool effect)
{
    // The first tile that contains the point answers. If that tile has no pixel there, the result
    // is false without trying other tiles; channels the tile does not fill stay 0.
    for (const auto& tile : tiles)
        if (tile->GetRect().Contains(point))
        {
            short samples[4] = {0, 0, 0, 0};
            if (!(effect ? tile->GetEffectPixel(point, samples) : tile->GetSourcePixel(point, samples)))
                return false;
            for (int i = 0; i < 4; ++i)
                values[i] = uint16_t(samples[i]);
            return true;
        }
    return false;
}
} // namespace

bool Preview::GetOriginalPixel(wxPoint point, uint16_t* values)
{
    // Points outside the visible area are refused before any tile is searched.
    return viewport_.GetVisibleRect().Contains(point) && TilePixel(grid_.GetTiles(), point, values, false);
}

bool Preview::GetFilteredPixel(wxPoint point, uint16_t* values)
{
    return viewport_.GetVisibleRect().Contains(point) && TilePixel(grid_.GetTiles(), point, values, true);
}

void Preview::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                              wxRect*)
{
    using enum PreviewChildEventType;
    const PreviewChildEventType type = event->GetType();
    // The tools hear every event, including removals.
    tools_->OnObjectChanged(type, child, event->GetFlags());
    // A separator change other than removal repaints the whole control; everything else repaints
    // only the image area.
    if (type != Removed && dynamic_cast<PreviewSeparator*>(child))
        Refresh(false);
    else
        RefreshImageArea();
}

bool Preview::AcceptsFocusFromKeyboard() const
{
    return AcceptsFocus() && viewport_.CanPan();
}

void Preview::Rebuild(bool full)
{
    // Without an image the grid is left as it is.
    if (!viewport_.HasImage())
        return;
    grid_.Rebuild({.filterRect = viewport_.GetFilterRect(),
                   .visibleRect = viewport_.GetVisibleRect(),
                   .imageSize = viewport_.GetImageSize(),
                   .zoomNum = viewport_.GetZoomNum(),
                   .zoomDen = viewport_.GetZoomDen(),
                   .printFactor = viewport_.GetPrintFactor(),
                   .colourView = colourView_,
                   .originalShown = ShowsOriginal()},
                  full);
    // A rebuild is always followed by telling the grid which tiles are visible.
    UpdateVisibleTiles();
}

void Preview::InvalidateBuffers(bool refresh)
{
    grid_.InvalidateFiltered();
    UpdateVisibleTiles();
    if (refresh)
        RefreshImageArea();
}

void Preview::UpdateVisibleTiles()
{
    const PreviewViewMode mode = viewport_.GetViewMode();
    // Modes outside Original to SeparatorKept render neither original nor effect.
    const bool known = mode >= PreviewViewMode::Original && mode <= PreviewViewMode::SeparatorKept;
    // Original mode renders the original only. Effect mode renders the effect, plus the original
    // while the hand tool shows it. The other known modes render both.
    grid_.RenderVisible(viewport_.GetVisibleRect(), known && ShowsOriginal(),
                        known && mode != PreviewViewMode::Original);
}

bool Preview::ShowsOriginal() const
{
    // True in every mode except Effect, where it holds only while the hand tool shows the
    // original.
    return viewport_.GetViewMode() != PreviewViewMode::Effect || tools_->HandShowsOriginal();
}

void Preview::ApplySkin(int skin, bool force)
{
    // The same skin is applied again only when forced.
    if (skin == painter_->GetSkin() && !force)
        return;
    painter_->ApplySkin(skin);
    viewport_.SetSkinSizes(painter_->FrameThickness(), painter_->SwapButtonSize());
    Refresh(false);
}

void Preview::SetTitles(const wxString& title, const wxString& secondTitle)
{
    const wxString shortTitle = ShortenTitle(title);
    // Titles are shown only on a framed preview whose shortened title is non-empty, and the second
    // title only together with the first.
    const bool shown = viewport_.IsFramed() && !shortTitle.empty();
    viewport_.SetTitlesShown(shown, shown && !secondTitle.empty());
    painter_->SetTitles(shortTitle, secondTitle);
}

void Preview::OnMouse(wxMouseEvent& event)
{
    tools_->OnMouse(event);
}

void Preview::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
    tools_->OnCaptureLost(event);
}

void Preview::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    painter_->Draw(dc, GetUpdateRegion());
}

void Preview::OnTilePiece(wxCommandEvent& event)
{
    // The tile may have been deleted since it posted the event.
    PreviewTile* tile = grid_.FindTile(event.GetEventObject());
    // Once the whole view shows its latest pixels it is painted at once, not at the toolkit's next
    // frame up to 17 ms later: BM_SliderDrag (app_window_bench) reports the step to paint done.
    if (tile != nullptr && !tile->RenderNextPiece() && grid_.IsSettled(viewport_.GetVisibleRect()))
        Update();
}
