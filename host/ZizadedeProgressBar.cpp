/*
 * Runs a WriterRun from a borderless, fixed-size dialog. Showing or activating the dialog calls
 * Begin once, which posts an ID_STEP event. The first OnStep only calls run_.Start; every later
 * step runs on thread_ through RunStep, and its outcome comes back through CallAfter to Follow on
 * the GUI thread. Follow refreshes the status line and bar, then runs the next step, shows the
 * error panel, or ends the dialog. While the panel waits for OK, Retry or Skip, no step runs; the
 * chosen button hides the panel, restores the fixed height and runs the matching WriterRun call.
 */
#include "host/ZizadedeProgressBar.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/stattext.h>

#include "host/WriterDialogLayout.h"
#include "widgets/controls/LiteralLabel.h"
#include "widgets/controls/ProgressBar.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/draw/SkinFont.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"
#include "widgets/windows/StopAnswer.h"

namespace
{

// Fills the %current and %total placeholders of a localized text, so a text reading
// "%current/%total" with 3 and 5 becomes "3/5".
wxString Counted(const char* key, int32_t current, int32_t total)
{
    wxString text = Localize(key);
    text.Replace("%current", wxString::Format("%d", current));
    text.Replace("%total", wxString::Format("%d", total));
    return text;
}

// Error states not listed here all share the generic write-failure message.
const char* ErrorTextKey(WriterRun::ErrorState state)
{
    switch (state)
    {
    case WriterRun::CannotOpenFile:
        return "@RIRHost.WarningsErrors.FileWriteProtected";
    case WriterRun::FolderNotWritable:
        return "@RIRHost.WarningsErrors.FolderWriteProtected";
    case WriterRun::DiskFull:
        return "@RIRHost.WarningsErrors.DiskFull";
    case WriterRun::OwnerNotKept:
        return "@RIRHost.WarningsErrors.OwnerNotKept";
    case WriterRun::LinksNotKept:
        return "@RIRHost.WarningsErrors.LinksNotKept";
    case WriterRun::OwnerAndLinksNotKept:
        return "@RIRHost.WarningsErrors.OwnerAndLinksNotKept";
    case WriterRun::OwnerRefused:
        return "@RIRHost.WarningsErrors.OwnerRefused";
    case WriterRun::OwnerRefusedAndLinksNotKept:
        return "@RIRHost.WarningsErrors.OwnerRefusedAndLinksNotKept";
    case WriterRun::FileReplaced:
        return "@RIRHost.WarningsErrors.FileReplaced";
    case WriterRun::AttributesNotKept:
        return "@RIRHost.WarningsErrors.AttributesNotKept";
    case WriterRun::FileChanged:
        return "@RIRHost.WarningsErrors.FileChanged";
    case WriterRun::FileDeleted:
        return "@RIRHost.WarningsErrors.FileDeleted";
    case WriterRun::DeletedFileNotWritten:
        return "@RIRHost.WarningsErrors.DeletedFileNotWritten";
    case WriterRun::NotKnownOnDisk:
        return "@RIRHost.WarningsErrors.FileNotKnownOnDisk";
    default:
        return "@RIRHost.WarningsErrors.FileWriteFailed";
    }
}

// The retry button's caption depends on the state: changed files and the owner or link states read
// as Overwrite, a deleted file as Write anew, and any other state as Retry. ShowError decides
// separately whether the button is shown at all.
const char* RetryLabelKey(WriterRun::ErrorState state)
{
    switch (state)
    {
    case WriterRun::FileChanged:
    case WriterRun::OwnerNotKept:
    case WriterRun::LinksNotKept:
    case WriterRun::OwnerAndLinksNotKept:
    case WriterRun::OwnerRefused:
    case WriterRun::OwnerRefusedAndLinksNotKept:
        return "@RIRHost.Processing.Overwrite.Label";
    case WriterRun::FileDeleted:
        return "@RIRHost.Processing.WriteAnew.Label";
    default:
        return "@RIRHost.Processing.Retry.Label";
    }
}

} // namespace

// ID_CANCEL is bound to a handler that does nothing, so that id ends nothing. ID_STEP arrives as
// the wxEVT_COMMAND_ENTER event that Begin posts.
wxBEGIN_EVENT_TABLE(ZizadedeProgressBar, wxDialog) EVT_PAINT(ZizadedeProgressBar::OnPaint)
    EVT_BUTTON(ZizadedeProgressBar::ID_CANCEL, ZizadedeProgressBar::OnNothing)
        EVT_BUTTON(ZizadedeProgressBar::ID_OK, ZizadedeProgressBar::OnOk)
            EVT_BUTTON(ZizadedeProgressBar::ID_RETRY, ZizadedeProgressBar::OnRetry)
                EVT_BUTTON(ZizadedeProgressBar::ID_SKIP, ZizadedeProgressBar::OnSkip)
                    EVT_ACTIVATE(ZizadedeProgressBar::OnActivate) EVT_SHOW(ZizadedeProgressBar::OnShow)
                        EVT_COMMAND(ZizadedeProgressBar::ID_STEP, wxEVT_COMMAND_ENTER,
                                    ZizadedeProgressBar::OnStep) EVT_CLOSE(ZizadedeProgressBar::OnClose)
                            EVT_SIZE(ZizadedeProgressBar::OnSize) wxEND_EVENT_TABLE()

                                ZizadedeProgressBar::ZizadedeProgressBar(
                                    wxWindow* parent, const HostCallbacks* callbacks, int32_t imageCount,
                                    FilterRecord* record, FilterRegistry* registry,
                                    DynamicParametersHostRIR* store, const ImageParametersList* images)
    : wxDialog(parent, wxID_ANY, "Progress", wxPoint(0, 0), wxSize(kWriterDialogWidth, kWriterDialogHeight),
               wxBORDER_NONE, "Progress"),
      run_(callbacks, imageCount, record, registry, store, images)
{
    // The paint background style is what wxAutoBufferedPaintDC in OnPaint expects, and Draw fills
    // the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(EVT_STOP_ASKED, &ZizadedeProgressBar::OnStopAsked, this);
    SetBackgroundColour(palette::StatusFace);
    // Equal minimum and maximum sizes keep the user from resizing the dialog; only ShowError and
    // HideError change the height.
    SetSizeHints(kWriterDialogWidth, kWriterDialogHeight, kWriterDialogWidth, kWriterDialogHeight);
    // Escape ends nothing: the run cannot be cancelled.
    SetEscapeId(wxID_NONE);

    // Only the progress bar starts visible; LayOut places the buttons and error text only while
    // the error text is shown.
    progressBar_ = new ProgressBar(this, wxID_ANY);
    okButton_ = new TextualButton(this, ID_OK, Localize("@RIRHost.Processing.OK.Label"), "", 0, "TxtBtn");
    retryButton_ =
        new TextualButton(this, ID_RETRY, Localize("@RIRHost.Processing.Retry.Label"), "", 0, "TxtBtn");
    skipButton_ =
        new TextualButton(this, ID_SKIP, Localize("@RIRHost.Processing.Skip.Label"), "", 0, "TxtBtn");
    errorText_ = new wxStaticText(this, wxID_ANY, "");
    errorText_->SetForegroundColour(*wxWHITE);
    okButton_->Hide();
    retryButton_->Hide();
    skipButton_->Hide();
    errorText_->Hide();
    LayOut();
    CentreOnParent(wxBOTH);
}

// Returns nullptr for any other id, ID_CANCEL included, since it has no button.
TextualButton* ZizadedeProgressBar::GetButton(int id) const
{
    switch (id)
    {
    case ID_OK:
        return okButton_;
    case ID_RETRY:
        return retryButton_;
    case ID_SKIP:
        return skipButton_;
    default:
        return nullptr;
    }
}

void ZizadedeProgressBar::Begin()
{
    // Both activation and show events call Begin, and activation can repeat, so only the first
    // call starts the run.
    if (begun_)
        return;
    begun_ = true;
    statusText_ = run_.GetImageCount() == 1
                      ? Localize("@RIRHost.Processing.SingleImage.InitialText")
                      : Counted("@RIRHost.Processing.MultipleImages.InitialText", 0, run_.GetImageCount());
    progressBar_->SetValue(0);
    Refresh();
    // Posting rather than calling OnStep directly lets the first step run after the current show
    // or activate handler has returned.
    wxPostEvent(this, wxCommandEvent(wxEVT_COMMAND_ENTER, ID_STEP));
}

void ZizadedeProgressBar::OnActivate(wxActivateEvent& event)
{
    if (event.GetActive())
        Begin();
    event.Skip();
}

// Where no window manager activates the dialog, being shown starts the run as well.
void ZizadedeProgressBar::OnShow(wxShowEvent& event)
{
    if (event.IsShown())
        Begin();
    event.Skip();
}

void ZizadedeProgressBar::OnStep(wxCommandEvent&)
{
    // The first ID_STEP only starts the run. Any later one runs a step only while no error awaits
    // the user.
    if (!started_)
    {
        started_ = true;
        // Only picks the filter and the first image: the work starts with the next step.
        Follow(run_.Start());
        return;
    }
    if (run_.GetErrorState() == WriterRun::NoError)
        RunStep([this] { return run_.Step(); });
}

// Settings are applied on the GUI thread before the step is handed to thread_, so the worker never
// touches the store.
void ZizadedeProgressBar::RunStep(std::function<WriterRun::Next()> step)
{
    // The store belongs to this thread: an image's settings go in before its step.
    if (run_.SettingsDue())
        run_.ApplySettings();
    thread_.Run(
        [this, step = std::move(step)]
        {
            const WriterRun::Next next = step();
            // The outcome is captured by value and Follow is queued onto the GUI thread, where all
            // widget changes happen.
            CallAfter([this, next] { Follow(next); });
        });
}

void ZizadedeProgressBar::UpdateStatus()
{
    const int32_t index = run_.GetImageIndex();
    // An index outside [0, count), such as before the first image or past the last, leaves the
    // previous status text in place.
    if (index < 0 || index >= run_.GetImageCount())
        return;
    // The count is one-based: index 2 of 5 images shows current 3 and total 5.
    statusText_ = run_.GetImageCount() == 1 ? Localize("@RIRHost.Processing.SingleImage.Progress")
                                            : Counted("@RIRHost.Processing.MultipleImages.Progress",
                                                      index + 1, run_.GetImageCount());
}

void ZizadedeProgressBar::Follow(WriterRun::Next next)
{
    // Status and bar are updated before acting on the outcome, so even the final step's progress
    // is drawn before End hides the dialog.
    UpdateStatus();
    progressBar_->SetValue(run_.GetProgress());
    Refresh();
    switch (next)
    {
    case WriterRun::Next::Step:
        RunStep([this] { return run_.Step(); });
        break;
    case WriterRun::Next::WaitForUser:
        ShowError();
        break;
    case WriterRun::Next::Finished:
        End(ID_OK);
        break;
    }
}

void ZizadedeProgressBar::ShowError()
{
    const WriterRun::ErrorState state = run_.GetErrorState();
    // A file that could not be opened, a folder that is not writable, a changed or deleted file,
    // and any state whose LossesAsked set is non-empty offer Retry and Skip. Every other state
    // offers only OK.
    const bool canRetry = state == WriterRun::CannotOpenFile || state == WriterRun::FolderNotWritable ||
                          state == WriterRun::FileChanged || state == WriterRun::FileDeleted ||
                          WriterRun::LossesAsked(state).Any();
    wxString text = Localize(ErrorTextKey(state));
    text.Replace("%file", run_.GetErrorFileName());
    retryButton_->SetLabel(Localize(RetryLabelKey(state)));
    // The label just changed, so the cached best size must be dropped before LayOut reads it.
    retryButton_->InvalidateBestSize();
    SetLiteralLabel(*errorText_, text);
    // The text is wrapped to the client width less both margins before its best height is measured
    // below.
    errorText_->Wrap(GetClientSize().x - 2 * kWriterDialogMargin);
    okButton_->Show(!canRetry);
    retryButton_->Show(canRetry);
    skipButton_->Show(canRetry);
    errorText_->Show();
    // The new height comes from the wrapped text and the button height. It is set as both minimum
    // and maximum so the size stays fixed.
    const int height = WriterDialogErrorHeight(errorText_->GetBestSize().y, okButton_->GetBestSize().y);
    SetSizeHints(kWriterDialogWidth, height, kWriterDialogWidth, height);
    SetSize(kWriterDialogWidth, height);
    LayOut();
}

void ZizadedeProgressBar::HideError()
{
    okButton_->Hide();
    retryButton_->Hide();
    skipButton_->Hide();
    errorText_->Hide();
    SetSizeHints(kWriterDialogWidth, kWriterDialogHeight, kWriterDialogWidth, kWriterDialogHeight);
    SetSize(kWriterDialogWidth, kWriterDialogHeight);
    LayOut();
}

// OK acknowledges the report and lets the run go on from there.
void ZizadedeProgressBar::OnOk(wxCommandEvent&)
{
    HideError();
    RunStep([this] { return run_.Acknowledge(); });
}

void ZizadedeProgressBar::OnRetry(wxCommandEvent&)
{
    HideError();
    RunStep([this] { return run_.Retry(); });
}

void ZizadedeProgressBar::OnSkip(wxCommandEvent&)
{
    HideError();
    RunStep([this] { return run_.Skip(); });
}

void ZizadedeProgressBar::OnNothing(wxCommandEvent&) {}

// The run goes on without the user: a file is skipped rather than overwritten, a report taken as read.
void ZizadedeProgressBar::OnStopAsked(wxCommandEvent&)
{
    // Without the error panel nothing waits on the user, and the running steps carry on by
    // themselves.
    if (!errorText_->IsShown())
        return;
    // A visible Retry button means a retryable state, so the answer is Skip; otherwise it is OK.
    // ProcessWindowEvent dispatches the answer at once to OnSkip or OnOk.
    wxCommandEvent answer(wxEVT_BUTTON, retryButton_->IsShown() ? ID_SKIP : ID_OK);
    answer.SetEventObject(this);
    ProcessWindowEvent(answer);
}

void ZizadedeProgressBar::OnClose(wxCloseEvent& event)
{
    // Closes that can be vetoed are refused; a close that cannot be vetoed is left alone.
    if (event.CanVeto())
        event.Veto();
}

void ZizadedeProgressBar::End(int code)
{
    // The dialog is hidden, not destroyed. Without a parent there is nobody to tell, so hiding is
    // all that happens.
    SetReturnCode(code);
    Hide();
    if (GetParent() == nullptr)
        return;
    wxWindowModalDialogEvent ended(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, GetId());
    ended.SetEventObject(this);
    wxPostEvent(GetParent()->GetEventHandler(), ended);
}

void ZizadedeProgressBar::OnSize(wxSizeEvent& event)
{
    // Skipping the event lets the default size handling run before the children are placed again.
    event.Skip();
    LayOut();
}

void ZizadedeProgressBar::LayOut()
{
    const bool errorShown = errorText_->IsShown();
    // All three buttons' best sizes are passed even when hidden; the error text counts with height
    // 0 unless it is shown.
    const WriterDialogButtons buttons{okButton_->GetBestSize(), retryButton_->GetBestSize(),
                                      skipButton_->GetBestSize()};
    const WriterDialogLayout layout = LayOutWriterDialog(GetClientSize(), errorShown, buttons,
                                                         errorShown ? errorText_->GetBestSize().y : 0);
    if (errorShown)
    {
        okButton_->SetSize(wxRect(layout.okButton, buttons.ok));
        retryButton_->SetSize(wxRect(layout.retryButton, buttons.retry));
        skipButton_->SetSize(wxRect(layout.skipButton, buttons.skip));
        errorText_->Move(layout.errorText);
    }
    progressBar_->SetSize(layout.progressBar);
    Refresh();
}

void ZizadedeProgressBar::Draw(wxDC& dc)
{
    dc.SetBrush(wxBrush(palette::StatusFace));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    // With no status text only the background is drawn.
    if (statusText_.empty())
        return;
    dc.SetFont(MakeSkinFont(GetFont(), 10, true));
    // The status line is placed relative to the progress bar's rectangle and the text's measured
    // height.
    const wxPoint at = WriterStatusTextPosition(progressBar_->GetRect(), dc.GetTextExtent(statusText_).y);
    // The shadow is drawn first and the text one pixel below it, so the shadow shows above the
    // text.
    dc.SetTextForeground(palette::StatusTextShadow);
    dc.DrawText(statusText_, at);
    dc.SetTextForeground(palette::StatusText);
    dc.DrawText(statusText_, at + wxPoint(0, 1));
}

void ZizadedeProgressBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}
