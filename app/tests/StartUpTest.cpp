/*
 * Tests start-up pieces in-process: key tracking for the preview, settings kept through shutdown,
 * the choice of language and texts, a load failure message, and the reporting of command-line
 * failures. Each StartUpTest fixture installs the registry config in SetUp. In TearDown it
 * releases the localisation and then deletes the config, so every test begins with its own config
 * and no loaded texts.
 */
#include "app/AppConfig.h"
#include "app/AppLocalisation.h"
#include "app/KeyTracking.h"
#include "host/ImageHost.h"
#include "mainwindow/LoadFailureReport.h"
#include "platform/config/SettingsConfig.h"
#include "widgets/loc/Localize.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/PrivateHome.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/defs.h>
#include <wx/init.h>

namespace
{
namespace fs = std::filesystem;

// Flags carry one bit per held key: Alt 1, Shift 2, Control 4 and Space 8. TrackKey answers true
// only when they change, so a repeated space or a letter leaves them as they were. After Alt joins
// Shift and Control the flags read 7, and a release with no modifier held clears them to 0.
TEST(KeyTrackingTest, SpaceAndModifiersReachThePreviewOncePerChange)
{
    const struct
    {
        const char* what;
        KeyStroke key;
        bool notify;
        int flags;
    } steps[] = {
        {"space pressed", {true, WXK_SPACE, false, false, false}, true, 8},
        {"space repeats", {true, WXK_SPACE, false, false, false}, false, 8},
        {"shift pressed", {true, WXK_SHIFT, false, true, false}, true, 2 | 8},
        {"a letter", {true, 'A', false, true, false}, false, 2 | 8},
        {"space released", {false, WXK_SPACE, false, true, false}, true, 2},
        {"control pressed", {true, WXK_CONTROL, false, true, true}, true, 2 | 4},
        {"alt pressed", {true, WXK_ALT, true, true, true}, true, 1 | 2 | 4},
        {"all released", {false, WXK_SHIFT, false, false, false}, true, 0},
    };
    KeyTracking state;
    for (const auto& step : steps)
    {
        EXPECT_EQ(TrackKey(state, step.key), step.notify) << step.what;
        EXPECT_EQ(state.flags, step.flags) << step.what;
    }
}

// Registered at static initialisation, so the toolkit environment is set up before any test of
// this file runs.
const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        root = home.Root();
        InstallRegistryConfig();
    }
    void TearDown() override
    {
        ReleaseLocalisation();
        DeleteRegistryConfig();
    }

    testing_support::PrivateHome home;
    fs::path root;
};

TEST_F(StartUpTest, SettingsAreSavedAtShutDownAndKeptVerbatim)
{
    wxConfigBase::Get()->Write("LastFolder", "$HOME/x");
    // Deleting the installed config stands for the shutdown: the settings file must exist by then,
    // and the reinstalled config must give back the text with $HOME unexpanded.
    DeleteRegistryConfig();
    EXPECT_TRUE(fs::exists(platform::config::SettingsConfigPath()));
    InstallRegistryConfig();
    EXPECT_EQ(wxConfigBase::Get()->Read("LastFolder", wxString()), "$HOME/x");
}

TEST_F(StartUpTest, LanguageFollowsTheConfigurationWithEnglishForUnknownOnes)
{
    const struct
    {
        const char* language;
        const char* region; // null: not configured
        const char* chosen;
        const char* variant;
    } cases[] = {
        {"en", "au", "en", "us"},
        {"it", nullptr, "en", "us"},
        {"en", "gb", "en", "en"},
        {"de", "de", "de", "de"},
    };
    // Each case releases the texts and empties the config first, so no earlier language carries
    // over. An unknown language such as it falls back to en with variant us, as does the region
    // au, while gb keeps variant en.
    for (const auto& c : cases)
    {
        ReleaseLocalisation();
        auto* config = wxConfigBase::Get();
        config->DeleteAll();
        config->Write("language", c.language);
        if (c.region)
            config->Write("region", c.region);
        LoadLocalisation((root / "home").string());
        EXPECT_EQ(GetLocalizationLanguage(), c.chosen) << c.language;
        EXPECT_EQ(GetLocalizationVariant(), c.variant) << c.language;
    }
}

TEST_F(StartUpTest, BuiltInTextsGiveWayToTheDataFoldersFile)
{
    LoadLocalisation((root / "home").string());
    EXPECT_EQ(Localize("@RIRHost.LevelsAndCurves.Label"), "Levels and Curves");
    EXPECT_EQ(Localize("@RIRHost.Toolbar.AddCPButton.Tooltip"),
              "Add a Color Control Point to the image. (Shift+Ctrl+A)");
    ReleaseLocalisation();

    // The data folder's file names only the Label key: it replaces that text, while the reset
    // button's label still comes from the built-in texts.
    fs::create_directories(root / "home" / "loc");
    std::ofstream(root / "home" / "loc" / "DADOdov.loc")
        << R"(<localization><key name="LevelsAndCurves"><key name="Label">)"
           R"(<language regioncode="en:us">Tones</language></key></key></localization>)";
    LoadLocalisation((root / "home").string());
    EXPECT_EQ(Localize("@RIRHost.LevelsAndCurves.Label"), "Tones");
    EXPECT_EQ(Localize("@RIRHost.LevelsAndCurves.ResetButton.Label"), "Reset");
}

// A frame beyond the memory budget is told as such, not as a file too short for it: the file may
// hold it whole.
TEST_F(StartUpTest, BuiltInTextsTellAFrameBeyondTheMemoryBudget)
{
    LoadLocalisation((root / "home").string());
    const wxString name = "large.jpg";
    EXPECT_EQ(
        LoadFailureMessage(wxArrayString(1, &name), ImageLoadOverMemoryBudget),
        "The file large.jpg could not be opened because its image needs more memory than Lumora allows.");
}

// Start-up admits before the window exists; its failures reach the window as one report, with
// the first failure's code unless a later one differs (then 1, but "no imaging" stays).
TEST_F(StartUpTest, FailuresOfTheCommandLineWaitForTheWindowAndAreReportedOnce)
{
    struct Report
    {
        std::string path;
        int32_t code;
        bool last;
        bool operator==(const Report&) const = default;
    };
    struct Window : ImageListObserver
    {
        void SetImageCount(int32_t) override {}
        void AddImageName(const std::string& path, int32_t code, bool last) override
        {
            reports.push_back({path, code, last});
        }
        std::vector<Report> reports;
    };
    const std::string file = (root / "home" / "a.jpg").string();          // refused with code 6: no imaging
    const std::string missing = (root / "home" / "missing.jpg").string(); // code 3
    std::ofstream(file) << "x";
    const struct
    {
        std::vector<std::string> paths;
        int32_t code;
    } cases[] = {{{file, missing}, 6}, {{missing, file}, 1}};
    // With the missing file first, its code 3 is followed by the other file's 6, so both reports
    // carry 1; with the refused file first, code 6 stays for both.
    for (const auto& c : cases)
    {
        ImageHost host(nullptr);
        // No observer yet: the failures are kept back rather than reported, and AddImages answers
        // false.
        EXPECT_FALSE(host.AddImages(c.paths));
        Window window;
        host.SetObserver(&window);
        host.ReportPendingFailures();
        EXPECT_EQ(window.reports,
                  (std::vector<Report>{{c.paths[0], c.code, false}, {c.paths[1], c.code, true}}));
        // A second call finds nothing pending.
        host.ReportPendingFailures();
        EXPECT_EQ(window.reports.size(), 2u) << "reported once";
    }
}
} // namespace
