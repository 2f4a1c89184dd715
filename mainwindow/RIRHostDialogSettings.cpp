/*
 * Handles the dialog's settings, help and update-notice events. OnSettings runs the settings
 * dialog modally and, on OK, applies the auto-hide preference to every object of the filter's
 * list. When the update checker process ends with an address, a command event carrying it is
 * queued. Its handler shows a modal notice only while the finish sequence is still open.
 */
#include "mainwindow/RIRHostDialog.h"

#include "host/FilterRegistry.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/UpdateChecker.h"
#include "mainwindow/UpdateNotificationDialog.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/loc/Localize.h"

#include <wx/config.h>
#include <wx/process.h>

void RIRHostDialog::BindSettingsEvents()
{
    // The button row sends button clicks; the same commands also arrive as menu commands.
    for (const int id : {RIRHostDialogId::Settings, RIRHostDialogId::Preferences})
    {
        // Settings and Preferences both open the same dialog, from a button or a menu.
        Bind(wxEVT_BUTTON, &RIRHostDialog::OnSettings, this, id);
        Bind(wxEVT_MENU, &RIRHostDialog::OnSettings, this, id);
    }
    Bind(wxEVT_BUTTON, &RIRHostDialog::OnHelp, this, RIRHostDialogId::Help);
    Bind(wxEVT_MENU, &RIRHostDialog::OnHelp, this, RIRHostDialogId::Help);
    // The posted commands' event type carries no event class, so a method cannot be bound to it.
    Bind(
        wxEVT_COMMAND_ENTER, [this](wxCommandEvent& event) { OnShowUpdateNotification(event); },
        RIRHostDialogId::UpdateAvailable);
    Bind(wxEVT_END_PROCESS, &RIRHostDialog::OnUpdateCheckerEnded, this);
}

void RIRHostDialog::OnSettings(wxCommandEvent&)
{
    auto* dialog = new SettingsDialog(this);
    // Objects draw only when selected exactly when CPAutoHide reads 0; a missing key reads 1 and
    // gives false.
    if (dialog->ShowModal() == wxID_OK)
        SetControlPointsDrawOnlySelected(wxConfigBase::Get()->ReadLong("CPAutoHide", 1) == 0);
    dialog->Destroy();
}

void RIRHostDialog::SetControlPointsDrawOnlySelected(bool only)
{
    PreviewChildObjectList* list =
        registry != nullptr ? GetObjectList(registry->GetFilterIndex(filterEntry)) : nullptr;
    if (list == nullptr)
        return;
    for (PreviewChildObject* object : *list)
        object->SetDrawOnlySelected(only);
}

void RIRHostDialog::ScheduleUpdateCheck()
{
    ::ScheduleUpdateCheck(this);
}

void RIRHostDialog::OnUpdateCheckerEnded(wxProcessEvent&)
{
    wxString address;
    // No address means nothing is queued.
    if (!EndUpdateCheck(address))
        return;
    // The notice is queued on the heap for wxQueueEvent, which takes ownership, so the dialog
    // shows it from its event loop.
    auto* notice = new wxCommandEvent(wxEVT_COMMAND_ENTER, RIRHostDialogId::UpdateAvailable);
    notice->SetString(address);
    wxQueueEvent(GetEventHandler(), notice);
}

void RIRHostDialog::OnShowUpdateNotification(wxCommandEvent& event)
{
    // A closing window, or a notice already open, drops it.
    if (finish_.Sequence().GetEndCode() != FinishSequence::Open)
        return;
    // The flag stays set for as long as the modal notice is open.
    finish_.Sequence().SetUpdateNoticeShown(true);
    auto* notice = new UpdateNotificationDialog(this, event.GetString());
    notice->ShowModal();
    notice->Destroy();
    finish_.Sequence().SetUpdateNoticeShown(false);
}

void RIRHostDialog::OnHelp(wxCommandEvent&)
{
    // The help address depends on the localization variant.
    OpenInBrowserOrShow(this, HelpAddress(GetLocalizationVariant()));
}
