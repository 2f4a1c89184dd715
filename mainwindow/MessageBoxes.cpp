/*
 * Shows the main window's modal question and error boxes with localized titles. A "do not ask
 * again" answer is kept in the wxConfigBase configuration.
 */
#include "mainwindow/MessageBoxes.h"

#include <wx/config.h>

#include "mainwindow/UpdateChecker.h"
#include "widgets/loc/Localize.h"
#include "widgets/windows/MessageDialog.h"

int AskQuestion(wxWindow* parent, const wxString& text, const wxString& key, bool ask)
{
    bool show = true;
    // A missing entry reads as true, so the question is asked; without a key it is always asked
    // when ask is true.
    if (!key.empty())
        wxConfigBase::Get()->Read(key, &show, true);
    if (!ask || !show)
        return wxID_YES;
    MessageDialog dialog(parent, Localize("@RIRHost.WarningsErrors.TitleQuestion"), text,
                         key.empty() ? MessageDialog::YesNo : MessageDialog::YesNoNotAgain);
    const int result = dialog.ShowModal();
    // wxID_YESTOALL stands for Yes with "not again" ticked; any other answer, such as wxID_NO, is
    // returned as it is.
    if (result != wxID_YESTOALL)
        return result;
    // Storing false makes later calls with this key return wxID_YES without showing the box.
    wxConfigBase::Get()->Write(key, false);
    return wxID_YES;
}

void ShowError(wxWindow* parent, const wxString& text)
{
    MessageDialog dialog(parent, Localize("@RIRHost.WarningsErrors.TitleError"), text, MessageDialog::Ok);
    dialog.ShowModal();
}

void OpenInBrowserOrShow(wxWindow* parent, const wxString& address)
{
    // A refused address is not the user's to open either.
    if (!IsBrowsableAddress(address) || OpenInBrowser(address))
        return;
    // Reached only when the address is browsable but opening it failed.
    wxString text = Localize("@RIRHost.WarningsErrors.NoBrowser");
    text.Replace("%address", address);
    ShowError(parent, text);
}
