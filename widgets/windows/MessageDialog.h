#pragma once

#include <wx/bitmap.h>

#include "widgets/windows/DialogBase.h"

// The program's modal message box: a skinned dialog with the title, a 38 × 38 icon, the message
// wrapped to fit and one of six button sets. The caller shows it modally; the result is wxID_OK,
// wxID_CANCEL, wxID_YES, wxID_NO, or wxID_YESTOALL for OK or Yes with the not-again box ticked.
class MessageDialog : public DialogBase
{
public:
    enum ButtonSet
    {
        Ok = 0,
        OkNotAgain = 1,
        OkCancel = 2,
        OkCancelNotAgain = 3,
        YesNo = 4,
        YesNoNotAgain = 5,
    };

    MessageDialog(wxWindow* parent, const wxString& title, const wxString& message, int buttonSet);

protected:
    void PaintContent(wxDC& dc, const wxRect& content) override;

private:
    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    int buttonSet_;
    wxBitmap icon_;

    wxDECLARE_EVENT_TABLE();
};
