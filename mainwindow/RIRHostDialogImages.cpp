#include "mainwindow/RIRHostDialog.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/config.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "host/HostCallbacks.h"
#include "host/ImageLoadError.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ImageInfoText.h"
#include "mainwindow/MainWindowButtons.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/UpdateChecker.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewControlPanel.h"
#include "preview/PreviewPanelSettings.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/draw/ColourConverterSimple.h"
#include "widgets/loc/Localize.h"

namespace
{
constexpr int FirstDisplayDelayMs = 500;
constexpr int FirstDisplayRetryMs = 300;
constexpr int LoadProgressPollMs = 300;
// Rebuild the preview's buffers and tiles around the kept centre.
constexpr int RebuildViewFlags = 0x900;
} // namespace

void RIRHostDialog::BindImageEvents()
{
    Bind(wxEVT_ACTIVATE, &RIRHostDialog::OnActivate, this);
    Bind(wxEVT_TIMER, &RIRHostDialog::OnFirstDisplayTimer, this, RIRHostDialogId::FirstDisplayTimer);
    Bind(wxEVT_TIMER, &RIRHostDialog::OnLoadProgressTimer, this, RIRHostDialogId::LoadProgressTimer);
    Bind(wxEVT_BUTTON, &RIRHostDialog::OnPreviousImage, this, RIRHostDialogId::Previous);
    Bind(wxEVT_BUTTON, &RIRHostDialog::OnNextImage, this, RIRHostDialogId::Next);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnImageLoaded, this, RIRHostDialogId::ImageLoaded);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnImageLoadResult, this, RIRHostDialogId::LoadErrors);
    Bind(wxEVT_MENU, &RIRHostDialog::OnCloseMenu, this, RIRHostDialogId::CloseImage);
    BindFinishEvents();
}

void RIRHostDialog::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!firstActivation)
        return;
    // The first delivery below may start the image's load.
    if (callbacks != nullptr && !finish_.Sequence().IsClosing())
        callbacks->enableImageLoading(true);
    ApplyZoomDefault();
    if (finish_.Sequence().IsClosing())
        return;
    // An image that already failed to load is not waited for.
    const bool withImages = stepping_.Run().GetImageCount() > 0 && !IsCurrentUnloadable();
    if (!hasImage && finish_.Sequence().GetState() == FinishSequence::Editing && withImages)
    {
        stepping_.StartTimer(ImageStepping::Timer::FirstDisplay, FirstDisplayDelayMs);
        // An image already on show can be finished; one still to come cannot.
        buttonPanel->EnableButton(RIRHostDialogId::OK, false);
    }
    stepping_.SetLoadingShown(withImages);
    ShowLoadProgress();
    ::ScheduleUpdateCheck(this);

    firstActivation = false;
}

void RIRHostDialog::OnFirstDisplayTimer(wxTimerEvent&)
{
    if (stepping_.Run().GetImageCount() < 1)
        return;
    ApplyZoomDefault();
    if (hasImage)
        ApplyImageSettings(stepping_.Run().GetCurrentIndex());
}

void RIRHostDialog::OnLoadProgressTimer(wxTimerEvent&)
{
    double progress = 0.0;
    const bool loading = callbacks != nullptr && callbacks->getLoadProgress(&progress);
    if (!stepping_.HasTimer(ImageStepping::Timer::LoadProgress))
        return;
    if (loading)
    {
        preview->Painter().SetWorkingProgress(progress);
        stepping_.StartTimer(ImageStepping::Timer::LoadProgress, LoadProgressPollMs);
        return;
    }
    preview->Painter().SetWorkingProgress(1.0);
    stepping_.DropTimer(ImageStepping::Timer::LoadProgress);
}

void RIRHostDialog::ShowLoadProgress()
{
    preview->Painter().SetWorkingIndicator(0.0, Localize("@RIRHost.ImageLoading.Message"));
    preview->Painter().ShowWorkingIndicator(stepping_.IsLoadingShown());
    if (stepping_.IsLoadingShown())
        stepping_.StartTimer(ImageStepping::Timer::LoadProgress, LoadProgressPollMs);
}

void RIRHostDialog::ApplyZoomDefault()
{
    if (!HasFilter() || hasImage || stepping_.IsDisplayDeferred() || stepping_.Run().IsLoadInProgress() ||
        !finish_.Sequence().AllowsDisplay())
        return;
    if (!DeliverCurrentImage())
        return;
    const qorSize size = GetRecordImageSize(record);
    if (size.width < 1 || size.height < 1)
    {
        // The image is not in yet: the first-display timer tries again.
        if (stepping_.HasTimer(ImageStepping::Timer::FirstDisplay))
            stepping_.StartTimer(ImageStepping::Timer::FirstDisplay, FirstDisplayRetryMs);
        return;
    }
    if (stepping_.HasTimer(ImageStepping::Timer::FirstDisplay))
    {
        stepping_.DropTimer(ImageStepping::Timer::FirstDisplay);
        buttonPanel->EnableButton(RIRHostDialogId::OK, true);
        stepping_.SetLoadingShown(false);
        preview->Painter().ShowWorkingIndicator(false);
    }
    if (threadManager->IsBusy())
    {
        stepping_.SetDisplayDeferred(true);
        return;
    }

    const qorRect rect = GetRecordFilterRect(record);
    SetSizeDefinitionMaximum(0.9 * std::max(rect.width, rect.height));
    TellFilterOfImage();
    imageColourModel =
        ImageColourModel(record->imageMode) == ColourSpace::Gray ? ColourSpace::Gray : ColourSpace::RGB;
    controlPanel->SetImageModeValue(imageColourModel);

    auto imageSet = std::make_unique<FullImageBufferSet>(record, colourConverter.get(), filterObject, 8,
                                                         threadManager.get(), true);
    threadManager->SetBufferSet(imageSet.get());
    preview->SetFilter(filterObject, imageSet.get());
    if (navigator != nullptr)
        navigator->SetFilter(filterObject, imageSet.get());
    fullImageSet = std::move(imageSet);
    hasImage = true;
    threadManager->SetRunning(true);

    wxString fileName;
    const wxString info = ImageInfoText(&fileName);
    preview->SetTitles(fileName, info);
    preview->SetupImage();
    if (navigator != nullptr)
        navigator->SetupImage();
    if (zoomDefaultPending)
    {
        zoomDefaultPending = false;
        ApplyStartZoom();
    }
}

// An image still to be copied or decoded comes in on the loading thread, whose end shows it; one
// already in is only placed in the record here. Either counts as a load meanwhile, so that a Cancel
// stops it and closes the window after it. False when nothing more is to be shown now: the load
// runs, the window closes, another image was asked for, or the image could not be loaded.
bool RIRHostDialog::DeliverCurrentImage()
{
    if (callbacks == nullptr)
        return true;
    if (!finish_.Sequence().AllowsLoad())
    {
        callbacks->callAdvanceState();
        return true;
    }
    if (stepping_.Run().BeginLoad(true, false) != ImageRun::Load::Start)
        return false;
    if (callbacks->getLoadProgress(nullptr))
    {
        StartLoadThread();
        return false;
    }
    callbacks->callAdvanceState();
    const bool failed = CurrentLoadFailed();
    const ImageRun::Loaded loaded = stepping_.Run().EndLoad();
    if (finish_.Sequence().IsClosing())
    {
        FollowFinish(finish_.Sequence().OnLoadEnded(threadManager->IsBusy()));
        return false;
    }
    if (loaded == ImageRun::Loaded::LoadAgain)
    {
        LoadCurrentImage();
        return false;
    }
    if (loaded == ImageRun::Loaded::ShowImage && failed)
        EndFailedLoad();
    return loaded == ImageRun::Loaded::ShowImage && !failed;
}

// The load ended without an image: the host has given up on it.
bool RIRHostDialog::CurrentLoadFailed() const
{
    const qorSize size = GetRecordImageSize(record);
    return (size.width < 1 || size.height < 1) && callbacks != nullptr &&
           !callbacks->getLoadProgress(nullptr);
}

// The image that could not be loaded is reported and kept out of the writer; the window goes on
// with the others. The store never held its settings, so none are stored for it.
void RIRHostDialog::EndFailedLoad()
{
    stepping_.MarkUnloadable(CurrentImageEntry());
    stepping_.DropTimers();
    stepping_.SetLoadingShown(false);
    preview->Painter().ShowWorkingIndicator(false);
    buttonPanel->EnableButton(RIRHostDialogId::OK, true);
    stepping_.Run().ImageShown();
    stepping_.Run().StepDone();
    stepping_.Failures().AddImageName(wxString::FromUTF8(callbacks->getImagePath()));
    if (const std::optional<wxString> report = stepping_.Failures().Take(ImageLoadGeneral, false))
        ShowError(this, *report);
}

bool RIRHostDialog::IsCurrentUnloadable() const
{
    const std::shared_ptr<ImageParameters> image = CurrentImageEntry();
    return image && stepping_.IsUnloadable(*image);
}

std::shared_ptr<ImageParameters> RIRHostDialog::CurrentImageEntry() const
{
    const std::int32_t index = stepping_.Run().GetCurrentIndex();
    if (images == nullptr || index < 0 || static_cast<std::size_t>(index) >= images->size())
        return nullptr;
    return (*images)[static_cast<std::size_t>(index)];
}

// The zoom the user chose for new windows, once per window: later images keep the zoom in use.
void RIRHostDialog::ApplyStartZoom()
{
    const PreviewPanelSettings settings = ReadPreviewPanelSettings(wxConfigBase::Get(false), 0);
    const PreviewZoomMode zoom = settings.zoomMode;
    const bool fit = zoom == PreviewZoomMode::Fit;
    const int num = fit ? 0 : settings.scaleNum;
    const int den = fit ? 0 : settings.scaleDen;
    preview->SetZoom(num, den, 1.0);
    preview->SetZoomMode(zoom);
    preview->UpdateViewSize();
    preview->SetViewCentre(preview->GetViewCentre(), RebuildViewFlags);
    controlPanel->SetScale(num, den);
    controlPanel->SetZoomMode(zoom);

    int shownNum = 0, shownDen = 0;
    preview->GetZoom(&shownNum, &shownDen);
    ShowNavigatorAsLoupe(fit || (zoom == PreviewZoomMode::Fraction && shownDen != 1));
}

// A pick of the loupe's lock point makes no sense on the navigator: it ends.
void RIRHostDialog::ShowNavigatorAsLoupe(bool loupe)
{
    if (navigator == nullptr)
        return;
    if (!loupe && navigator->IsPickingLockPoint())
    {
        navigator->SetLoupeFollowing(true);
        controlPanel->RestoreTool();
    }
    navigator->SetLoupeMode(loupe, false);
    navigatorPanel->SetCaption(navigator, Localize(loupe ? "@RIRHost.CtrlPanel.View.Loupe.Title"
                                                         : "@RIRHost.CtrlPanel.View.Navigator.Title"));
}

// The filter object works on the record's image from here on: its size, area and mode.
void RIRHostDialog::TellFilterOfImage()
{
    const qorSize size = GetRecordImageSize(record);
    const qorRect rect = GetRecordFilterRect(record);
    filterObject->ResetCaches();
    filterObject->SetImageSize(wxSize(size.width, size.height));
    filterObject->SetImageRect(wxRect(rect.x, rect.y, rect.width, rect.height));
    filterObject->SetHostImageMode(record->imageMode);
}

void RIRHostDialog::ClearImageDisplay()
{
    hasImage = false;
    stepping_.SetDisplayDeferred(false);
    if (!HasFilter())
        return;
    SetSizeDefinitionMaximum(0);
    filterObject->ResetCaches();
    filterObject->SetImageSize(wxSize(0, 0));
    filterObject->SetImageRect(wxRect(0, 0, 0, 0));
    threadManager->Pause();
    preview->ClearImage();
    if (navigator != nullptr)
        navigator->ClearImage();
}

// Only the values the store really holds for that image are kept: during a load, or for an image
// that never loaded, the store holds what the image before left, without its points.
void RIRHostDialog::StoreImageSettings(std::int32_t index)
{
    if (images != nullptr && index == settingsHeldFor && static_cast<std::size_t>(index) < images->size())
        ::StoreImageSettings(*store, *(*images)[static_cast<std::size_t>(index)]);
    settingsHeldFor = -1;
    RemoveAllControlPoints(filterEntry);
}

void RIRHostDialog::ShowImageNavigation(std::int32_t index)
{
    const ImageNavigation navigation = NavigationFor(index, stepping_.Run().GetImageCount());
    buttonPanel->SetNavigationState(navigation.previous, navigation.next, navigation.text);
}

// A window without a filter shows no image: the run only keeps its count.
void RIRHostDialog::LoadCurrentImage()
{
    if (!HasFilter())
        return;
    switch (stepping_.Run().BeginLoad(finish_.Sequence().AllowsLoad(), threadManager->IsBusy()))
    {
    case ImageRun::Load::Later:
        return;
    case ImageRun::Load::PauseWorker:
        // The worker's notification starts the load.
        threadManager->Pause();
        return;
    case ImageRun::Load::Start:
        break;
    }
    buttonPanel->EnableButton(RIRHostDialogId::OK, false);
    ClearImageDisplay();
    ShowImageNavigation(stepping_.Run().GetCurrentIndex());
    callbacks->selectImage(stepping_.Run().GetCurrentIndex());
    StartLoadThread();
}

void RIRHostDialog::StartLoadThread()
{
    stepping_.StartLoad(callbacks);
    stepping_.SetLoadingShown(callbacks->getLoadProgress(nullptr));
    ShowLoadProgress();
}

void RIRHostDialog::OnImageLoaded(wxCommandEvent&)
{
    stepping_.JoinLoad();
    // Asked before the load ends: the host's answer may admit waiting images, which must find a
    // load still under way.
    const bool failed = CurrentLoadFailed();
    const ImageRun::Loaded loaded = stepping_.Run().EndLoad();
    if (finish_.Sequence().IsClosing())
    {
        // Nothing more is shown: the window only waited for the load to end.
        FollowFinish(finish_.Sequence().OnLoadEnded(threadManager->IsBusy()));
        return;
    }
    if (loaded == ImageRun::Loaded::LoadAgain)
    {
        LoadCurrentImage();
        return;
    }
    if (loaded == ImageRun::Loaded::ShowImage && failed)
    {
        EndFailedLoad();
        return;
    }
    if (loaded == ImageRun::Loaded::ShowImage)
    {
        ApplyZoomDefault();
        if (hasImage)
        {
            if (!stepping_.IsDisplayDeferred())
            {
                ApplyImageSettings(stepping_.Run().GetCurrentIndex());
                stepping_.Run().ImageShown();
            }
            preview->BuildZoomSteps();
        }
        buttonPanel->EnableButton(RIRHostDialogId::OK, true);
    }
    stepping_.SetLoadingShown(false);
    preview->Painter().ShowWorkingIndicator(false);
    stepping_.Run().StepDone();
    if (const std::optional<wxString> report = stepping_.Failures().TakeAfterLoad())
        ShowError(this, *report);
}

void RIRHostDialog::OnPreviousImage(wxCommandEvent&)
{
    StepImage(-1);
}

void RIRHostDialog::OnNextImage(wxCommandEvent&)
{
    StepImage(+1);
}

void RIRHostDialog::StepImage(int direction)
{
    switch (stepping_.Run().StepBy(direction, finish_.Sequence().GetState() != FinishSequence::Editing))
    {
    case ImageRun::Step::Ignored:
        return;
    case ImageRun::Step::NavigationOnly:
        ShowImageNavigation(stepping_.Run().GetRequestedIndex());
        return;
    case ImageRun::Step::StoreAndLoad:
        StoreImageSettings(stepping_.Run().GetCurrentIndex());
        // Nothing recorded for one image, the removals just made included, may reach the next.
        history.Clear();
        LoadCurrentImage();
        return;
    }
}

void RIRHostDialog::SetImageCount(std::int32_t count)
{
    const ImageRun::CountChange change = stepping_.Run().SetImageCount(count);
    if (images != nullptr)
        SpreadImageSettings(*store, *images, change.oldCount);
    const DialogButtonSpec ok = MainWindowButtonSpecs(count, false).at(DialogButtonKind::OK);
    buttonPanel->SetButton(RIRHostDialogId::OK, ok.label, ok.tooltip, ok.enabled);
    if (change.clearDisplay)
    {
        ShowImageNavigation(0);
        ClearImageDisplay();
    }
    else
    {
        if (change.storeCurrent)
        {
            StoreImageSettings(stepping_.Run().GetCurrentIndex());
            history.Clear();
        }
        ShowImageNavigation(stepping_.Run().GetRequestedIndex());
        if (change.load)
            LoadCurrentImage();
    }
    buttonPanel->ShowNavigation(ShowsImageNavigation(count));
}

void RIRHostDialog::AddImageName(const wxString& path, std::int32_t code, bool post)
{
    stepping_.Failures().AddImageName(path);
    if (!post)
        return;
    auto* report = new wxCommandEvent(wxEVT_COMMAND_ENTER, RIRHostDialogId::LoadErrors);
    report->SetInt(code);
    wxQueueEvent(GetEventHandler(), report);
}

// A report that arrives during a load is kept and shown once the load has ended.
void RIRHostDialog::OnImageLoadResult(wxCommandEvent& event)
{
    // A closing window has nobody to tell, and would be deleted under the report's own event loop.
    if (finish_.Sequence().IsClosing() || wxTheApp->IsScheduledForDestruction(this))
        return;
    if (const std::optional<wxString> report =
            stepping_.Failures().Take(event.GetInt(), stepping_.Run().IsLoadInProgress()))
        ShowError(this, *report);
}

void RIRHostDialog::OnCloseMenu(wxCommandEvent&)
{
    if (stepping_.Run().IsLoadInProgress() || finish_.Sequence().GetState() != FinishSequence::Editing ||
        finish_.Sequence().IsClosing())
        return;
    if (IsFullScreen())
        ShowFullScreen(false, wxFULLSCREEN_ALL);
    settingsHeldFor = -1;
    RemoveAllControlPoints(filterEntry);
    history.Clear();
    // The list tells the window the new count, which loads the image that takes this one's place.
    callbacks->removeImage(stepping_.Run().GetCurrentIndex());
}

void RIRHostDialog::RemoveAllControlPoints(const wxString& filterEntry)
{
    if (!HasFilter())
        return;
    tools_->EndPlacement();
    PreviewChildObjectList* list = GetObjectList(registry->GetFilterIndex(filterEntry));
    while (list != nullptr && !list->IsEmpty())
    {
        PreviewChildObject* object = *list->begin();
        list->Remove(object);
        if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object))
            points_->RemoveControlPointParameters(filterEntry, point->GetId(), true);
        delete object;
    }
    // The settings were stored before: a count left behind would make points of nothing.
    store->SetInt(filterEntry + ".HandleCount", 0);
    controlPointColumn->Refit();
    points_->UpdateControlPointControls();
}
