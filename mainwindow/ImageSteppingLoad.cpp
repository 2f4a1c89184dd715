// The loads of the image stepping: an image brought in on the loading thread, shown once it is in
// and the worker is idle, or reported when it could not be loaded.
#include "mainwindow/ImageStepping.h"

#include <wx/toplevel.h>

#include "engine/interface/FilterRecord.h"
#include "host/HostCallbacks.h"
#include "host/ImageLoadError.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "preview/FilterThreadManager.h"
#include "preview/Preview.h"
#include "widgets/controls/DialogButtonPanel.h"

namespace
{
constexpr int FirstDisplayRetryMs = 300;
} // namespace

void ImageStepping::ApplyZoomDefault()
{
    if (display_ == nullptr || display_->HasImage() || displayDeferred_ || run_.IsLoadInProgress() ||
        !finish_->AllowsDisplay())
        return;
    if (!DeliverCurrentImage())
        return;
    const qorSize size = GetRecordImageSize(parts_.record);
    if (size.width < 1 || size.height < 1)
    {
        // The image is not in yet: the first-display timer tries again.
        if (HasTimer(Timer::FirstDisplay))
            StartTimer(Timer::FirstDisplay, FirstDisplayRetryMs);
        return;
    }
    if (HasTimer(Timer::FirstDisplay))
    {
        DropTimer(Timer::FirstDisplay);
        parts_.buttons->EnableButton(RIRHostDialogId::OK, true);
        loadingShown_ = false;
        parts_.preview->Painter().ShowWorkingIndicator(false);
    }
    if (display_->IsWorkerBusy())
    {
        displayDeferred_ = true;
        return;
    }
    display_->SetUpImage();
}

// An image still to be copied or decoded comes in on the loading thread, whose end shows it; one
// already in is only placed in the record here. Either counts as a load meanwhile, so that a Cancel
// stops it and closes the window after it. False when nothing more is to be shown now: the load
// runs, the window closes, another image was asked for, or the image could not be loaded.
bool ImageStepping::DeliverCurrentImage()
{
    HostCallbacks* callbacks = parts_.callbacks;
    if (callbacks == nullptr)
        return true;
    if (!finish_->AllowsLoad())
    {
        callbacks->callAdvanceState();
        return true;
    }
    if (run_.BeginLoad(true, false) != ImageRun::Load::Start)
        return false;
    // The first image may be in already, read while the window was built: its display still comes
    // from the loading thread's end, where a shown image gets its settings, zoom steps and buttons.
    if (firstActivation_ || callbacks->getLoadProgress(nullptr))
    {
        StartLoadThread();
        return false;
    }
    callbacks->callAdvanceState();
    const bool failed = CurrentLoadFailed();
    const ImageRun::Loaded loaded = run_.EndLoad();
    if (finish_->IsClosing())
    {
        EndLoadWhileClosing();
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
bool ImageStepping::CurrentLoadFailed() const
{
    const qorSize size = GetRecordImageSize(parts_.record);
    return (size.width < 1 || size.height < 1) && parts_.callbacks != nullptr &&
           !parts_.callbacks->getLoadProgress(nullptr);
}

// The image that could not be loaded is reported and kept out of the writer; the window goes on
// with the others. The store never held its settings, so none are stored for it.
void ImageStepping::EndFailedLoad()
{
    const std::shared_ptr<ImageParameters> image = CurrentImageEntry();
    if (image != nullptr)
        unloadable_.push_back(image);
    DropTimers();
    loadingShown_ = false;
    parts_.preview->Painter().ShowWorkingIndicator(false);
    parts_.buttons->EnableButton(RIRHostDialogId::OK, true);
    run_.ImageShown();
    run_.StepDone();
    failures_.AddImageName(wxString::FromUTF8(parts_.callbacks->getImagePath()));
    const ImageLoadError known = image != nullptr ? image->loadError.load() : ImageLoadOk;
    if (const std::optional<wxString> report =
            failures_.Take(known != ImageLoadOk ? known : ImageLoadGeneral, false))
        ShowError(parts_.window, *report);
}

void ImageStepping::EndLoadWhileClosing()
{
    loadEndedClosing_.Publish({finish_->OnLoadEnded(display_ != nullptr && display_->IsWorkerBusy())});
}

void ImageStepping::ClearImageDisplay()
{
    displayDeferred_ = false;
    if (display_ != nullptr)
        display_->ClearImageDisplay();
}

void ImageStepping::LoadCurrentImage()
{
    if (display_ == nullptr)
        return;
    switch (run_.BeginLoad(finish_->AllowsLoad(), display_->IsWorkerBusy()))
    {
    case ImageRun::Load::Later:
        return;
    case ImageRun::Load::PauseWorker:
        // The worker's notification starts the load.
        display_->Worker()->Pause();
        return;
    case ImageRun::Load::Start:
        break;
    }
    parts_.buttons->EnableButton(RIRHostDialogId::OK, false);
    EnableEditing(false);
    ClearImageDisplay();
    ShowImageNavigation(run_.GetCurrentIndex());
    parts_.callbacks->selectImage(run_.GetCurrentIndex());
    StartLoadThread();
}

void ImageStepping::StartLoadThread()
{
    // The previous load's thread posted its end already; it is only joined here.
    loadThread_.reset();
    loadThread_ = std::make_unique<ZizadedeLoadImageThread>(parts_.callbacks, RIRHostDialogId::ImageLoaded,
                                                            parts_.window->GetEventHandler());
    loadingShown_ = parts_.callbacks->getLoadProgress(nullptr);
    ShowLoadProgress();
}

void ImageStepping::OnImageLoaded(wxCommandEvent&)
{
    // The thread has posted and ends at once.
    loadThread_.reset();
    // Asked before the load ends: the host's answer may admit waiting images, which must find a
    // load still under way.
    const bool failed = CurrentLoadFailed();
    const ImageRun::Loaded loaded = run_.EndLoad();
    if (finish_->IsClosing())
    {
        // Nothing more is shown: the window only waited for the load to end.
        EndLoadWhileClosing();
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
        if (display_->HasImage())
        {
            if (!displayDeferred_)
            {
                ApplyImageSettings(run_.GetCurrentIndex());
                run_.ImageShown();
            }
            parts_.preview->BuildZoomSteps();
        }
        parts_.buttons->EnableButton(RIRHostDialogId::OK, true);
    }
    loadingShown_ = false;
    parts_.preview->Painter().ShowWorkingIndicator(false);
    run_.StepDone();
    if (const std::optional<wxString> report = failures_.TakeAfterLoad())
        ShowError(parts_.window, *report);
}

void ImageStepping::ContinueImageWork()
{
    if (run_.IsLoadInProgress())
        return;
    if (run_.TakeWaitingLoad())
    {
        LoadCurrentImage();
        return;
    }
    if (!displayDeferred_ || display_->HasImage())
        return;
    displayDeferred_ = false;
    if (run_.GetImageCount() < 1)
        return;
    ApplyZoomDefault();
    if (display_->HasImage())
        ApplyImageSettings(run_.GetCurrentIndex());
}
