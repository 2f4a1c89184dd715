#include "widgets/windows/StopAnswer.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

wxDEFINE_EVENT(EVT_STOP_ASKED, wxCommandEvent);

namespace
{
// The dialogs in their modal loops, innermost last, the toolkit's own included.
class ModalDialogStack : public wxModalDialogHook
{
public:
    ModalDialogStack() { Register(); }

    bool Holds(const wxDialog* dialog) const
    {
        return std::find(dialogs_.begin(), dialogs_.end(), dialog) != dialogs_.end();
    }
    wxDialog* Innermost() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        dialogs_.push_back(dialog);
        return wxID_NONE; // the dialog shows
    }
    void Exit(wxDialog* dialog) override
    {
        const auto last = std::find(dialogs_.rbegin(), dialogs_.rend(), dialog);
        if (last != dialogs_.rend())
            dialogs_.erase(std::next(last).base());
    }

private:
    std::vector<wxDialog*> dialogs_;
};

// Registered before any dialog can open.
ModalDialogStack modalDialogs;

void AskToStop(wxDialog& dialog)
{
    wxCommandEvent asked(EVT_STOP_ASKED, dialog.GetId());
    asked.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(asked);
}
} // namespace

wxDialog* InnermostModalDialog()
{
    return modalDialogs.Innermost();
}

void AnswerDialogsForStop()
{
    // An answer may open or close windows: the list is taken first. A dialog whose loop has ended
    // waits for its deferred deletion and is not answered again, though it may count as shown: the
    // toolkit marks a window shown when the X server's notice of its mapping comes, even after the
    // dialog closed, which on a busy machine it can.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows)
    {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && !dialog->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(dialog) &&
            dialog->IsShown() && !modalDialogs.Holds(dialog))
            AskToStop(*dialog);
    }
    // A loop already asked to end has not returned yet: nothing more to answer until it has.
    wxDialog* innermost = modalDialogs.Innermost();
    if (innermost == nullptr || !innermost->IsModal())
        return;
    AskToStop(*innermost);
    if (innermost->IsModal())
        innermost->EndModal(wxID_CANCEL);
    // The loop around it answers at its next idle, which nothing else may bring.
    wxWakeUpIdle();
}
