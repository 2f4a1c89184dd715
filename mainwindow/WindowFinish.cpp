#include "mainwindow/WindowFinish.h"

#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "host/HostCallbacks.h"
#include "host/RIRFilterObject.h"
#include "host/ZizadedeProgressBar.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ImageStepping.h"
#include "mainwindow/ImagesToWrite.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/UpdateChecker.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FilterThreadManager.h"
#include "preview/Preview.h"

namespace
{
// A control the mouse is held on (a slider, the image) would be destroyed holding the mouse, which
// the toolkit would go on pointing at.
void ReleaseMouseHeldWithin(const wxWindow& window)
{
    for (wxWindow* holder = wxWindow::GetCapture();
         holder != nullptr && wxGetTopLevelParent(holder) == &window; holder = wxWindow::GetCapture())
        holder->ReleaseMouse();
}
} // namespace

WindowFinish::WindowFinish(WindowFinishParts parts, FinishSequence& sequence, ImageStepping& stepping,
                           ImageDisplay* display)
    : parts_(parts), sequence_(sequence), stepping_(&stepping), display_(display),
      loadEnded_(stepping.LoadEndedClosing().Subscribe([this](const LoadEndedWhileClosing& ended)
                                                       { FollowFinish(ended.next); }))
{
}

WindowFinish::~WindowFinish()
{
    DropWriter();
}

void WindowFinish::OnOKButton(wxCommandEvent&)
{
    OnOK();
}

void WindowFinish::OnCancelButton(wxCommandEvent&)
{
    Cancel();
}

// Destroyed at once, the window could go from under a handler that yields to its pending
// notifications. The finish sequence's own close is forced.
void WindowFinish::OnCloseWindow(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        ReleaseMouseHeldWithin(*parts_.window);
        event.Skip();
        return;
    }
    event.Veto();
    Cancel();
}

void WindowFinish::OnOK()
{
    if (parts_.filter == nullptr)
        return;
    bool disableBrush = false;
    parts_.store->GetBool("disable_brush", &disableBrush);
    const bool layer = wxConfigBase::Get()->ReadBool("Layer", true);
    if (!sequence_.AcceptOk(stepping_->Run().IsLoadInProgress(), layer, disableBrush))
        return;

    GetPerformanceLog().LogTime(1, "Ok Button clicked");
    KillUpdateChecker();
    started_.Publish({});
    if (parts_.window->IsFullScreen())
        parts_.window->ShowFullScreen(false, wxFULLSCREEN_ALL);
    stepping_->DropTimers();
    PostFinishStep(FinishSequence::WaitingForIdleWorker);
}

void WindowFinish::Cancel()
{
    const FinishSequence::Next next = sequence_.Cancel(IsWorkerBusy(), stepping_->Run().IsLoadInProgress());
    if (next == FinishSequence::Next::Nothing)
        return;
    // A load under way stops at its next rows rather than running to its end; nothing loads after.
    if (parts_.callbacks != nullptr)
        parts_.callbacks->enableImageLoading(false);

    KillUpdateChecker();
    started_.Publish({});
    if (parts_.window->IsFullScreen())
        parts_.window->ShowFullScreen(false, wxFULLSCREEN_ALL);
    FollowFinish(next);
}

void WindowFinish::FollowFinish(FinishSequence::Next next)
{
    switch (next)
    {
    case FinishSequence::Next::Nothing:
    case FinishSequence::Next::WaitForEvent:
        return;
    case FinishSequence::Next::Close:
        stepping_->DropTimers();
        parts_.window->Close(true);
        return;
    case FinishSequence::Next::PostWriteStart:
        PostFinishStep(FinishSequence::ReadyToWrite);
        return;
    case FinishSequence::Next::Write:
        Apply();
        return;
    }
}

void WindowFinish::PostFinishStep(FinishSequence::State step)
{
    auto* notification = new wxCommandEvent(wxEVT_COMMAND_ENTER, RIRHostDialogId::FinishStep);
    notification->SetInt(step);
    wxQueueEvent(parts_.window->GetEventHandler(), notification);
}

void WindowFinish::Apply()
{
    if (!sequence_.BeginWriting())
        return;
    display_->Worker()->Pause();
    parts_.preview->Disable();
    const ImageParametersList* images = parts_.images;
    write_ = {};
    write_.current = stepping_->Run().GetCurrentIndex();
    if (images != nullptr && write_.current == stepping_->SettingsHeldFor() &&
        static_cast<std::size_t>(write_.current) < images->size())
        ::StoreImageSettings(*parts_.store, *(*images)[static_cast<std::size_t>(write_.current)]);
    ImagesToWrite choice = images != nullptr
                               ? ChooseImagesToWrite(*images, [this](const ImageParameters& image)
                                                     { return stepping_->IsUnloadable(image); })
                               : ImagesToWrite{};
    write_.notLoaded = choice.notLoaded;
    write_.any = choice.Any();
    if (!write_.any)
    {
        EndWriting({});
        return;
    }
    StartWriter(std::move(choice.passOver));
}

void WindowFinish::StartWriter(std::vector<bool> passOver)
{
    // The window is disabled while the writer runs and reads its image again afterwards:
    // its previews' blocks and tiles give their memory to the writer's tiles meanwhile.
    stepping_->ClearImageDisplay();
    writer_ = std::make_unique<ZizadedeProgressBar>(parts_.window, parts_.callbacks,
                                                    stepping_->Run().GetImageCount(), parts_.record,
                                                    parts_.registry, parts_.store, parts_.images);
    writer_->PassOver(std::move(passOver));
    disabler_.emplace(writer_.get());
    writer_->Show();
}

// The writer's dialog sent the event; another dialog's event is none of the finish's.
void WindowFinish::OnWriterEnded(wxWindowModalDialogEvent& event)
{
    if (!writer_ || event.GetEventObject() != writer_.get())
        return;
    const std::vector<std::int32_t> unwritten = writer_->GetRun().GetUnwrittenImages();
    DropWriter();
    EndWriting(unwritten);
}

void WindowFinish::DropWriter()
{
    if (!writer_)
        return;
    disabler_.reset();
    writer_.reset();
    // The writer keeps the shared image buffer until it is given back, whatever comes next.
    parts_.callbacks->releaseImageBuffer();
}

void WindowFinish::EndWriting(const std::vector<std::int32_t>& unwritten)
{
    sequence_.EndWriting();
    if (parts_.images != nullptr)
        if (const wxString message = UnwrittenImagesMessage(*parts_.images, unwritten, write_.notLoaded);
            !message.empty())
            ShowError(parts_.window, message);
    if (!unwritten.empty())
    {
        ReturnToEditing(write_.current);
        return;
    }
    if (stepping_->Run().IsStepRequested())
    {
        stepping_->StoreImageSettings(write_.current);
        stepping_->LoadCurrentImage();
    }
    else if (write_.any)
        ReadCurrentImageAgain();
    sequence_.Finish();
    PostFinishStep(FinishSequence::Finished);
    parts_.preview->Enable();
    parts_.preview->Tools().RefreshPointer();
}

// Images the writer gave up on keep their edits: the window stays open for another Save or a
// Cancel. The writer left the store with other images' values, so the current image's come back
// and the image is loaded again.
void WindowFinish::ReturnToEditing(std::int32_t current)
{
    sequence_.ReturnToEditing();
    if (current == stepping_->SettingsHeldFor())
        stepping_->ApplyImageSettings(current);
    if (stepping_->Run().IsStepRequested())
        stepping_->StoreImageSettings(current);
    parts_.preview->Enable();
    stepping_->LoadCurrentImage();
}

void WindowFinish::ReadCurrentImageAgain()
{
    if (stepping_->Run().BeginLoad(sequence_.AllowsLoad(), false) != ImageRun::Load::Start)
        return;
    TellFilterOfImage(*parts_.filter, *parts_.record);
    stepping_->StartLoadThread();
}

bool WindowFinish::IsWorkerBusy() const
{
    return display_ != nullptr && display_->IsWorkerBusy();
}
