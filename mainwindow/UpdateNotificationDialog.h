#pragma once

#include "widgets/windows/DialogBase.h"

// Tells that an update was found and offers to open its web page.
class UpdateNotificationDialog : public DialogBase
{
public:
    UpdateNotificationDialog(wxWindow* parent, const wxString& address);

protected:
    void PaintContent(wxDC& dc, const wxRect& content) override;

private:
    void OnOpenWeb(wxCommandEvent& event);

    wxString address_;

    wxDECLARE_EVENT_TABLE();
};
