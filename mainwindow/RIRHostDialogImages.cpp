/*
 * Builds and wires the objects that load, step through and finish the dialog's images.
 * BuildImageCollaborators makes the display only when a first image set is given, then the
 * stepping and the finish, which share the open-image parts and the finish sequence, and a worker
 * completion only when a display exists. BindImageEvents then routes timers, buttons, menu
 * commands and events the window posts to itself to those objects through raw pointers, so the
 * build must run first.
 */
#include "mainwindow/RIRHostDialog.h"

#include <wx/dialog.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/WorkerCompletion.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"

void RIRHostDialog::BuildImageCollaborators(std::int32_t imageCount, FirstImage first)
{
    // Without a first image set display_ stays null; the stepping and the finish receive that
    // null, and no worker completion is made.
    if (first.imageSet)
        display_ = std::make_unique<ImageDisplay>(ImageDisplayParts{.record = record_,
                                                                    .callbacks = callbacks_,
                                                                    .filter = filterObject_,
                                                                    .converter = colourConverter_.get(),
                                                                    .preview = preview_,
                                                                    .navigator = navigator_,
                                                                    .navigatorPanel = navigatorPanel_,
                                                                    .controlPanel = controlPanel_},
                                                  std::move(first));
    const OpenImageParts open{
        .window = this, .record = record_, .callbacks = callbacks_, .images = images_, .store = store_};
    stepping_ = std::make_unique<ImageStepping>(
        ImageSteppingParts{open, preview_, buttonPanel_, &history_, controlPointArea_}, imageCount,
        display_.get(), finishSequence_);
    finish_ = std::make_unique<WindowFinish>(WindowFinishParts{open, registry_, filterObject_, preview_},
                                             finishSequence_, *stepping_, display_.get());
    // The subscription is held in finishStarted_, so the window state is saved each time the
    // finish starts for as long as that member lives.
    finishStarted_ = finish_->Started().Subscribe([this](const FinishStarted&) { SaveWindowState(); });
    if (display_)
        worker_ = std::make_unique<WorkerCompletion>(*preview_, *display_, *stepping_, *finish_);
}

void RIRHostDialog::BindImageEvents()
{
    // Cancel is bound before the filter check, so it works even with no filter; every binding
    // after the check needs the filter.
    Bind(wxEVT_BUTTON, &WindowFinish::OnCancelButton, finish_.get(), RIRHostDialogId::Cancel);
    if (!HasFilter())
        return;
    ImageStepping* stepping = stepping_.get();
    Bind(wxEVT_ACTIVATE, &ImageStepping::OnActivate, stepping);
    Bind(wxEVT_TIMER, &ImageStepping::OnFirstDisplayTimer, stepping, RIRHostDialogId::FirstDisplayTimer);
    Bind(wxEVT_TIMER, &ImageStepping::OnLoadProgressTimer, stepping, RIRHostDialogId::LoadProgressTimer);
    Bind(wxEVT_BUTTON, &ImageStepping::OnPreviousImage, stepping, RIRHostDialogId::Previous);
    Bind(wxEVT_BUTTON, &ImageStepping::OnNextImage, stepping, RIRHostDialogId::Next);
    Bind(wxEVT_COMMAND_ENTER, &ImageStepping::OnImageLoaded, stepping, RIRHostDialogId::ImageLoaded);
    Bind(wxEVT_COMMAND_ENTER, &ImageStepping::OnImageLoadResult, stepping, RIRHostDialogId::LoadErrors);
    Bind(wxEVT_MENU, &ImageStepping::OnCloseMenu, stepping, RIRHostDialogId::CloseImage);
    WindowFinish* finish = finish_.get();
    Bind(wxEVT_BUTTON, &WindowFinish::OnOKButton, finish, RIRHostDialogId::OK);
    Bind(wxEVT_CLOSE_WINDOW, &WindowFinish::OnCloseWindow, finish);
    // The finish's own steps pass through the worker's completion: they wait behind its jobs.
    for (const int id : {RIRHostDialogId::FilterThread, RIRHostDialogId::FinishStep})
        Bind(wxEVT_COMMAND_ENTER, &WorkerCompletion::OnFilterThreadNotify, worker_.get(), id);
    Bind(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, &WindowFinish::OnWriterEnded, finish);
}

void RIRHostDialog::SetImageCount(std::int32_t count)
{
    // Forwards to stepping_, which exists only after BuildImageCollaborators has run.
    stepping_->SetImageCount(count);
}

void RIRHostDialog::AddImageName(const wxString& path, std::int32_t code, bool post)
{
    stepping_->AddImageName(path, code, post);
}
