/*
 * Tests the update notice dialog. Each test shows it modally over the fixture's frame and runs an
 * action from inside its modal loop. It then checks the code the dialog closed with and the
 * addresses that a fake browser recorded. The browser must be ready before any test starts.
 */
#include "mainwindow/UpdateNotificationDialog.h"
#include "mainwindow/tests/FakeBrowser.h"
#include "widgets/tests/support/GuiTest.h"

#include <functional>

#include <gtest/gtest.h>
#include <wx/timer.h>

namespace
{

class UpdateNotificationDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(browser.Ok());
    }

    // Runs the notice modally; the action runs inside its modal loop. A notice the action leaves
    // open ends with -1 at the deadline.
    int Run(const wxString& address, const std::function<void(UpdateNotificationDialog&)>& action)
    {
        UpdateNotificationDialog dialog(frame, address);
        // CallAfter queues the action, so it runs once ShowModal's loop is pumping events and the
        // dialog is showing.
        dialog.CallAfter([&] { action(dialog); });
        wxTimer deadline;
        // The timer lives in this call's frame and stops when the frame ends, so it cannot end a
        // later notice.
        deadline.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) { dialog.EndModal(-1); });
        deadline.StartOnce(int(std::chrono::milliseconds(kPatience).count()));
        return dialog.ShowModal();
    }
    int OpenWeb(const wxString& address)
    {
        return Run(address,
                   [](UpdateNotificationDialog& dialog)
                   {
                       // A synthetic OK click sent straight to the dialog's handler, in the form
                       // the button itself would send.
                       wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                       click.SetEventObject(&dialog);
                       dialog.GetEventHandler()->ProcessEvent(click);
                   });
    }

    FakeBrowser browser;
};

TEST_F(UpdateNotificationDialogTest, OpenWebOpensOnlyHttpsAddressesAndClosesEitherWay)
{
    // Addresses that are not https still close the notice with cancel. Since the browser is read
    // only after the https case, its record must hold exactly that one line.
    for (const char* address : {"http://example.org/update", "file:///etc/passwd", ""})
        EXPECT_EQ(OpenWeb(address), wxID_CANCEL) << address;
    EXPECT_EQ(OpenWeb("https://example.org/update"), wxID_CANCEL);
    EXPECT_EQ(browser.OpenedSoon(), "https://example.org/update\n");
}

TEST_F(UpdateNotificationDialogTest, EscapeIgnoresTheUpdate)
{
    EXPECT_EQ(Run("https://example.org/update", [](UpdateNotificationDialog& dialog)
                  { EXPECT_TRUE(PressKeyOnServer(&dialog, WXK_ESCAPE)); }),
              wxID_CANCEL);
    // Lets any queued open reach the browser before checking that none came.
    RunPendingEvents();
    EXPECT_EQ(browser.Opened(), "");
}
} // namespace
