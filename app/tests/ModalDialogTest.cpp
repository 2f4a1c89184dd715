/*
 * Checks that ModalDialogIsOpen reports a dialog only while its ShowModal runs: false before, true
 * from inside the modal loop, false again after.
 */
#include "app/HandOverAdmission.h"
#include "widgets/tests/support/GuiTest.h"

#include <wx/dialog.h>

namespace
{
using ModalDialogTest = GuiTest;

TEST_F(ModalDialogTest, ModalDialogIsSeenOnlyWhileItRuns)
{
    EXPECT_FALSE(ModalDialogIsOpen());
    wxDialog dialog(frame, wxID_ANY, "question");
    bool openInside = false;
    // The queued call runs only once ShowModal's loop handles events, so it sees the dialog
    // running; EndModal then lets ShowModal return.
    dialog.CallAfter(
        [&]
        {
            openInside = ModalDialogIsOpen();
            dialog.EndModal(wxID_CANCEL);
        });
    dialog.ShowModal();
    EXPECT_TRUE(openInside);
    EXPECT_FALSE(ModalDialogIsOpen());
}
} // namespace
