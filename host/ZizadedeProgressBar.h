#pragma once

#include <cstdint>
#include <functional>

#include <wx/dialog.h>

#include "host/SharedCommandIds.h"
#include "host/WriterRun.h"
#include "host/WriterThread.h"

class ProgressBar;
class TextualButton;
class wxStaticText;

// The dialog of the full-resolution writer: a progress bar with a status line, and, when an image
// cannot be written, an explanation with OK, or Retry and Skip. It cannot be cancelled. The work is
// the WriterRun's, one step at a time on the writer's thread; each step reports back to the GUI
// thread, which moves the bar and starts the next, so the user interface runs on meanwhile. Shown
// without a modal loop, it ends with ID_OK after the last image: it hides and tells its parent by a
// wxEVT_WINDOW_MODAL_DIALOG_CLOSED event.
class ZizadedeProgressBar : public wxDialog
{
public:
    enum
    {
        ID_OK = SharedCommandId::Ok,
        ID_CANCEL = SharedCommandId::Cancel,
        ID_RETRY = 5116,
        ID_SKIP = 5117,
        ID_STEP = 1001,
    };

    ZizadedeProgressBar(wxWindow* parent, const HostCallbacks* callbacks, int32_t imageCount,
                        FilterRecord* record, FilterRegistry* registry, DynamicParametersHostRIR* store,
                        const ImageParametersList* images);

    // The images marked true are passed over; call before the dialog is shown.
    void PassOver(std::vector<bool> images) { run_.PassOver(std::move(images)); }
    // False when any image was not written.
    bool GetResult() const { return run_.GetResult(); }
    const WriterRun& GetRun() const { return run_; }
    const wxString& GetStatusText() const { return statusText_; }
    ProgressBar* GetProgressBar() const { return progressBar_; }
    wxStaticText* GetErrorText() const { return errorText_; }
    TextualButton* GetButton(int id) const;

    void Draw(wxDC& dc);

private:
    void Begin();
    // On the writer's thread; the step's outcome comes back to Follow on the GUI thread.
    void RunStep(std::function<WriterRun::Next()> step);
    void Follow(WriterRun::Next next);
    void ShowError();
    void HideError();
    void LayOut();
    void End(int code);
    void UpdateStatus();

    void OnPaint(wxPaintEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnShow(wxShowEvent& event);
    void OnStep(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnRetry(wxCommandEvent& event);
    void OnSkip(wxCommandEvent& event);
    void OnNothing(wxCommandEvent& event);
    void OnStopAsked(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);

    WriterRun run_;
    ProgressBar* progressBar_;
    TextualButton* okButton_;
    TextualButton* retryButton_;
    TextualButton* skipButton_;
    wxStaticText* errorText_;
    wxString statusText_;
    bool begun_ = false;
    bool started_ = false;
    // Declared after the run: it joins before the run it steps goes.
    WriterThread thread_;

    wxDECLARE_EVENT_TABLE();
};
