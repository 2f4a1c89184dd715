#include "widgets/windows/StopAnswer.h"

#include <vector>

#include <wx/dialog.h>
#include <wx/toplevel.h>

wxDEFINE_EVENT(EVT_STOP_ASKED, wxCommandEvent);

void AnswerDialogsForStop()
{
    // An answer may open or close windows: the list is taken first.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows)
    {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog == nullptr || dialog->IsBeingDeleted())
            continue;
        wxCommandEvent asked(EVT_STOP_ASKED, dialog->GetId());
        asked.SetEventObject(dialog);
        dialog->ProcessWindowEvent(asked);
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
}
