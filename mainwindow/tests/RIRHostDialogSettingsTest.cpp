// The main window's settings command, update notice and checker end.
#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/process.h>

#include "mainwindow/SettingsDialog.h"
#include "mainwindow/UpdateChecker.h"
#include "mainwindow/UpdateNotificationDialog.h"
#include "mainwindow/UpdateSchedule.h"
#include "mainwindow/tests/FakeBrowser.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/config/ConfigPaths.h"
#include "platform/config/UpdateKey.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"

namespace
{
using RIRHostDialogSettingsTest = RIRHostDialogTest;

// Counts the errors logged through the toolkit, each of which it would show in a box of its own.
struct ToolkitErrors : wxLog
{
    // Installs itself as the log target on construction and restores the previous target on
    // destruction, so only records logged during its lifetime are counted.
    ToolkitErrors() : previous(wxLog::SetActiveTarget(this)) {}
    ~ToolkitErrors() override { wxLog::SetActiveTarget(previous); }
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        // wxLOG_FatalError and wxLOG_Error are counted; warnings and lower levels are not.
        if (level <= wxLOG_Error)
            ++count;
    }
    // The target to restore on destruction, which is null when no target was active before.
    wxLog* previous;
    int count = 0;
};

// Ends the open modal dialog of the class with the button id, once the events queued before it ran.
template <class Dialog> void AnswerDialogLater(int buttonId, int* seen)
{
    // CallAfter defers the lambda until pending calls run. When a modal dialog is open, they run
    // inside its own loop, and only then does the dialog exist to be found.
    wxTheApp->CallAfter(
        [buttonId, seen]
        {
            // Every modal dialog of the class that is found gets answered and counted, so a count
            // above 1 would mean two were open at once.
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<Dialog*>(top); dialog != nullptr && dialog->IsModal())
                {
                    ++*seen;
                    wxCommandEvent click(wxEVT_BUTTON, buttonId);
                    click.SetEventObject(dialog);
                    // Processing a button event with the id on the dialog's handler ends the
                    // dialog the way a click on that button would.
                    dialog->GetEventHandler()->ProcessEvent(click);
                }
        });
}

TEST_F(RIRHostDialogSettingsTest, SettingsOkAppliesTheAutoHideChoiceToThePoints)
{
    OpenImage();
    SetBrightPoint(100, 75);
    Build(1, registry.get());
    PreviewChildObjectList* list = TestView(window).GetObjectList(0);
    ASSERT_EQ(list->GetCount(), 1u);
    PreviewChildObject* point = *list->begin();
    // The only point starts drawn only while it is selected.
    ASSERT_TRUE(point->IsDrawOnlySelected());

    // OK with no stored choice turns draw-only-selected off, and OK with auto-hide 0 turns it back
    // on. Cancel leaves the true that the previous case set, so the order of the cases matters.
    const struct
    {
        const char* how;
        int button;
        long autoHide; // -1 missing
        bool drawOnlySelected;
    } cases[] = {
        {"OK, no choice stored", wxID_OK, -1, false},
        {"OK, auto-hide 0", wxID_OK, 0, true},
        {"Cancel changes nothing", wxID_CANCEL, -1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // The entry is cleared every round, so a value from an earlier case cannot leak into the
        // next one.
        wxConfigBase::Get()->DeleteEntry("CPAutoHide");
        if (c.autoHide >= 0)
            wxConfigBase::Get()->Write("CPAutoHide", c.autoHide);
        int seen = 0;
        // The answer is queued before the click, because the dialog runs modally inside
        // ProcessEvent and can only be answered from its own loop.
        AnswerDialogLater<SettingsDialog>(c.button, &seen);
        wxWindow* settingsButton = Button(1003);
        wxCommandEvent click(wxEVT_BUTTON, 1003);
        click.SetEventObject(settingsButton);
        settingsButton->GetEventHandler()->ProcessEvent(click);
        // Runs what is still queued, so the applied choice reaches the point before it is checked.
        RunPendingEvents();
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(point->IsDrawOnlySelected(), c.drawOnlySelected);
    }

    // The preferences command opens the same dialog.
    int seen = 0;
    AnswerDialogLater<SettingsDialog>(wxID_CANCEL, &seen);
    wxCommandEvent preferences(wxEVT_MENU, wxID_PREFERENCES);
    window->GetEventHandler()->ProcessEvent(preferences);
    // No RunPendingEvents is needed here: the dialog's modal loop already ran the queued answer.
    EXPECT_EQ(seen, 1);
}

TEST_F(RIRHostDialogSettingsTest, HelpOpensTheHelpPageInTheInterfacesLanguage)
{
    FakeBrowser browser;
    ASSERT_TRUE(browser.Ok());
    OpenImage();
    Build(1, registry.get());
    wxWindow* help = Button(wxID_HELP);
    ASSERT_NE(help, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
    click.SetEventObject(help);
    help->GetEventHandler()->ProcessEvent(click);
    // OpenedSoon returns what the fake browser received, including a trailing newline.
    const std::string opened = browser.OpenedSoon();
    EXPECT_EQ(opened, (HelpAddress(GetLocalizationVariant()) + "\n").utf8_string());
    // The language must appear as a whole query parameter, bounded by '&' on both sides.
    EXPECT_NE(opened.find("&lc=" + GetLocalizationVariant().utf8_string() + "&"), std::string::npos);
}

// The toolkit's error box would not say where the help is: the window's own box gives the address.
TEST_F(RIRHostDialogSettingsTest, HelpWithoutABrowserShowsTheAddressInTheWindowsOwnBox)
{
    FakeBrowser noBrowser(false);
    ASSERT_TRUE(noBrowser.Ok());
    // The loaded text contains %address, so the box can be checked for the help address.
    LoadLocalizationText(R"(<localization><key name="WarningsErrors"><key name="NoBrowser">
          <language regioncode="en:us">No browser: %address</language></key></key></localization>)",
                         "@RIRHost");
    OpenImage();
    Build(1, registry.get());
    // Installed after Build, so only errors from the help command are counted.
    ToolkitErrors errors;
    MessageBoxWatch watch(window);
    Command(wxEVT_BUTTON, wxID_HELP);
    RunPendingEvents();
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_TRUE(watch.boxes[0].first.StartsWith("No browser:")) << watch.boxes[0].first;
    EXPECT_TRUE(watch.boxes[0].first.Contains(HelpAddress(GetLocalizationVariant()))) << watch.boxes[0].first;
    // The window's own box replaces the toolkit's error box, so no toolkit error is logged.
    EXPECT_EQ(errors.count, 0);
}

// A found update reaches the user once: the checker's end resets the answer, records the day and
// posts the notice; a second notice while one is open is dropped.
TEST_F(RIRHostDialogSettingsTest, CheckersEndShowsOneNoticeAndRecordsTheDay)
{
    OpenImage();
    Build(1, registry.get());
    // An update is marked available before the checker's end arrives.
    ASSERT_TRUE(platform::config::WriteUpdateKey(1, "https://example.org/update"));
    // -1 is also the default read below, so the later check proves that the end wrote today's day.
    wxConfigBase::Get()->Write("LastUpdateTime", -1L);

    // A process end event with pid 4242 and exit code 0 is handed to the window as the checker's
    // end.
    wxProcessEvent ended(wxID_ANY, 4242, 0);
    window->GetEventHandler()->ProcessEvent(ended);
    // The end resets the availability flag to 0.
    EXPECT_EQ(platform::config::ReadUpdateAvailable(false), 0);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("LastUpdateTime", -1), DayOfYearToday());

    // A second notice request is queued after the notice the end posted. Only one dialog is
    // answered, so the second request was dropped.
    auto* again = new wxCommandEvent(wxEVT_COMMAND_ENTER, 5114);
    wxQueueEvent(window->GetEventHandler(), again);
    int seen = 0;
    AnswerDialogLater<UpdateNotificationDialog>(wxID_CANCEL, &seen);
    RunPendingEvents();
    EXPECT_EQ(seen, 1);
    // Cancelling the notice does not start the window's finish.
    EXPECT_FALSE(window->IsFinishing());

    // Nothing found: no notice, the day still recorded.
    wxConfigBase::Get()->Write("LastUpdateTime", -1L);
    // The same end now finds the flag reset, so no notice is posted and `seen` stays 1. The day is
    // written again all the same.
    window->GetEventHandler()->ProcessEvent(ended);
    AnswerDialogLater<UpdateNotificationDialog>(wxID_CANCEL, &seen);
    RunPendingEvents();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("LastUpdateTime", -1), DayOfYearToday());
}

// The window's own update check: due at the first activation when no check ever ended; OK and
// Cancel end a checker still running, whose end then reaches nobody.
class RIRHostDialogUpdateCheckTest : public RIRHostDialogTest, public ::testing::WithParamInterface<int>
{
protected:
    // Builds an install directory holding a Check script that touches the marker file and then
    // sleeps. The script therefore keeps running until it is ended.
    void SetUp() override
    {
        RIRHostDialogTest::SetUp();
        const std::filesystem::path install = std::filesystem::path(wxGetenv("TMPDIR")) / "install";
        std::filesystem::create_directories(install);
        started = install / "started";
        std::ofstream(install / "Check") << "#!/bin/sh\ntouch '" << started.string() << "'\nexec sleep 30\n";
        // owner_all lets the owner execute the script.
        std::filesystem::permissions(install / "Check", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(
            std::filesystem::path(platform::config::ProductConfigPath()).parent_path());
        // The product config's parent directory is created first. The install directory is then
        // stored under InstallDir.
        platform::config::OpenProductConfig()->Write("InstallDir", wxString::FromUTF8(install.string()));
    }

    // The marker file whose existence shows that the script has started.
    std::filesystem::path started;
};

TEST_P(RIRHostDialogUpdateCheckTest, TheFirstActivationStartsTheCheckerAndTheFinishEndsIt)
{
    // With no LastUpdateTime entry, no check has ever ended, which makes a check due at the first
    // activation.
    ASSERT_FALSE(wxConfigBase::Get()->HasEntry("LastUpdateTime"));
    Start(1);
    ASSERT_TRUE(IsUpdateCheckerRunning());
    // Waits for the marker, so the script is known to be running before the button ends it.
    ASSERT_TRUE(WaitUntil([this] { return std::filesystem::exists(started); }));

    // The parameter is wxID_OK or wxID_CANCEL, and either button must end the running checker at
    // once.
    Command(wxEVT_BUTTON, GetParam());
    EXPECT_FALSE(IsUpdateCheckerRunning());
    ASSERT_TRUE(WaitUntil([this] { return window == nullptr; }));
    RunPendingEvents();
    // The ended checker writes no day, which shows that its end reached no handler.
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("LastUpdateTime")) << "no end was handled";
}

// Runs the test once with each of the two buttons.
INSTANTIATE_TEST_SUITE_P(OkAndCancel, RIRHostDialogUpdateCheckTest, ::testing::Values(wxID_OK, wxID_CANCEL));
} // namespace
