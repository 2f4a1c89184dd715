#include "mainwindow/RIRHostDialog.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>

#include "engine/interface/FilterRecord.h"
#include "host/HostCallbacks.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/FinishedJob.h"
#include "mainwindow/ImagesToWrite.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/UpdateChecker.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/JobCompletion.h"
#include "preview/Preview.h"
#include "preview/PreviewBuffer.h"

void RIRHostDialog::BindFinishEvents()
{
    Bind(wxEVT_BUTTON, &RIRHostDialog::OnOKButton, this, RIRHostDialogId::OK);
    Bind(wxEVT_BUTTON, &RIRHostDialog::OnCancelButton, this, RIRHostDialogId::Cancel);
    Bind(wxEVT_CLOSE_WINDOW, &RIRHostDialog::OnCloseWindow, this);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnFilterThreadNotify, this, RIRHostDialogId::FilterThread);
    Bind(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, &RIRHostDialog::OnWriterEnded, this);
}

void RIRHostDialog::OnOKButton(wxCommandEvent&)
{
    OnOK();
}

void RIRHostDialog::OnCancelButton(wxCommandEvent&)
{
    Cancel();
}

// A close asked from outside (the window manager, say) is a Cancel. Destroyed at once, the window
// could go from under a handler that yields to its pending notifications. The finish sequence's own
// close is forced.
void RIRHostDialog::OnCloseWindow(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    event.Veto();
    Cancel();
}

void RIRHostDialog::OnOK()
{
    if (!HasFilter())
        return;
    bool disableBrush = false;
    store->GetBool("disable_brush", &disableBrush);
    const bool layer = wxConfigBase::Get()->ReadBool("Layer", true);
    if (!finish_.Sequence().AcceptOk(stepping_.Run().IsLoadInProgress(), layer, disableBrush))
        return;

    GetPerformanceLog().LogTime(1, "Ok Button clicked");
    KillUpdateChecker();
    SaveWindowState();
    if (IsFullScreen())
        ShowFullScreen(false, wxFULLSCREEN_ALL);
    stepping_.DropTimers();
    PostFinishStep(FinishSequence::WaitingForIdleWorker);
}

// Nothing is written. A running job of the worker or an image load ends first; its notification
// closes the window.
void RIRHostDialog::Cancel()
{
    const FinishSequence::Next next =
        finish_.Sequence().Cancel(IsWorkerBusy(), stepping_.Run().IsLoadInProgress());
    if (next == FinishSequence::Next::Nothing)
        return;
    // A load under way stops at its next rows rather than running to its end; nothing loads after.
    if (callbacks != nullptr)
        callbacks->enableImageLoading(false);

    KillUpdateChecker();
    SaveWindowState();
    if (IsFullScreen())
        ShowFullScreen(false, wxFULLSCREEN_ALL);
    FollowFinish(next);
}

void RIRHostDialog::FollowFinish(FinishSequence::Next next)
{
    switch (next)
    {
    case FinishSequence::Next::Nothing:
    case FinishSequence::Next::WaitForEvent:
        return;
    case FinishSequence::Next::Close:
        stepping_.DropTimers();
        Close(true);
        return;
    case FinishSequence::Next::PostWriteStart:
        PostFinishStep(FinishSequence::ReadyToWrite);
        return;
    case FinishSequence::Next::Write:
        Apply();
        return;
    }
}

// The window's own notification, with no buffer: step is the finish state it asks for.
void RIRHostDialog::PostFinishStep(int step)
{
    auto* notification = new wxCommandEvent(wxEVT_COMMAND_ENTER, RIRHostDialogId::FilterThread);
    notification->SetInt(step);
    wxQueueEvent(GetEventHandler(), notification);
}

void RIRHostDialog::OnFilterThreadNotify(wxCommandEvent& event)
{
    const bool closing = finish_.Sequence().IsClosing();
    if (invalidateOnNextNotification)
    {
        invalidateOnNextNotification = false;
        InvalidatePreviews(true);
    }
    if (CompletedBuffer(event) != nullptr)
        CompleteWorkerJob(event, closing);
    // A window on its way out starts no more image work.
    if (finish_.Sequence().GetState() == FinishSequence::Editing && !closing)
        ContinueImageWork();
    if (!closing)
        return;
    FollowFinish(finish_.Sequence().OnNotification(CompletedBuffer(event) == nullptr, event.GetInt(),
                                                   threadManager->IsBusy(),
                                                   stepping_.Run().IsLoadInProgress()));
}

void RIRHostDialog::CompleteWorkerJob(const wxCommandEvent& event, bool closing)
{
    PreviewBuffer* buffer = CompletedBuffer(event);
    PreviewBuffer* second = fullImageSet->GetSecondFilteredBuffer();
    const bool resume = threadManager->IsRunning() && !closing;
    const FinishedJob job = ClassifyFinishedJob(buffer, fullImageSet->GetFilteredBuffer(), second);
    if (job == FinishedJob::EnqueueSecond)
        threadManager->Enqueue(second);
    const bool done = job == FinishedJob::Done;
    threadManager->OnJobDone(buffer, !(closing || done), CompletedJobSerial(event));
    if (done)
    {
        edits_->UpdateUserColours(buffer);
        points_->RefreshControlPointPanels();
        if (resume)
            threadManager->SetRunning(true);
    }
    if (!threadManager->IsBusy())
    {
        HideWorkingIndicator();
        GetPerformanceLog().LogTime(1, "Start Idle");
    }
}

// A load that had to wait for the worker starts now; a display that had to wait is finished.
void RIRHostDialog::ContinueImageWork()
{
    if (stepping_.Run().IsLoadInProgress())
        return;
    if (stepping_.Run().TakeWaitingLoad())
    {
        LoadCurrentImage();
        return;
    }
    if (!stepping_.IsDisplayDeferred() || hasImage)
        return;
    stepping_.SetDisplayDeferred(false);
    if (stepping_.Run().GetImageCount() < 1)
        return;
    ApplyZoomDefault();
    if (hasImage)
        ApplyImageSettings(stepping_.Run().GetCurrentIndex());
}

// The writer runs on its own thread behind a dialog that keeps the other windows disabled; its end
// comes back as an event, and EndWriting carries on from there.
void RIRHostDialog::Apply()
{
    if (!finish_.Sequence().BeginWriting())
        return;
    threadManager->Pause();
    preview->Disable();
    WindowFinish::Write& write = finish_.Started();
    write = {};
    write.current = stepping_.Run().GetCurrentIndex();
    if (images != nullptr && write.current == settingsHeldFor &&
        static_cast<std::size_t>(write.current) < images->size())
        ::StoreImageSettings(*store, *(*images)[static_cast<std::size_t>(write.current)]);
    ImagesToWrite choice = images != nullptr
                               ? ChooseImagesToWrite(*images, [this](const ImageParameters& image)
                                                     { return stepping_.IsUnloadable(image); })
                               : ImagesToWrite{};
    write.notLoaded = choice.notLoaded;
    write.any = choice.Any();
    if (!write.any)
    {
        EndWriting({});
        return;
    }
    finish_.StartWriter({this, callbacks, stepping_.Run().GetImageCount(), record, registry, store, images,
                         std::move(choice.passOver)});
}

void RIRHostDialog::OnWriterEnded(wxWindowModalDialogEvent& event)
{
    if (const std::optional<std::vector<std::int32_t>> unwritten = finish_.TakeWriterEnd(event))
        EndWriting(*unwritten);
}

void RIRHostDialog::EndWriting(const std::vector<std::int32_t>& unwritten)
{
    const WindowFinish::Write& write = finish_.Started();
    finish_.Sequence().EndWriting();
    if (images != nullptr)
        if (const wxString message =
                UnwrittenImagesMessage(ImageFileNames(*images, unwritten), write.notLoaded);
            !message.empty())
            ShowError(this, message);
    if (!unwritten.empty())
    {
        ReturnToEditing(write.current);
        return;
    }
    if (stepping_.Run().IsStepRequested())
    {
        StoreImageSettings(write.current);
        LoadCurrentImage();
    }
    else if (write.any)
        ReadCurrentImageAgain();
    finish_.Sequence().Finish();
    PostFinishStep(0);
    preview->Enable();
    preview->Tools().RefreshPointer();
}

// Images the writer gave up on keep their edits: the window stays open for another Save or a
// Cancel. The writer left the store with other images' values, so the current image's come back
// and the image is loaded again.
void RIRHostDialog::ReturnToEditing(std::int32_t current)
{
    finish_.Sequence().ReturnToEditing();
    if (current == settingsHeldFor)
        ApplyImageSettings(current);
    if (stepping_.Run().IsStepRequested())
        StoreImageSettings(current);
    preview->Enable();
    LoadCurrentImage();
}

// On the loading thread; the window closes once it has ended.
void RIRHostDialog::ReadCurrentImageAgain()
{
    if (stepping_.Run().BeginLoad(finish_.Sequence().AllowsLoad(), false) != ImageRun::Load::Start)
        return;
    TellFilterOfImage();
    StartLoadThread();
}

bool RIRHostDialog::IsWorkerBusy() const
{
    return threadManager && threadManager->IsBusy();
}

void RIRHostDialog::HideWorkingIndicator()
{
    if (preview != nullptr)
        preview->Painter().ShowWorkingIndicator(false);
}
