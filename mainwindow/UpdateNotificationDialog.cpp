/*
 * A skinned dialog showing a localized notice of an update, centred, above two buttons. Only the
 * OK button is bound here, and it opens the stored address and ends the dialog.
 */
#include "mainwindow/UpdateNotificationDialog.h"

#include "mainwindow/MessageBoxes.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/StaticLayoutText.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include <wx/dc.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(UpdateNotificationDialog, DialogBase)
    EVT_BUTTON(wxID_OK, UpdateNotificationDialog::OnOpenWeb) wxEND_EVENT_TABLE()

        UpdateNotificationDialog::UpdateNotificationDialog(wxWindow* parent, const wxString& address)
    : address_(address)
{
    // 500 by 250 is the starting size, and it is also the minimum enforced after fitting.
    Create(parent, wxID_ANY, wxNullBitmap, Localize("@RIRHost.UpdateNotificationDialog.Title"),
           DialogBase::SkinKind, wxDefaultPosition, wxSize(500, 250), 0);
    SetBackgroundColour(palette::PanelFace);
    auto* text = new StaticLayoutText(this, wxID_ANY, Localize("@RIRHost.UpdateNotificationDialog.MainText"),
                                      palette::DarkPanelText, wxDefaultPosition, wxDefaultSize, true);

    DialogButtonSpecMap specs;
    specs[DialogButtonKind::OK] = {DialogButtonKind::OK, wxID_OK,
                                   Localize("@RIRHost.UpdateNotificationDialog.DialogButtons.OpenWeb.Label"),
                                   wxString(), true};
    specs[DialogButtonKind::Cancel] = {
        DialogButtonKind::Cancel, wxID_CANCEL,
        Localize("@RIRHost.UpdateNotificationDialog.DialogButtons.Ignore.Label"), wxString(), true};
    auto* buttons = new DialogButtonPanel(this, specs, DialogButtonPanel::Compact);

    // Stretch spacers on both sides and above and below centre the text in the space over the
    // button row, which stays at the bottom at full width.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->AddStretchSpacer();
    content->Add(row, 0, wxEXPAND);
    content->AddStretchSpacer();
    content->Add(buttons, 0, wxEXPAND);
    SetContentSizer(content);

    // Fit sizes the dialog to its content, then each side is raised to at least 500 by 250. A text
    // needing 620 wide keeps 620, while one needing 300 gets 500.
    Fit();
    const wxSize fitted = GetSize();
    SetSize(std::max(fitted.x, 500), std::max(fitted.y, 250));
    Centre();
}

void UpdateNotificationDialog::PaintContent(wxDC& dc, const wxRect& content)
{
    // A transparent pen fills the content area with the background colour and draws no outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(content);
}

void UpdateNotificationDialog::OnOpenWeb(wxCommandEvent&)
{
    OpenInBrowserOrShow(this, address_);
    // Ends with wxID_CANCEL whether or not the browser opened.
    EndModal(wxID_CANCEL); // the caller ignores the result
}
