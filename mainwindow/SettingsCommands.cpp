#include "mainwindow/SettingsCommands.h"

#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/process.h>

#include "mainwindow/FinishSequence.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/UpdateChecker.h"
#include "mainwindow/UpdateNotificationDialog.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/loc/Localize.h"

namespace
{
// The innermost dialog in a modal loop, such as Settings after Check now, or else the window: a
// notice shown over a dialog belongs to it, so that the window manager keeps it above that dialog
// and gives the dialog the focus back when it goes.
wxWindow& NoticeParent(wxWindow& window)
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetLast(); node;
         node = node->GetPrevious())
        if (auto* dialog = dynamic_cast<wxDialog*>(node->GetData()); dialog != nullptr && dialog->IsModal())
            return *dialog;
    return window;
}
} // namespace

SettingsCommands::SettingsCommands(wxWindow& window, PreviewChildObjectList* objects, FinishSequence& finish)
    : window_(window), objects_(objects), finish_(finish)
{
}

void SettingsCommands::OnSettings(wxCommandEvent&)
{
    auto* dialog = new SettingsDialog(&window_);
    if (dialog->ShowModal() == wxID_OK)
        SetControlPointsDrawOnlySelected(wxConfigBase::Get()->ReadLong("CPAutoHide", 1) == 0);
    dialog->Destroy();
}

void SettingsCommands::SetControlPointsDrawOnlySelected(bool only)
{
    if (objects_ == nullptr)
        return;
    for (PreviewChildObject* object : *objects_)
        object->SetDrawOnlySelected(only);
}

void SettingsCommands::OnUpdateCheckerEnded(wxProcessEvent&)
{
    wxString address;
    if (!EndUpdateCheck(address))
        return;
    auto* notice = new wxCommandEvent(wxEVT_COMMAND_ENTER, RIRHostDialogId::UpdateAvailable);
    notice->SetString(address);
    wxQueueEvent(window_.GetEventHandler(), notice);
}

void SettingsCommands::OnShowUpdateNotification(wxCommandEvent& event)
{
    // A closing window, or a notice already open, drops it.
    if (finish_.GetEndCode() != FinishSequence::Open)
        return;
    finish_.SetUpdateNoticeShown(true);
    auto* notice = new UpdateNotificationDialog(&NoticeParent(window_), event.GetString());
    notice->ShowModal();
    notice->Destroy();
    finish_.SetUpdateNoticeShown(false);
}

void SettingsCommands::OnHelp(wxCommandEvent&)
{
    OpenInBrowserOrShow(&window_, HelpAddress(GetLocalizationVariant()));
}
