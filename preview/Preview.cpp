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
      m_maskFilter(options.maskFilter), m_record(options.record),
      m_bitmapHelper(std::make_shared<BitmapHelperWin>()), grid_({.owner = this,
                                                                  .record = options.record,
                                                                  .filter = options.filter,
                                                                  .maskFilter = options.maskFilter,
                                                                  .converter = options.converter,
                                                                  .threadManager = options.threadManager,
                                                                  .fullImageSet = options.fullImageSet,
                                                                  .bitmapHelper = m_bitmapHelper.get()}),
      m_filterRect(RecordFilterRect(options.record)), m_imageSize(RecordImageSize(options.record)),
      m_viewMode(options.viewMode), m_split(IsSplitView(options.viewMode)),
      m_separatorHandle(options.separatorHandle),
      m_ownObjects(std::make_shared<PreviewChildObjectList>(0, wxString())), m_framed(options.framed),
      m_zoomMode(options.zoomMode), m_title(options.title), m_secondTitle(options.secondTitle)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_autoSplit = m_imageSize.x > m_imageSize.y ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
    m_hasImage = m_imageSize.x >= 1 && m_imageSize.y >= 1;
    m_showTitle = m_framed && !m_title.empty();
    m_showSecondTitle = m_showTitle && !m_secondTitle.empty();
    m_title = ShortenTitle(m_title);
    if (m_framed && options.skin >= 0 && options.skin <= 2)
        ApplySkin(options.skin, true);

    UpdateViewSize();
    SnapZoom(options.zoom.num, options.zoom.den);
    const PreviewArt& art = GetPreviewArt();
    MakeAlphaBitmap(m_zoomLabelCap, art.zoomLabelCap, 1.0);
    MakeAlphaBitmap(m_zoomLabelFill, art.zoomLabelFill, 1.0);

    SetViewCentreAt(wxPoint(0, 0), 0);
    grid_.SetHasMask(m_maskFilter || (m_record && (m_record->haveMask || m_record->imageCase == 4)));
    grid_.Start(m_zoomDen, m_hasImage);
    Rebuild(false);
    if (grid_.HasMask())
        m_checkerBrush = MakeCheckerBrush();

    for (PreviewChildObjectList* list : options.lists)
        if (list)
        {
            m_objectLists.push_back(list);
            list->AddListener(this);
        }
    m_ownObjects->AddListener(this);
    if (m_hasImage)
    {
        CreateSeparator();
        m_separatorView = IsSeparatorView(m_viewMode);
    }

    m_handleVertical = wxBitmap(art.handleVertical);
    m_handleVerticalHot = wxBitmap(art.handleVerticalHot);
    m_handleSlanted = wxBitmap(art.handleSlanted);
    m_handleSlantedHot = wxBitmap(art.handleSlantedHot);
    m_rulerLeft = wxBitmap(art.rulerLeft);
    m_rulerRight = wxBitmap(art.rulerRight);
    m_rulerFill = wxBitmap(art.rulerFill);
    LayoutWorkingIndicator();
}

Preview::~Preview()
{
    if (GetParent() && GetParent()->IsBeingDeleted())
        grid_.ForgetScheduler();
    else
        for (PreviewChildObjectList* list : m_objectLists)
            list->RemoveListener(this);
    DeleteSeparator();
    m_ownObjects->RemoveListener(this);
    grid_.ReleaseAll();
}

void Preview::CreateSeparator()
{
    const bool horizontal = m_viewMode == PreviewViewMode::SeparatorHorizontal;
    const wxPoint start =
        horizontal ? wxPoint(m_imageArea.width, m_imageArea.height / 2) : wxPoint(m_imageArea.width / 2, 0);
    const wxPoint end =
        horizontal ? wxPoint(0, m_imageArea.height / 2) : wxPoint(m_imageArea.width / 2, m_imageArea.height);
    const wxSize handle = m_separatorHandle ? m_edgeHandleTop.GetSize() : wxSize(-1, -1);
    const wxSize size = handle.IsFullySpecified() && handle.x > 0 ? handle : wxSize(-1, -1);
    auto* separator = new PreviewSeparator(m_ownObjects.get(), m_filterRect, GetFont(), m_imageArea,
                                           GetClientSize(), start, end, false, size.x, size.y);
    separator->SetScale(m_printFactor);
}

void Preview::DeleteSeparator()
{
    if (m_ownObjects->IsEmpty())
        return;
    PreviewChildObject* separator = *m_ownObjects->begin();
    if (separator == m_hoverObject)
        m_hoverObject = nullptr;
    if (separator == m_currentObject)
        m_currentObject = nullptr;
    delete separator;
}

PreviewSeparator* Preview::GetSeparator() const
{
    return m_ownObjects->IsEmpty() ? nullptr : dynamic_cast<PreviewSeparator*>(*m_ownObjects->begin());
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
        *num = m_zoomNum;
    if (den)
        *den = m_zoomDen;
}

void Preview::SetTool(PreviewTool tool)
{
    m_tool = tool;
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
    m_customCursor = PreviewChildObject::MakeCursor(picture, hotX, hotY);
    m_customCursorOutside = pictureOutside
                                ? PreviewChildObject::MakeCursor(pictureOutside, hotXOutside, hotYOutside)
                                : *wxSTANDARD_CURSOR;
    m_customToolName = name;
    m_cursorId = PreviewCursor::Object;
    SetTool(m_tool == PreviewTool::None || m_tool == PreviewTool::CustomOrArrow ? PreviewTool::CustomOrArrow
                                                                                : PreviewTool::Custom);
}

void Preview::NotifyPanelButton()
{
    Notify(PreviewNotifyCode::PanelButton);
}

void Preview::NotifyZoom()
{
    ZoomFraction fraction{m_zoomNum, m_zoomDen};
    Notify(PreviewNotifyCode::ZoomChanged, static_cast<long>(m_zoomMode), &fraction);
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
    return m_visibleRect.Contains(point) && TilePixel(grid_.GetTiles(), point, values, false);
}

bool Preview::GetFilteredPixel(wxPoint point, uint16_t* values)
{
    return m_visibleRect.Contains(point) && TilePixel(grid_.GetTiles(), point, values, true);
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
    if (show == m_working)
        return;
    m_working = show;
    Refresh(false);
}

void Preview::SetWorkingIndicator(double progress, const wxString& text)
{
    m_workingProgress = progress;
    m_workingText = text;
    LayoutWorkingIndicator();
    Refresh(false);
}

void Preview::SetWorkingProgress(double progress)
{
    m_workingProgress = progress;
    Refresh(false);
}

PreviewViewInfo Preview::GetViewInfo(int flags) const
{
    PreviewViewInfo info;
    info.m_filterRect = m_filterRect;
    info.m_visibleRect = m_visibleRect;
    info.m_offset = m_offset;
    info.m_zoomNum = m_zoomNum;
    info.m_zoomDen = m_zoomDen;
    info.m_printFactor = m_printFactor;
    info.m_flags = flags;
    return info;
}

void Preview::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                              wxRect*)
{
    using enum PreviewChildEventType;
    const PreviewChildEventType type = event->GetType();
    // An object added while the button is held takes the press at once.
    if (type == Added && m_captured && !m_hoverObject && child)
    {
        m_hoverObject = child;
        child->OnLeftDown(m_pressPoint - (m_pressOnFirstSide ? m_imageArea : m_secondArea).GetTopLeft(),
                          GetViewInfo(event->GetFlags()), this, m_currentObject != nullptr);
    }
    if (type == Removed && child == m_hoverObject)
    {
        if (m_leftDown)
        {
            m_captured = m_leftDown = false;
            if (HasCapture())
                ReleaseMouse();
        }
        m_hoverObject = nullptr;
        UnsetToolTip();
    }
    if (type == Removed && child == m_currentObject)
        m_currentObject = nullptr;
    if (type == Selected)
        m_currentObject = child == m_hoverObject ? child : nullptr;
    if (type != Removed && dynamic_cast<PreviewSeparator*>(child))
        Refresh(false);
    else
        RefreshImageArea();
}

bool Preview::AcceptsFocusFromKeyboard() const
{
    return AcceptsFocus() &&
           (m_visibleRect.width < m_filterRect.width || m_visibleRect.height < m_filterRect.height);
}

void Preview::Rebuild(bool full)
{
    if (!m_hasImage)
        return;
    grid_.Rebuild({.filterRect = m_filterRect,
                   .visibleRect = m_visibleRect,
                   .imageSize = m_imageSize,
                   .zoomNum = m_zoomNum,
                   .zoomDen = m_zoomDen,
                   .printFactor = m_printFactor,
                   .colourView = m_colourView},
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
    const bool known =
        m_viewMode >= PreviewViewMode::Original && m_viewMode <= PreviewViewMode::SeparatorKept;
    grid_.RenderVisible(m_visibleRect, known, known && m_viewMode != PreviewViewMode::Original);
}
