/*
 * Drives the update checker and its schedule against a shell script written into a private home's
 * installation folder. SetUp gives each test a fresh private home, records the installation folder
 * in the product configuration and installs file-backed settings. The fixture's receiver counts
 * process ends and clears the checker, and TearDown kills any checker still running before it
 * drops the settings and the home. The scripts write what they see into files under the home's
 * root, and Record reads those files back. The tests pump events until a condition holds, then
 * compare arguments, process ids and configuration state.
 */
#include "mainwindow/UpdateChecker.h"
#include "mainwindow/UpdateSchedule.h"
#include "platform/config/ConfigFileReplacement.h"
#include "platform/config/ConfigPaths.h"
#include "platform/config/UpdateKey.h"
#include "platform/testing/PrivateHome.h"
#include "widgets/tests/support/GuiTest.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/process.h>

namespace
{
namespace fs = std::filesystem;

// A scripted checker in an installation folder whose name a shell would split and run.
class UpdateCheckerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        home.emplace(); // after the toolkit took its own folders at its start
        ASSERT_TRUE(home->Ok());
        root = home->Root();
        // The semicolon and space give a path that a shell would cut into two commands. The first
        // test checks that no "pwned" file appears in the working folder.
        installDir = root / "install dir;touch pwned";
        fs::create_directories(installDir);
        // The product configuration's folder may not exist in a fresh home, so it is made before
        // the write below can store the installation folder.
        fs::create_directories(fs::path(platform::config::ProductConfigPath()).parent_path());
        // The first test's recorded arguments show that the launched program is this folder
        // followed by Check.
        platform::config::OpenProductConfig()->Write("InstallDir", wxString::FromUTF8(installDir.string()));
        // Set hands back the previous global configuration, which is deleted here. The new one
        // keeps schedule state in settings.conf under the private root.
        delete wxConfigBase::Set(new wxFileConfig(wxEmptyString, wxEmptyString,
                                                  (root / "settings.conf").string(), wxEmptyString,
                                                  wxCONFIG_USE_LOCAL_FILE));
        // Each checker end counts once and calls ClearUpdateChecker, which the first test needs
        // before IsUpdateCheckerRunning turns false.
        receiver.Bind(wxEVT_END_PROCESS,
                      [this](wxProcessEvent&)
                      {
                          ++ends;
                          ClearUpdateChecker();
                      });
    }
    void TearDown() override
    {
        // Killing first stops a sleeping script from outliving the home its record files live in.
        KillUpdateChecker();
        // Setting null deletes this test's file configuration and leaves none installed.
        delete wxConfigBase::Set(nullptr);
        home.reset();
        GuiTest::TearDown();
    }

    // Overwrites installDir/Check with a shebang and the given body, and gives the owner alone
    // read, write and execute rights.
    void WriteChecker(const std::string& body)
    {
        const fs::path script = installDir / "Check";
        std::ofstream(script) << "#!/bin/sh\n" << body;
        fs::permissions(script, fs::perms::owner_all);
    }

    // Reads a record file whole. A file the script has not written yet gives an empty string,
    // which the polling tests treat as "not yet".
    std::string Record(const char* name) const
    {
        std::ostringstream text;
        text << std::ifstream(root / name).rdbuf();
        return text.str();
    }

    std::optional<testing_support::PrivateHome> home;
    fs::path root;
    fs::path installDir;
    wxEvtHandler receiver;
    // Counts end events seen by the fixture's handler, or by a handler a test binds later to take
    // its place.
    int ends = 0;
};

TEST_F(UpdateCheckerTest, CheckerGetsItsExactArgumentsAndOneRunsAtATime)
{
    // The script appends $0 and then each argument on its own line. It then sleeps so that the
    // second launch comes while the first still runs.
    WriteChecker("for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + (root / "args").string() +
                 "'\nsleep 0.3\n");
    UpdateCheckerRequest request;
    request.language = "en";
    LaunchUpdateChecker(request, &receiver);
    ASSERT_TRUE(IsUpdateCheckerRunning());
    // A launch while one runs must start nothing. The args file then holds the lines of a single
    // run.
    LaunchUpdateChecker(request, &receiver);
    ASSERT_TRUE(RunPendingEventsUntil([&] { return ends == 1; }));
    EXPECT_FALSE(IsUpdateCheckerRunning());
    // The first line is the script path itself, so the path with its semicolon reached the program
    // as one whole argument.
    EXPECT_EQ(Record("args"),
              (installDir / "Check").string() + "\n-b\n0202\n-v\n2.000\n-r\n2090\n-l\nen\n-h\nsa\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(UpdateCheckerTest, MissingCheckerRunsNothing)
{
    // A default request with no script in the installation folder.
    LaunchUpdateChecker({}, &receiver);
    EXPECT_FALSE(IsUpdateCheckerRunning());
}

TEST_F(UpdateCheckerTest, KilledCheckerEndsWithoutTellingAnyWindow)
{
    // exec replaces the shell with sleep, so the recorded pid is the very process that
    // KillUpdateChecker must end.
    WriteChecker("echo $$ > '" + (root / "pid").string() + "'\nexec sleep 30\n");
    LaunchUpdateChecker({}, &receiver);
    // Polls until the pid is written, because stoi would throw on the empty text of an unwritten
    // file.
    ASSERT_TRUE(RunPendingEventsUntil([&] { return !Record("pid").empty(); }));
    const pid_t pid = std::stoi(Record("pid"));
    KillUpdateChecker();
    EXPECT_FALSE(IsUpdateCheckerRunning());
    // Signal 0 only tests whether the process can still be signalled; kill fails once it is gone.
    EXPECT_TRUE(RunPendingEventsUntil([&] { return kill(pid, 0) != 0; })) << "the checker still runs";
    // The kill brings no end event to the receiver, so the counter stays at zero.
    EXPECT_EQ(ends, 0);
}

// The schedule starts the scripted checker, which answers with an update; its end resets the
// answer, records the day and gives the address for the notice.
TEST_F(UpdateCheckerTest, ScheduledCheckFindsAnUpdateOnceAndRecordsTheDay)
{
    // The script makes the update key's folder and writes the key itself, with the available flag
    // set and an address.
    WriteChecker("mkdir -p '" + fs::path(platform::config::UpdateKeyPath()).parent_path().string() +
                 "'\nprintf '" + "UpdateAvailable=1\\nUpdateLocation=https://example.org/u\\n' > '" +
                 platform::config::UpdateKeyPath() + "'\n");
    // With the interval set to never and a check already made today, the schedule must not start
    // the checker.
    wxConfigBase::Get()->Write("UpdateInterval", static_cast<long>(kUpdateNever));
    wxConfigBase::Get()->Write("LastUpdateTime", static_cast<long>(DayOfYearToday()));
    ScheduleUpdateCheck(&receiver);
    EXPECT_FALSE(IsUpdateCheckerRunning()) << "never by schedule";

    // With no recorded day the check is due whatever the interval.
    wxConfigBase::Get()->DeleteEntry("LastUpdateTime");
    wxString address;
    bool found = false;
    // Bound last, so it runs instead of the fixture's handler.
    receiver.Bind(wxEVT_END_PROCESS, [&](wxProcessEvent&) { found = EndUpdateCheck(address), ++ends; });
    ScheduleUpdateCheck(&receiver);
    ASSERT_TRUE(IsUpdateCheckerRunning()) << "never checked: due whatever the interval";
    ASSERT_TRUE(RunPendingEventsUntil([&] { return ends > 0; }));
    // EndUpdateCheck answers true and fills the address. Afterwards the available flag in the key
    // reads 0 and today's day is stored.
    EXPECT_TRUE(found);
    EXPECT_EQ(address, "https://example.org/u");
    EXPECT_EQ(platform::config::ReadUpdateAvailable(false), 0);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("LastUpdateTime", -1), DayOfYearToday());
}

// A settings file that takes no save: the check's end leaves the day unrecorded, so that the save as
// the window closes has no change of the check's own to fail on and tell of.
TEST_F(UpdateCheckerTest, AnEndOverSettingsThatRefuseSavesChangesNothing)
{
    // One entry, then read-only rights, so that any save of these settings fails.
    const fs::path settings = root / "settings.conf";
    std::ofstream(settings) << "UpdateInterval=4\n";
    fs::permissions(settings, fs::perms(0444));
    int failures = 0;
    auto config = std::make_unique<platform::config::ReplacedFileConfig>(settings.string(), std::string());
    // Every failed save the configuration reports is counted here; the test expects none.
    config->SetFailureReport([&failures](const platform::config::SaveFailure&) { ++failures; });
    delete wxConfigBase::Set(config.release());
    wxString address;
    // Over these settings the end of a check must not add LastUpdateTime.
    EndUpdateCheck(address);
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("LastUpdateTime"));
    delete wxConfigBase::Set(nullptr); // its last save
    EXPECT_EQ(failures, 0);
}
} // namespace
