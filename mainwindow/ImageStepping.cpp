/*
 * Steps the main window through its run of images: it reacts to the first activation, the previous
 * and next buttons, changes in the image count, load-failure reports and the close menu, and it
 * drives the one-shot timers for the first display and for load-progress polling. Before another
 * image loads, the store's values go back to the image they belong to, and settingsHeldFor_ is
 * cleared. When an image is shown, its own block is applied and editing is enabled. Stepping away
 * stores, then clears the history, then loads, so no value or undo entry carries over to the next
 * image.
 */
#include "mainwindow/ImageStepping.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "host/HostCallbacks.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/MainWindowButtons.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/UpdateChecker.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/loc/Localize.h"

namespace
{
// How long the first activation waits before it first tries to show the current image.
constexpr int FirstDisplayDelayMs = 500;
// Interval between polls of the host's load progress while the loading indicator is up.
constexpr int LoadProgressPollMs = 300;
} // namespace

// Only a pointer to the finish is kept, so the caller's FinishSequence must outlive this object.
ImageStepping::ImageStepping(ImageSteppingParts parts, std::int32_t imageCount, ImageDisplay* display,
                             const FinishSequence& finish)
    : parts_(parts), display_(display), finish_(&finish), run_(imageCount),
      // Every image starts from the store's values, the first image's among them.
      settingsHeldFor_(parts.images != nullptr && parts.store != nullptr && !parts.images->empty() ? 0 : -1)
{
}

ImageStepping::~ImageStepping()
{
    Shutdown();
}

void ImageStepping::Shutdown()
{
    loadThread_.reset();
    // Here the timers are deleted at once, not scheduled for idle-time destruction as DropTimer
    // does.
    firstDisplayTimer_.reset();
    loadProgressTimer_.reset();
}

void ImageStepping::OnActivate(wxActivateEvent& event)
{
    // The event is skipped so that the window's own activation handling still runs.
    event.Skip();
    // Only the first activation does this setup; later ones return here.
    if (!firstActivation_)
        return;
    // The first delivery below may start the image's load.
    if (parts_.callbacks != nullptr && !finish_->IsClosing())
        parts_.callbacks->enableImageLoading(true);
    ApplyZoomDefault();
    // Returning here leaves firstActivation_ true, so a later activation runs the setup again.
    if (finish_->IsClosing())
        return;
    // An image that already failed to load is not waited for.
    const bool withImages = run_.GetImageCount() > 0 && !IsCurrentUnloadable();
    // The wait, the disabled OK button and the locked controls apply only while editing with an
    // image still to be shown.
    if (!display_->HasImage() && finish_->GetState() == FinishSequence::Editing && withImages)
    {
        StartTimer(Timer::FirstDisplay, FirstDisplayDelayMs);
        // An image already on show can be finished and edited; one still to come cannot.
        parts_.buttons->EnableButton(RIRHostDialogId::OK, false);
        EnableEditing(false);
    }
    // This decides whether ShowLoadProgress shows the indicator and starts polling.
    loadingShown_ = withImages;
    ShowLoadProgress();
    ::ScheduleUpdateCheck(parts_.window);

    firstActivation_ = false;
}

void ImageStepping::OnFirstDisplayTimer(wxTimerEvent&)
{
    if (run_.GetImageCount() < 1)
        return;
    ApplyZoomDefault();
    // ApplyZoomDefault may have set up the image; only then do its values go to the store and
    // editing open.
    if (display_->HasImage())
        ApplyImageSettings(run_.GetCurrentIndex());
}

void ImageStepping::OnLoadProgressTimer(wxTimerEvent&)
{
    double progress = 0.0;
    const bool loading = parts_.callbacks != nullptr && parts_.callbacks->getLoadProgress(&progress);
    // The progress timer may have been dropped since it fired (by a failed load, say); then the
    // poll result is ignored.
    if (!HasTimer(Timer::LoadProgress))
        return;
    if (loading)
    {
        parts_.preview->Painter().SetWorkingProgress(progress);
        // The timer is one-shot, so it is armed again for each poll until the host stops reporting
        // a load.
        StartTimer(Timer::LoadProgress, LoadProgressPollMs);
        return;
    }
    // The load has ended: the bar is filled, and the timer is dropped from inside its own handler.
    parts_.preview->Painter().SetWorkingProgress(1.0);
    DropTimer(Timer::LoadProgress);
}

void ImageStepping::ShowLoadProgress()
{
    // The indicator restarts at zero whether it is then shown or hidden.
    parts_.preview->Painter().SetWorkingIndicator(0.0, Localize("@RIRHost.ImageLoading.Message"));
    parts_.preview->Painter().ShowWorkingIndicator(loadingShown_);
    if (loadingShown_)
        StartTimer(Timer::LoadProgress, LoadProgressPollMs);
}

void ImageStepping::OnPreviousImage(wxCommandEvent&)
{
    StepImage(-1);
}

void ImageStepping::OnNextImage(wxCommandEvent&)
{
    StepImage(+1);
}

void ImageStepping::StepImage(int direction)
{
    // StepBy is told whether the finish has moved past editing, so it can ignore the step or only
    // move the requested index.
    switch (run_.StepBy(direction, finish_->GetState() != FinishSequence::Editing))
    {
    case ImageRun::Step::Ignored:
        return;
    case ImageRun::Step::NavigationOnly:
        ShowImageNavigation(run_.GetRequestedIndex());
        return;
    case ImageRun::Step::StoreAndLoad:
        // The image still loading is not waited for: its load stops, and the requested one's follows.
        if (run_.IsLoadInProgress() && parts_.callbacks != nullptr &&
            parts_.callbacks->stopCurrentLoad != nullptr)
            parts_.callbacks->stopCurrentLoad();
        // The order matters: the store still holds the outgoing image's values here, and the load
        // below replaces them.
        StoreImageSettings(run_.GetCurrentIndex());
        // Nothing recorded for one image, the removals just made included, may reach the next.
        parts_.history->Clear();
        LoadCurrentImage();
        return;
    }
}

void ImageStepping::ShowImageNavigation(std::int32_t index)
{
    const ImageNavigation navigation = NavigationFor(index, run_.GetImageCount());
    parts_.buttons->SetNavigationState(navigation.previous, navigation.next, navigation.text);
}

void ImageStepping::StoreImageSettings(std::int32_t index)
{
    const ImageParametersList* images = parts_.images;
    // The store is written only when it holds this very image's values: during a load
    // settingsHeldFor_ is -1, so nothing is written and the entry keeps what it had.
    if (images != nullptr && index == settingsHeldFor_ && static_cast<std::size_t>(index) < images->size())
        ::StoreImageSettings(*parts_.store, *(*images)[static_cast<std::size_t>(index)]);
    ReleaseSettings();
}

void ImageStepping::ReleaseSettings()
{
    // From here any later StoreImageSettings call, for any index, writes nothing until
    // ApplyImageSettings runs again.
    settingsHeldFor_ = -1;
    EnableEditing(false);
    settingsReleased_.Publish({});
}

void ImageStepping::EnableEditing(bool enable)
{
    if (parts_.controls != nullptr)
        parts_.controls->Enable(enable);
}

void ImageStepping::ApplyImageSettings(std::int32_t imageIndex)
{
    if (display_ == nullptr || imageIndex < 0 || imageIndex >= run_.GetImageCount() ||
        parts_.images == nullptr || static_cast<std::size_t>(imageIndex) >= parts_.images->size())
        return;
    // An image without a block simply takes over the store's current values as its own.
    if (const ParameterBlock* block = (*parts_.images)[static_cast<std::size_t>(imageIndex)]->settingsBlock)
        // The block was made by this run's store; a refused one leaves the store as it was.
        static_cast<void>(parts_.store->ApplyBlock(block, true));
    settingsApplied_.Publish({imageIndex});
    settingsHeldFor_ = imageIndex;
    EnableEditing(true);
}

void ImageStepping::SetImageCount(std::int32_t count)
{
    // The run reports what the new count requires: clearing the display, storing the current
    // image, loading.
    const ImageRun::CountChange change = run_.SetImageCount(count);
    if (parts_.images != nullptr)
        SpreadImageSettings(*parts_.store, *parts_.images, change.oldCount);
    // The OK button's label, tooltip and state follow the new count.
    const DialogButtonSpec ok = MainWindowButtonSpecs(count, false).at(DialogButtonKind::OK);
    parts_.buttons->SetButton(RIRHostDialogId::OK, ok.label, ok.tooltip, ok.enabled);
    if (change.clearDisplay)
    {
        ShowImageNavigation(0);
        ClearImageDisplay();
    }
    else
    {
        // The current image's values are stored before its undo history is cleared and a possibly
        // different image loads.
        if (change.storeCurrent)
        {
            StoreImageSettings(run_.GetCurrentIndex());
            parts_.history->Clear();
        }
        ShowImageNavigation(run_.GetRequestedIndex());
        if (change.load)
            LoadCurrentImage();
    }
    parts_.buttons->ShowNavigation(ShowsImageNavigation(count));
}

void ImageStepping::AddImageName(const wxString& path, std::int32_t code, bool post)
{
    failures_.AddImageName(path);
    if (!post)
        return;
    // wxQueueEvent takes ownership of the heap event; the code travels in its int.
    auto* report = new wxCommandEvent(wxEVT_COMMAND_ENTER, RIRHostDialogId::LoadErrors);
    report->SetInt(code);
    wxQueueEvent(parts_.window->GetEventHandler(), report);
}

void ImageStepping::OnImageLoadResult(wxCommandEvent& event)
{
    // A closing window has nobody to tell, and would be deleted under the report's own event loop.
    if (finish_->IsClosing() || wxTheApp->IsScheduledForDestruction(parts_.window))
        return;
    // Take returns a report only when one is due; otherwise the collected names stay for later.
    if (const std::optional<wxString> report = failures_.Take(event.GetInt(), run_.IsLoadInProgress()))
        ShowError(parts_.window, *report);
}

void ImageStepping::OnCloseMenu(wxCommandEvent&)
{
    // An image can be closed only while editing with no load running.
    if (run_.IsLoadInProgress() || finish_->GetState() != FinishSequence::Editing || finish_->IsClosing())
        return;
    if (parts_.window->IsFullScreen())
        parts_.window->ShowFullScreen(false, wxFULLSCREEN_ALL);
    // Releasing first means that the store call made when the count changes writes nothing into
    // the entry that moves into this index.
    ReleaseSettings();
    parts_.history->Clear();
    // The list tells the window the new count, which loads the image that takes this one's place.
    parts_.callbacks->removeImage(run_.GetCurrentIndex());
}

bool ImageStepping::IsUnloadable(const ImageParameters& image) const
{
    // Entries are matched by address; an entry whose image is gone locks to null and never
    // matches.
    return std::any_of(unloadable_.begin(), unloadable_.end(),
                       [&image](const std::weak_ptr<const ImageParameters>& failed)
                       { return failed.lock().get() == &image; });
}

bool ImageStepping::IsCurrentUnloadable() const
{
    const std::shared_ptr<ImageParameters> image = CurrentImageEntry();
    return image && IsUnloadable(*image);
}

std::shared_ptr<ImageParameters> ImageStepping::CurrentImageEntry() const
{
    const std::int32_t index = run_.GetCurrentIndex();
    if (parts_.images == nullptr || index < 0 || static_cast<std::size_t>(index) >= parts_.images->size())
        return nullptr;
    return (*parts_.images)[static_cast<std::size_t>(index)];
}

std::unique_ptr<wxTimer>& ImageStepping::TimerOf(Timer timer)
{
    // Every value other than FirstDisplay selects the progress timer.
    return timer == Timer::FirstDisplay ? firstDisplayTimer_ : loadProgressTimer_;
}

void ImageStepping::StartTimer(Timer timer, int milliseconds)
{
    std::unique_ptr<wxTimer>& slot = TimerOf(timer);
    // The timer is made on first use, owned by the window and sending to it under the id of its
    // kind; later starts reuse it.
    if (!slot)
        slot = std::make_unique<wxTimer>(parts_.window, timer == Timer::FirstDisplay
                                                            ? RIRHostDialogId::FirstDisplayTimer
                                                            : RIRHostDialogId::LoadProgressTimer);
    slot->StartOnce(milliseconds);
}

bool ImageStepping::HasTimer(Timer timer) const
{
    // This tells whether the timer exists, not whether it is running: a stopped one-shot timer
    // still counts.
    return timer == Timer::FirstDisplay ? firstDisplayTimer_ != nullptr : loadProgressTimer_ != nullptr;
}

void ImageStepping::DropTimer(Timer timer)
{
    std::unique_ptr<wxTimer>& slot = TimerOf(timer);
    if (!slot)
        return;
    slot->Stop();
    // The slot is null afterwards, so HasTimer reports false and the next StartTimer makes a new
    // timer.
    wxTheApp->ScheduleForDestruction(slot.release());
}

void ImageStepping::DropTimers()
{
    DropTimer(Timer::FirstDisplay);
    DropTimer(Timer::LoadProgress);
}
