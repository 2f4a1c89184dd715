#include "preview/Preview.h"

#include "engine/interface/FilterRecord.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewFrame.h"
#include "preview/PreviewSeparator.h"
#include "preview/PreviewTile.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"

#include <wx/dcmemory.h>

wxBEGIN_EVENT_TABLE(Preview, wxControl) EVT_PAINT(Preview::OnPaint)
    EVT_ERASE_BACKGROUND(Preview::OnEraseBackground)
        EVT_COMMAND(TilePieceEventId, wxEVT_COMMAND_ENTER, Preview::OnTilePiece)
            EVT_MOUSE_EVENTS(Preview::OnMouse) EVT_MOUSE_CAPTURE_LOST(Preview::OnCaptureLost)
                wxEND_EVENT_TABLE()

                    namespace
{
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

std::unique_ptr<wxBrush> Preview::MakeCheckerBrush()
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
                                                                 .bitmapHelper = bitmapHelper_.get()}),
      viewport_(options.viewMode, options.zoomMode, options.framed), separatorHandle_(options.separatorHandle),
      ownObjects_(std::make_shared<PreviewChildObjectList>(0, wxString())), title_(options.title),
      secondTitle_(options.secondTitle)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    viewport_.SetImage(RecordFilterRect(options.record), RecordImageSize(options.record));
    const bool titleShown = options.framed && !title_.empty();
    viewport_.SetTitlesShown(titleShown, titleShown && !secondTitle_.empty());
    title_ = ShortenTitle(title_);
    if (options.framed && options.skin >= 0 && options.skin <= 2)
        ApplySkin(options.skin, true);

    UpdateViewSize();
    viewport_.SnapZoom(options.zoom.num, options.zoom.den);
    const PreviewArt& art = GetPreviewArt();
    MakeAlphaBitmap(zoomLabelCap_, art.zoomLabelCap, 1.0);
    MakeAlphaBitmap(zoomLabelFill_, art.zoomLabelFill, 1.0);

    viewport_.SetViewCentreAt(wxPoint(0, 0), 0, GetClientSize());
    FollowLayout();
    grid_.SetHasMask(maskFilter_ || (record_ && (record_->haveMask || record_->imageCase == 4)));
    grid_.Start(viewport_.GetZoomDen(), viewport_.HasImage());
    Rebuild(false);
    if (grid_.HasMask())
        checkerBrush_ = MakeCheckerBrush();

    for (PreviewChildObjectList* list : options.lists)
        if (list)
        {
            objectLists_.push_back(list);
            list->AddListener(this);
        }
    ownObjects_->AddListener(this);
    if (viewport_.HasImage())
    {
        CreateSeparator();
        viewport_.FollowSeparatorView();
    }

    handleVertical_ = wxBitmap(art.handleVertical);
    handleVerticalHot_ = wxBitmap(art.handleVerticalHot);
    handleSlanted_ = wxBitmap(art.handleSlanted);
    handleSlantedHot_ = wxBitmap(art.handleSlantedHot);
    rulerLeft_ = wxBitmap(art.rulerLeft);
    rulerRight_ = wxBitmap(art.rulerRight);
    rulerFill_ = wxBitmap(art.rulerFill);
    LayoutWorkingIndicator();
}

Preview::~Preview()
{
    if (GetParent() && GetParent()->IsBeingDeleted())
        grid_.ForgetScheduler();
    else
        for (PreviewChildObjectList* list : objectLists_)
            list->RemoveListener(this);
    DeleteSeparator();
    ownObjects_->RemoveListener(this);
    grid_.ReleaseAll();
}

void Preview::CreateSeparator()
{
    const bool horizontal = viewport_.GetViewMode() == PreviewViewMode::SeparatorHorizontal;
    const wxRect area = viewport_.GetImageArea();
    const wxPoint start = horizontal ? wxPoint(area.width, area.height / 2) : wxPoint(area.width / 2, 0);
    const wxPoint end = horizontal ? wxPoint(0, area.height / 2) : wxPoint(area.width / 2, area.height);
    const wxSize handle = separatorHandle_ ? edgeHandleTop_.GetSize() : wxSize(-1, -1);
    const wxSize size = handle.IsFullySpecified() && handle.x > 0 ? handle : wxSize(-1, -1);
    auto* separator = new PreviewSeparator(ownObjects_.get(), viewport_.GetFilterRect(), GetFont(), area,
                                           GetClientSize(), start, end, false, size.x, size.y);
    separator->SetScale(viewport_.GetPrintFactor());
}

void Preview::DeleteSeparator()
{
    if (ownObjects_->IsEmpty())
        return;
    PreviewChildObject* separator = *ownObjects_->begin();
    if (separator == hoverObject_)
        hoverObject_ = nullptr;
    if (separator == currentObject_)
        currentObject_ = nullptr;
    delete separator;
}

PreviewSeparator* Preview::GetSeparator() const
{
    return ownObjects_->IsEmpty() ? nullptr : dynamic_cast<PreviewSeparator*>(*ownObjects_->begin());
}

void Preview::SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet)
{
    grid_.SetFilter(filter, fullImageSet);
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

void Preview::SetTool(PreviewTool tool)
{
    tool_ = tool;
    SetActiveTool(0);
}

void Preview::SetCustomTool(const wxString& name, const char* const* picture,
                            const char* const* pictureOutside, int hotX, int hotY, int hotXOutside,
                            int hotYOutside)
{
    if (hotX < 0 || hotY < 0)
        hotX = hotY = 6;
    if (hotXOutside < 0 || hotYOutside < 0)
    {
        hotXOutside = hotX;
        hotYOutside = hotY;
    }
    customCursor_ = PreviewChildObject::MakeCursor(picture, hotX, hotY);
    customCursorOutside_ = pictureOutside
                               ? PreviewChildObject::MakeCursor(pictureOutside, hotXOutside, hotYOutside)
                               : *wxSTANDARD_CURSOR;
    customToolName_ = name;
    cursorId_ = PreviewCursor::Object;
    SetTool(tool_ == PreviewTool::None || tool_ == PreviewTool::CustomOrArrow ? PreviewTool::CustomOrArrow
                                                                              : PreviewTool::Custom);
}

void Preview::NotifyPanelButton()
{
    Notify(PreviewNotifyCode::PanelButton);
}

void Preview::NotifyZoom()
{
    ZoomFraction fraction{viewport_.GetZoomNum(), viewport_.GetZoomDen()};
    Notify(PreviewNotifyCode::ZoomChanged, static_cast<long>(viewport_.GetZoomMode()), &fraction);
}

namespace
{
bool TilePixel(const PreviewBlockGrid::TileList& tiles, wxPoint point, uint16_t* values, bool effect)
{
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
    return viewport_.GetVisibleRect().Contains(point) && TilePixel(grid_.GetTiles(), point, values, false);
}

bool Preview::GetFilteredPixel(wxPoint point, uint16_t* values)
{
    return viewport_.GetVisibleRect().Contains(point) && TilePixel(grid_.GetTiles(), point, values, true);
}

wxColour Preview::GetInheritedBackground() const
{
    for (const wxWindow* window = this; window; window = window->GetParent())
        if (window->InheritsBackgroundColour() || window->UseBgCol())
            return window->GetBackgroundColour();
    return GetBackgroundColour();
}

void Preview::ShowWorkingIndicator(bool show)
{
    if (show == working_)
        return;
    working_ = show;
    Refresh(false);
}

void Preview::SetWorkingIndicator(double progress, const wxString& text)
{
    workingProgress_ = progress;
    workingText_ = text;
    LayoutWorkingIndicator();
    Refresh(false);
}

void Preview::SetWorkingProgress(double progress)
{
    workingProgress_ = progress;
    Refresh(false);
}

void Preview::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                              wxRect*)
{
    using enum PreviewChildEventType;
    const PreviewChildEventType type = event->GetType();
    // An object added while the button is held takes the press at once.
    if (type == Added && captured_ && !hoverObject_ && child)
    {
        hoverObject_ = child;
        child->OnLeftDown(pressPoint_ - viewport_.SideOrigin(pressOnFirstSide_),
                          GetViewInfo(event->GetFlags()), this, currentObject_ != nullptr);
    }
    if (type == Removed && child == hoverObject_)
    {
        if (leftDown_)
        {
            captured_ = leftDown_ = false;
            if (HasCapture())
                ReleaseMouse();
        }
        hoverObject_ = nullptr;
        UnsetToolTip();
    }
    if (type == Removed && child == currentObject_)
        currentObject_ = nullptr;
    if (type == Selected)
        currentObject_ = child == hoverObject_ ? child : nullptr;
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
    if (!viewport_.HasImage())
        return;
    grid_.Rebuild({.filterRect = viewport_.GetFilterRect(),
                   .visibleRect = viewport_.GetVisibleRect(),
                   .imageSize = viewport_.GetImageSize(),
                   .zoomNum = viewport_.GetZoomNum(),
                   .zoomDen = viewport_.GetZoomDen(),
                   .printFactor = viewport_.GetPrintFactor(),
                   .colourView = colourView_},
                  full);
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
    const bool known = mode >= PreviewViewMode::Original && mode <= PreviewViewMode::SeparatorKept;
    grid_.RenderVisible(viewport_.GetVisibleRect(), known, known && mode != PreviewViewMode::Original);
}
