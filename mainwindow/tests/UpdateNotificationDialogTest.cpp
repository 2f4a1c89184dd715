#include "mainwindow/UpdateNotificationDialog.h"
#include "mainwindow/tests/FakeBrowser.h"
#include "widgets/tests/support/GuiTest.h"

#include <gtest/gtest.h>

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

    int OpenWeb(const wxString& address)
    {
        UpdateNotificationDialog dialog(frame, address);
        dialog.CallAfter(
            [&]
            {
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(&dialog);
                dialog.GetEventHandler()->ProcessEvent(click);
            });
        return dialog.ShowModal();
    }

    FakeBrowser browser;
};

TEST_F(UpdateNotificationDialogTest, OpenWebOpensOnlyHttpsAddressesAndClosesEitherWay)
{
    for (const char* address : {"http://example.org/update", "file:///etc/passwd", ""})
        EXPECT_EQ(OpenWeb(address), wxID_CANCEL) << address;
    EXPECT_EQ(OpenWeb("https://example.org/update"), wxID_CANCEL);
    EXPECT_EQ(browser.OpenedSoon(), "https://example.org/update\n");
}
} // namespace
