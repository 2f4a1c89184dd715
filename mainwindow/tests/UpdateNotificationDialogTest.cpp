#include "mainwindow/UpdateNotificationDialog.h"
#include "widgets/tests/support/GuiTest.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// A browser launcher on the path that only records what it is asked to open.
class UpdateNotificationDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "notice-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        for (const char* name : {"xdg-open", "x-www-browser", "sensible-browser", "firefox"})
        {
            std::ofstream(root / name)
                << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (root / "opened").string() << "'\n";
            fs::permissions(root / name, fs::perms::owner_all);
        }
        oldPath = std::getenv("PATH");
        setenv("PATH", root.c_str(), 1);
        unsetenv("BROWSER");
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(root);
        GuiTest::TearDown();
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
    std::string Opened()
    {
        std::ostringstream text;
        text << std::ifstream(root / "opened").rdbuf();
        return text.str();
    }

    fs::path root;
    std::string oldPath;
};

TEST_F(UpdateNotificationDialogTest, OpenWebOpensOnlyHttpsAddressesAndClosesEitherWay)
{
    for (const char* address : {"http://example.org/update", "file:///etc/passwd", ""})
        EXPECT_EQ(OpenWeb(address), wxID_CANCEL) << address;
    EXPECT_EQ(OpenWeb("https://example.org/update"), wxID_CANCEL);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Opened().empty() && std::chrono::steady_clock::now() < until)
    {
        RunPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Opened(), "https://example.org/update\n");
}
} // namespace
