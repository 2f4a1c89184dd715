/*
 * Keeps the previews, navigator and worker on the current image. SetUpImage gives the filter the
 * record's image, then builds a fresh whole-image buffer set. It points the worker, preview and
 * navigator at the new set, then sets the titles and, for the first image, the saved zoom.
 * ClearImageDisplay empties the filter and previews and pauses the worker. The navigator is
 * optional, so each use checks it for null.
 */
#include "mainwindow/ImageDisplay.h"

#include <algorithm>

#include <wx/config.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "engine/interface/FilterRecord.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ImageInfoText.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"
#include "preview/PreviewPanelSettings.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/draw/ColourConverterSimple.h"
#include "widgets/loc/Localize.h"

namespace
{
// Rebuild the preview's buffers and tiles around the kept centre.
constexpr int RebuildViewFlags = 0x900;
} // namespace

ImageDisplay::ImageDisplay(ImageDisplayParts parts, FirstImage first)
    : parts_(parts), imageSet_(std::move(first.imageSet)), worker_(std::move(first.worker)),
      colourModel_(first.colourModel), hasImage_(first.shown)
{
}

ImageDisplay::~ImageDisplay()
{
    StopWorker();
}

void ImageDisplay::StopWorker()
{
    // The set forgets the worker before the worker is destroyed.
    imageSet_->SetThreadManager(nullptr);
    worker_.reset();
}

bool ImageDisplay::IsWorkerBusy() const
{
    // False once the worker is stopped.
    return worker_ && worker_->IsBusy();
}

void ImageDisplay::SetUpImage()
{
    FilterRecord* record = parts_.record;
    const qorRect rect = GetRecordFilterRect(record);
    // The size slider's maximum is 90% of the filter area's longer side: a 4000 x 3000 area gives
    // 3600.
    SetSizeDefinitionMaximum(0.9 * std::max(rect.width, rect.height));
    TellFilterOfImage(*parts_.filter, *record);
    colourModel_ =
        ImageColourModel(record->imageMode) == ColourSpace::Gray ? ColourSpace::Gray : ColourSpace::RGB;
    parts_.controlPanel->SetImageModeValue(colourModel_);

    // The new set is attached to the worker, preview and navigator before the assignment destroys
    // the old one, so none of them is left pointing at it.
    auto imageSet =
        std::make_unique<FullImageBufferSet>(record, parts_.converter, parts_.filter, 8, worker_.get(), true);
    worker_->SetBufferSet(imageSet.get());
    parts_.preview->SetFilter(parts_.filter, imageSet.get());
    if (parts_.navigator != nullptr)
        parts_.navigator->SetFilter(parts_.filter, imageSet.get());
    imageSet_ = std::move(imageSet);
    hasImage_ = true;
    // The worker runs only once it and the previews know the new set.
    worker_->SetRunning(true);

    wxString fileName;
    const wxString info = QueryImageInfo(parts_.callbacks, &fileName);
    parts_.preview->SetTitles(fileName, info);
    parts_.preview->SetupImage();
    if (parts_.navigator != nullptr)
        parts_.navigator->SetupImage();
    if (zoomDefaultPending_)
    {
        zoomDefaultPending_ = false;
        ApplyStartZoom();
    }
}

void ImageDisplay::ClearImageDisplay()
{
    hasImage_ = false;
    SetSizeDefinitionMaximum(0);
    parts_.filter->ResetCaches();
    parts_.filter->SetImageSize(wxSize(0, 0));
    parts_.filter->SetImageRect(wxRect(0, 0, 0, 0));
    // The worker is paused, not stopped, so a later SetUpImage can run it again.
    worker_->Pause();
    parts_.preview->ClearImage();
    if (parts_.navigator != nullptr)
        parts_.navigator->ClearImage();
}

void ImageDisplay::ApplyStartZoom()
{
    Preview& preview = *parts_.preview;
    // Fit passes a 0/0 scale on; the other modes use the saved fraction.
    const PreviewPanelSettings settings = ReadPreviewPanelSettings(wxConfigBase::Get(false), 0);
    const PreviewZoomMode zoom = settings.zoomMode;
    const bool fit = zoom == PreviewZoomMode::Fit;
    const int num = fit ? 0 : settings.scaleNum;
    const int den = fit ? 0 : settings.scaleDen;
    preview.SetZoom(num, den, 1.0);
    preview.SetZoomMode(zoom);
    preview.UpdateViewSize();
    preview.SetViewCentre(preview.GetViewCentre(), RebuildViewFlags);
    parts_.controlPanel->SetScale(num, den);
    parts_.controlPanel->SetZoomMode(zoom);

    // The loupe shows for Fit, or for a fraction whose shown denominator is not 1: a zoom of 1/2
    // shows the loupe, 2/1 the navigator.
    int shownNum = 0, shownDen = 0;
    preview.GetZoom(&shownNum, &shownDen);
    ShowNavigatorAsLoupe(fit || (zoom == PreviewZoomMode::Fraction && shownDen != 1));
}

void ImageDisplay::ShowNavigatorAsLoupe(bool loupe)
{
    Navigator* navigator = parts_.navigator;
    if (navigator == nullptr)
        return;
    // Leaving loupe mode while the lock point is being picked sets the loupe back to following and
    // restores the panel's tool.
    if (!loupe && navigator->IsPickingLockPoint())
    {
        navigator->SetLoupeFollowing(true);
        parts_.controlPanel->RestoreTool();
    }
    navigator->SetLoupeMode(loupe, false);
    parts_.navigatorPanel->SetCaption(navigator, Localize(loupe ? "@RIRHost.CtrlPanel.View.Loupe.Title"
                                                                : "@RIRHost.CtrlPanel.View.Navigator.Title"));
}

void ImageDisplay::InvalidatePreviews(bool refresh)
{
    imageSet_->Invalidate();
    // The preview's blocks queue ahead of the loupe's: they are what the user watches.
    parts_.preview->InvalidateBuffers(refresh);
    if (parts_.navigator != nullptr)
        parts_.navigator->InvalidateBuffers();
}

void TellFilterOfImage(FilterObject& filter, const FilterRecord& record)
{
    const qorSize size = GetRecordImageSize(&record);
    const qorRect rect = GetRecordFilterRect(&record);
    // The caches are reset before the new size, rect and mode are set.
    filter.ResetCaches();
    filter.SetImageSize(wxSize(size.width, size.height));
    filter.SetImageRect(wxRect(rect.x, rect.y, rect.width, rect.height));
    filter.SetHostImageMode(record.imageMode);
}

bool RecordHasImage(const FilterRecord* record)
{
    if (record == nullptr)
        return false;
    const qorSize size = GetRecordImageSize(record);
    // A 0 x 5 image counts as no image.
    return size.width >= 1 && size.height >= 1;
}
