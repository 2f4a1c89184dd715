#include "mainwindow/RIRHostDialog.h"

#include <wx/dialog.h>

#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/UpdateChecker.h"
#include "mainwindow/WorkerCompletion.h"
#include "preview/FilterThreadManager.h"
#include "preview/PreviewBuffer.h"

void RIRHostDialog::BuildImageCollaborators()
{
    const ImageWindowParts parts{
        .window = this,
        .record = record_,
        .callbacks = callbacks_,
        .images = images_,
        .store = store_,
        .registry = registry_,
        .filter = filterObject_,
        .preview = preview_,
        .navigator = navigator_,
        .navigatorPanel = navigatorPanel_,
        .controlPanel = controlPanel_,
        .buttons = buttonPanel_,
        .threadManager = threadManager_.get(),
        .converter = colourConverter_.get(),
        .history = &history_,
        .fullImageSet = &fullImageSet_,
        .imageColourModel = &imageColourModel_,
        .hasImage = &hasImage_,
        .settingsHeldFor = &settingsHeldFor_,
        .applyImageSettings = [this](std::int32_t imageIndex) { ApplyImageSettings(imageIndex); },
        .removeAllControlPoints =
            [this]
        {
            if (points_)
                points_->RemoveAllControlPoints(filterEntry_);
        },
        .saveWindowState = [this] { SaveWindowState(); },
        .scheduleUpdateCheck = [this] { ::ScheduleUpdateCheck(this); },
        .invalidatePreviews = [this](bool refresh) { InvalidatePreviews(refresh); },
        .wholeImageFiltered =
            [this](PreviewBuffer* buffer)
        {
            edits_->UpdateUserColours(buffer);
            points_->RefreshControlPointPanels();
        },
    };
    if (HasFilter())
        display_ = std::make_unique<ImageDisplay>(parts);
    stepping_.Attach(parts, display_.get(), finish_.Sequence(),
                     [this](FinishSequence::Next next) { finish_.FollowFinish(next); });
    finish_.Attach(parts, stepping_);
    Bind(wxEVT_BUTTON, &WindowFinish::OnCancelButton, &finish_, RIRHostDialogId::Cancel);
    if (!HasFilter())
        return;
    worker_ = std::make_unique<WorkerCompletion>(parts, stepping_, finish_);

    Bind(wxEVT_ACTIVATE, &ImageStepping::OnActivate, &stepping_);
    Bind(wxEVT_TIMER, &ImageStepping::OnFirstDisplayTimer, &stepping_, RIRHostDialogId::FirstDisplayTimer);
    Bind(wxEVT_TIMER, &ImageStepping::OnLoadProgressTimer, &stepping_, RIRHostDialogId::LoadProgressTimer);
    Bind(wxEVT_BUTTON, &ImageStepping::OnPreviousImage, &stepping_, RIRHostDialogId::Previous);
    Bind(wxEVT_BUTTON, &ImageStepping::OnNextImage, &stepping_, RIRHostDialogId::Next);
    Bind(wxEVT_COMMAND_ENTER, &ImageStepping::OnImageLoaded, &stepping_, RIRHostDialogId::ImageLoaded);
    Bind(wxEVT_COMMAND_ENTER, &ImageStepping::OnImageLoadResult, &stepping_, RIRHostDialogId::LoadErrors);
    Bind(wxEVT_MENU, &ImageStepping::OnCloseMenu, &stepping_, RIRHostDialogId::CloseImage);
    Bind(wxEVT_BUTTON, &WindowFinish::OnOKButton, &finish_, RIRHostDialogId::OK);
    Bind(wxEVT_CLOSE_WINDOW, &WindowFinish::OnCloseWindow, &finish_);
    Bind(wxEVT_COMMAND_ENTER, &WorkerCompletion::OnFilterThreadNotify, worker_.get(),
         RIRHostDialogId::FilterThread);
    Bind(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, &WindowFinish::OnWriterEnded, &finish_);
}

void RIRHostDialog::SetImageCount(std::int32_t count)
{
    stepping_.SetImageCount(count);
}

void RIRHostDialog::AddImageName(const wxString& path, std::int32_t code, bool post)
{
    stepping_.AddImageName(path, code, post);
}

void RIRHostDialog::OnOK()
{
    finish_.OnOK();
}

void RIRHostDialog::Cancel()
{
    finish_.Cancel();
}

bool RIRHostDialog::IsWorkerBusy() const
{
    return threadManager_ && threadManager_->IsBusy();
}
