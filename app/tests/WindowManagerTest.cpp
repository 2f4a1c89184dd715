// The real program under a window manager, as most users run it. Keys pressed through the X server
// reach the program's dialogs: its message boxes, Settings after Check now, and the update notice
// shown over Settings. The window manager gives a box the focus in its own time, so each road of keys
// runs several times, beside threads that keep processors busy. Where the controls lie is
// measured first on the program's own windows, built in this process on the same display and
// settings.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/AppTestHome.h"
#include "app/tests/HandleEvents.h"
#include "app/tests/MainPreview.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramWindows.h"
#include "app/tests/ScreenGrab.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/UpdateNotificationDialog.h"
#include "mainwindow/tests/DamagedImageFiles.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/config/ConfigPaths.h"
#include "platform/config/SettingsConfig.h"
#include "platform/config/UpdateKey.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "qor/thread/ThreadUtils.h"
#include "widgets/containers/HorizontalRoundEdgeControl.h"
#include "widgets/containers/RoundEdgeNotebookPanel.h"
#include "widgets/containers/TabItem.h"
#include "widgets/controls/DialogButtonPanel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

namespace
{
namespace fs = std::filesystem;

wxPoint CentreOf(const wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

// Where a top-level window lies on the screen, asked of the X server as CentreOf asks it of a control.
// GetScreenPosition() gives the toolkit's record instead, which follows the window manager's placing
// only once the toolkit has handled its event: under load it may still say 0,0 for a window the
// manager has long put elsewhere, and an offset from it is then a place on the screen, not in the
// window.
wxPoint OriginOf(const wxWindow* window)
{
    return window->ClientToScreen(wxPoint(0, 0));
}

template <typename Wanted> Wanted* FindChild(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* found = dynamic_cast<Wanted*>(child))
            return found;
        if (auto* found = FindChild<Wanted>(child))
            return found;
    }
    return nullptr;
}

// Offsets from the origin of the window each lies on.
struct Layout
{
    wxPoint next, settings;       // in the main window
    wxRect preview;               // in the main window
    wxPoint updatesTab, checkNow; // in Settings
    wxPoint ignore;               // in the update notice
};

// Keeps processors busy while it lives, so that the program and the window manager take their turns
// late, as on a loaded machine: two of eight, and none of two. The tests run twice as many at once as
// there are processors, which on a small machine is load enough; spinning there starved the other
// tests' programs past their deadlines.
class ProcessorLoad
{
public:
    ProcessorLoad()
    {
        const int spinners = std::min(2, qor::thread::getNumberOfProcessors() / 4);
        for (int i = 0; i < spinners; ++i)
            threads_.emplace_back(
                [this]
                {
                    std::uint64_t spin = 0;
                    while (!stop_.load(std::memory_order_relaxed))
                        spin = spin * 6364136223846793005u + 1;
                    sink_.fetch_add(spin, std::memory_order_relaxed);
                });
    }
    ~ProcessorLoad()
    {
        stop_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sink_{0};
    std::vector<std::thread> threads_;
};

class WindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok()) << ReadText(home.Root() / "openbox.out");
    }

    Layout Measure()
    {
        Layout layout;
        std::string program = "lumora", first = home.Photo("measure1.jpg"),
                    second = home.Photo("measure2.jpg");
        char* argv[] = {program.data(), first.data(), second.data(), nullptr};
        LumoraMain(3, argv,
                   [&]
                   {
                       RIRHostDialog* window = static_cast<LumoraApp&>(*wxTheApp).MainWindow();
                       ASSERT_TRUE(HandleEventsUntil(
                           [&] { return window->GetPreview()->Painter().GetTitle() != ""; }));
                       HandleEventsFor(std::chrono::milliseconds(300));
                       const wxPoint origin = OriginOf(window);
                       DialogButtonPanel* buttons = MainWindowTestView(window).GetButtonPanel();
                       layout.next = CentreOf(buttons->FindWindow(RIRHostDialogId::Next)) - origin;
                       layout.settings = CentreOf(buttons->FindWindow(RIRHostDialogId::Settings)) - origin;
                       const wxRect preview = window->GetPreview()->GetScreenRect();
                       layout.preview = wxRect(preview.GetPosition() - origin, preview.GetSize());

                       auto* settings = new SettingsDialog(window);
                       settings->Show();
                       HandleEventsFor(std::chrono::milliseconds(300));
                       auto* notebook = FindChild<RoundEdgeNotebookPanel>(settings);
                       ASSERT_NE(notebook, nullptr);
                       const wxRect tab = notebook->GetTabStrip()->GetTab(1).GetRect();
                       layout.updatesTab = notebook->GetTabStrip()->ClientToScreen(
                                               wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)) -
                                           OriginOf(settings);
                       notebook->SetSelection(1);
                       HandleEventsFor(std::chrono::milliseconds(300));
                       const wxWindow* checkNow = FindCheckNow(settings);
                       ASSERT_NE(checkNow, nullptr);
                       layout.checkNow = CentreOf(checkNow) - OriginOf(settings);
                       settings->Destroy();

                       auto* notice = new UpdateNotificationDialog(window, "https://example.org/new");
                       notice->Show();
                       HandleEventsFor(std::chrono::milliseconds(300));
                       layout.ignore = CentreOf(notice->FindWindow(wxID_CANCEL)) - OriginOf(notice);
                       notice->Destroy();
                       window->Destroy();
                   });
        return layout;
    }

    // Check now: the shown text button of the Updates page.
    static wxWindow* FindCheckNow(wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (child->GetName() == "TxtBtn" && child->IsShownOnScreen())
                return child;
            if (wxWindow* found = FindCheckNow(child))
                return found;
        }
        return nullptr;
    }

    // Opens Settings from the main window; their window id, empty when they did not come.
    std::string OpenSettings(const ChildProcess& program, const std::string& window, wxPoint button)
    {
        if (!windows.ClickUntil(window, button,
                                [&] { return !windows.WindowOf(program, "Settings").empty(); }))
            return {};
        return windows.FocusedWindow(program, "Settings");
    }

    // The program on the photographs, once its window shows its first one.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& photos, std::string& window)
    {
        const std::size_t logStart = ReadText(PerformanceLogPath()).size();
        std::vector<std::string> arguments{LUMORA_EXECUTABLE};
        arguments.insert(arguments.end(), photos.begin(), photos.end());
        auto program = std::make_unique<ChildProcess>(arguments, home.Root() / "program.out");
        EXPECT_TRUE(WaitUntil([&] { return !(window = windows.WindowOf(*program, "Lumora 2")).empty(); },
                              kPatience, BetweenLooks))
            << ReadText(home.Root() / "program.out");
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadText(PerformanceLogPath()).find("Start Idle", logStart) != std::string::npos; },
            kPatience, BetweenLooks))
            << "the first photograph is shown";
        return program;
    }
    // Ends the program with Escape in its main window, which then has the focus again.
    void EndWithEscape(ChildProcess& program, const std::string& window)
    {
        EXPECT_EQ(windows.FocusedWindow(program, "Lumora 2"), window);
        windows.Press("Escape");
        EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");
    }

    AppTestHome home;
    PrivateDisplay display{home.Root(), PrivateDisplay::Manager::Openbox};
    ProgramWindows windows{home.Root()};
};

constexpr int Rounds = 2;

TEST_F(WindowManagerTest, MessageBoxesAnswerReturnEscapeAndSpace)
{
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    const std::string good = home.Photo("good.jpg");
    const std::string damaged = (home.Root() / "photos" / "damaged.jpg").string();
    WriteDamagedImage(damaged, Damage::TruncatedJpeg);
    const fs::path settings = platform::config::SettingsConfigPath();
    const std::string keptSettings = ReadText(settings);
    ProcessorLoad load;
    for (int round = 0; round < Rounds; ++round)
        for (const char* key : {"Return", "Escape", "space"})
        {
            SCOPED_TRACE(testing::Message() << key << ", round " << round + 1);
            {
                SCOPED_TRACE("the photograph that cannot be opened, after Next");
                std::string window;
                auto program = Start({good, damaged}, window);
                windows.Click(window, layout.next);
                ASSERT_FALSE(windows.FocusedWindow(*program, "Error").empty()) << "the box has the focus";
                windows.Press(key);
                ASSERT_TRUE(windows.Closes(*program, "Error"));
                EndWithEscape(*program, window);
            }
            {
                SCOPED_TRACE("damaged settings, at the start");
                std::ofstream(settings, std::ios::app) << "=1\n";
                const fs::path output = home.Root() / "damaged.out";
                ChildProcess program({LUMORA_EXECUTABLE, good}, output);
                ASSERT_FALSE(windows.FocusedWindow(program, "Error").empty()) << ReadText(output);
                windows.Press(key);
                ASSERT_TRUE(windows.Closes(program, "Error"));
                kill(program.Pid(), SIGTERM);
                EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(output);
                std::ofstream(settings) << keptSettings;
            }
        }
}

// The screen once it has stopped changing: two grabs a moment apart are the same.
Screen SteadyScreen(const fs::path& folder)
{
    Screen last = GrabScreen(folder), now;
    WaitUntil(
        [&]
        {
            now = GrabScreen(folder);
            const bool same = !now.rgb.empty() && now.rgb == last.rgb;
            last = now;
            return same;
        },
        kPatience, [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    return now;
}

// How many pixels of the area differ between the two screens by more than a rounding would,
// leaving out what lies under the window; and how many were compared.
std::pair<int, int> DifferingPixels(const Screen& before, const Screen& after, const wxRect& area,
                                    const wxRect& leftOut)
{
    int differing = 0, compared = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.GetBottom() + 1, before.height); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.GetRight() + 1, before.width); ++x)
        {
            if (leftOut.Contains(x, y))
                continue;
            ++compared;
            const std::size_t at = (std::size_t(y) * std::size_t(before.width) + std::size_t(x)) * 3;
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(before.rgb[at + c]) - int(after.rgb[at + c])) > 2)
                {
                    ++differing;
                    break;
                }
        }
    return {differing, compared};
}

// A camera's photograph in fit view, upright and as a camera turned on its side stores it: Settings
// cover part of it, and the rest of the preview shows the same pixels behind them as before they
// opened. Nothing else draws the preview while they are open, so Settings are moved aside: the part
// they uncover is painted while they are still open, and must show what it showed before. Once they
// have closed, the whole preview is as it was.
TEST_F(WindowManagerTest, SettingsLeaveThePhotoBehindThemAsItWas)
{
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    for (const uint16_t orientation : {uint16_t(0), uint16_t(6)})
    {
        SCOPED_TRACE(testing::Message() << "EXIF orientation " << orientation);
        const std::string photo =
            (home.Root() / "photos" / ("camera" + std::to_string(orientation) + ".jpg")).string();
        imaging::testing::JpegFixture jpeg;
        jpeg.width = 3264;
        jpeg.height = 2448;
        imaging::testing::WriteJpeg(photo, jpeg);
        imaging::testing::InsertJpegSegments(photo, imaging::testing::CameraSegments());
        imaging::testing::MetadataFixture metadata;
        metadata.dpi = 72;
        metadata.orientation = orientation;
        imaging::testing::AddMetadata(photo, metadata);
        std::string window;
        auto program = Start({photo}, window);
        const wxRect preview(layout.preview.GetPosition() + windows.Place(window).GetPosition(),
                             layout.preview.GetSize());
        const Screen before = SteadyScreen(home.Root());
        ASSERT_FALSE(before.rgb.empty());
        const std::string settings = OpenSettings(*program, window, layout.settings);
        ASSERT_FALSE(settings.empty());
        const Screen behind = SteadyScreen(home.Root());
        ASSERT_EQ(behind.rgb.size(), before.rgb.size());
        const auto [differing, compared] = DifferingPixels(before, behind, preview, windows.Place(settings));
        EXPECT_GT(compared, preview.width * preview.height / 4) << "most of the preview lies beside Settings";
        EXPECT_LE(differing, compared / 100) << "of " << compared << " pixels of the preview beside Settings";

        const wxRect first = windows.Place(settings);
        const wxPoint aside = preview.GetBottomRight() - wxPoint(first.width / 4, first.height / 4);
        windows.XDoTool("windowmove --sync " + settings + " " + std::to_string(aside.x) + " " +
                        std::to_string(aside.y));
        ASSERT_TRUE(WaitUntil([&] { return windows.Place(settings) != first; }, kPatience, BetweenLooks))
            << "the window manager moved Settings";
        const Screen uncovered = SteadyScreen(home.Root());
        ASSERT_EQ(uncovered.rgb.size(), before.rgb.size());
        const wxRect covered = first.Intersect(preview);
        const auto [repainted, uncoveredPixels] =
            DifferingPixels(before, uncovered, covered, windows.Place(settings));
        EXPECT_GT(uncoveredPixels, covered.width * covered.height / 2)
            << "Settings moved off most of that part";
        EXPECT_LE(repainted, uncoveredPixels / 100)
            << "of " << uncoveredPixels << " pixels of the preview painted while Settings are open";

        windows.Press("Escape");
        ASSERT_TRUE(windows.Closes(*program, "Settings"));
        const Screen after = SteadyScreen(home.Root());
        ASSERT_EQ(after.rgb.size(), before.rgb.size());
        const auto [changed, comparedAfter] = DifferingPixels(before, after, preview, wxRect());
        EXPECT_LE(changed, comparedAfter / 100)
            << "of " << comparedAfter << " pixels of the preview after Settings";
        EndWithEscape(*program, window);
    }
}

// Return presses OK in Settings wherever the window manager put the focus, as it does in the message
// boxes, also on the keypad and after Tab moved the focus on: the choices are written.
TEST_F(WindowManagerTest, ReturnPressesOkInSettings)
{
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    const std::string photo = home.Photo("a.jpg");
    const fs::path settingsFile = platform::config::SettingsConfigPath();
    const std::string keptSettings = ReadText(settingsFile);
    ProcessorLoad load;
    for (const char* keys : {"Return", "KP_Enter", "Tab Return"})
    {
        SCOPED_TRACE(keys);
        std::ofstream(settingsFile) << keptSettings;
        std::string window;
        auto program = Start({photo}, window);
        ASSERT_FALSE(OpenSettings(*program, window, layout.settings).empty());
        windows.Press(keys);
        ASSERT_TRUE(windows.Closes(*program, "Settings"));
        EXPECT_NE(ReadText(settingsFile).find("ZoomDefault="), std::string::npos) << "OK wrote the choices";
        EndWithEscape(*program, window);
    }
}

// An update checker of the test's own that finds one; the program runs it once the product settings
// name its folder.
fs::path CheckerThatFindsAnUpdate(const AppTestHome& home)
{
    const fs::path folder = home.Root() / "install";
    fs::create_directories(folder);
    const fs::path key = platform::config::UpdateKeyPath();
    std::ofstream(folder / "Check")
        << "#!/bin/sh\nmkdir -p '" << key.parent_path().string()
        << "'\nprintf 'UpdateAvailable=1\\nUpdateLocation=https://example.org/new\\n' > '" << key.string()
        << "'\n";
    fs::permissions(folder / "Check", fs::perms::owner_all);
    return folder;
}

TEST_F(WindowManagerTest, EscapeClosesSettingsAfterCheckNowAndTheNoticeShownOverIt)
{
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    const std::string photo = home.Photo("a.jpg");
    const fs::path product = platform::config::ProductConfigPath();
    const std::string keptProduct = ReadText(product);
    const fs::path checker = CheckerThatFindsAnUpdate(home);
    // Check now with the checker next to the program, which finds no update, then with one that does:
    // its notice goes with Escape, or with Ignore, and Settings then with Escape.
    enum class Notice
    {
        None,
        Escape,
        Ignore,
    };
    ProcessorLoad load;
    for (int round = 0; round < Rounds; ++round)
        for (const Notice notice : {Notice::None, Notice::Escape, Notice::Ignore})
        {
            SCOPED_TRACE(testing::Message() << "notice " << int(notice) << ", round " << round + 1);
            std::ofstream(product) << keptProduct
                                   << (notice == Notice::None ? "" : "InstallDir=" + checker.string() + "\n");
            std::string window;
            auto program = Start({photo}, window);
            const std::string settings = OpenSettings(*program, window, layout.settings);
            ASSERT_FALSE(settings.empty());
            // The page shows once the row across Settings where Check now lies has changed: a click
            // meant for it that came before would land on the first page.
            const wxRect place = windows.Place(settings);
            const wxRect row(place.x, place.y + layout.checkNow.y - 4, place.width, 9);
            const std::vector<uint8_t> firstPage = PixelsIn(GrabScreen(home.Root()), row);
            ASSERT_TRUE(windows.ClickUntil(settings, layout.updatesTab,
                                           [&]
                                           { return PixelsIn(GrabScreen(home.Root()), row) != firstPage; }));
            windows.Click(settings, layout.checkNow);
            if (notice != Notice::None)
            {
                const std::string shown = windows.FocusedWindow(*program, "Update available");
                ASSERT_FALSE(shown.empty()) << "the notice has the focus";
                if (notice == Notice::Escape)
                {
                    windows.Press("Escape");
                    ASSERT_TRUE(windows.Closes(*program, "Update available"));
                }
                else
                    ASSERT_TRUE(windows.ClickUntil(
                        shown, layout.ignore,
                        [&] { return windows.WindowOf(*program, "Update available").empty(); }));
            }
            ASSERT_EQ(windows.FocusedWindow(*program, "Settings"), settings);
            windows.Press("Escape");
            ASSERT_TRUE(windows.Closes(*program, "Settings"));
            EndWithEscape(*program, window);
        }
}

// The notice of an update that the check at the start found takes Escape as well, and the main
// window its keys after it.
TEST_F(WindowManagerTest, TheUpdateNoticeAtTheStartTakesEscape)
{
    std::ofstream(platform::config::ProductConfigPath(), std::ios::app)
        << "InstallDir=" << CheckerThatFindsAnUpdate(home).string() << "\n";
    std::ofstream(platform::config::SettingsConfigPath()) << "UpdateInterval=0\n"; // a check at every start
    const std::string photo = home.Photo("a.jpg");
    ProcessorLoad load;
    for (int round = 0; round < Rounds; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round + 1);
        std::string window;
        auto program = Start({photo}, window);
        ASSERT_FALSE(windows.FocusedWindow(*program, "Update available").empty())
            << "the notice has the focus";
        windows.Press("Escape");
        ASSERT_TRUE(windows.Closes(*program, "Update available"));
        EndWithEscape(*program, window);
    }
}

// The main window's size hints hold it to the smallest size at which all its controls lie inside it:
// the window manager refuses a narrower or a lower window.
TEST_F(WindowManagerTest, TheMainWindowIsNeverMadeSmallerThanItsControlsNeed)
{
    std::string window;
    auto program = Start({home.Photo("a.jpg"), home.Photo("b.jpg")}, window);
    const fs::path hintsOutput = home.Root() / "xprop.out";
    ChildProcess({"xprop", "-id", window, "WM_NORMAL_HINTS"}, hintsOutput).Wait(kPatience);
    const std::string hints = ReadText(hintsOutput);
    const std::size_t at = hints.find("minimum size:");
    ASSERT_NE(at, std::string::npos) << hints;
    int minimumWidth = 0, minimumHeight = 0;
    ASSERT_EQ(std::sscanf(hints.c_str() + at, "minimum size: %d by %d", &minimumWidth, &minimumHeight), 2);
    EXPECT_GE(minimumWidth, 800);
    EXPECT_GE(minimumHeight, 600);

    // Each size asked for is below the minimum one way only: the other way changes, and then the
    // window manager has answered.
    for (const wxSize asked : {wxSize(300, 900), wxSize(1200, 250)})
    {
        SCOPED_TRACE(testing::Message() << asked.x << " x " << asked.y);
        windows.XDoTool("windowsize " + window + " " + std::to_string(asked.x) + " " +
                        std::to_string(asked.y));
        wxSize size;
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                size = windows.Place(window).GetSize();
                return asked.x > asked.y ? size.x == asked.x : size.y == asked.y;
            },
            kPatience, BetweenLooks));
        EXPECT_GE(size.x, minimumWidth);
        EXPECT_GE(size.y, minimumHeight);
    }
    EndWithEscape(*program, window);
}

// The size of the main window the settings hold, as the next start reads it.
wxSize SavedWindowSize(const fs::path& settings)
{
    wxSize size;
    std::istringstream lines(ReadText(settings));
    for (std::string line; std::getline(lines, line);)
    {
        std::sscanf(line.c_str(), "DialogWidth=%d", &size.x);
        std::sscanf(line.c_str(), "DialogHeight=%d", &size.y);
    }
    return size;
}

// F and F again give the window back the size it had before full screen, a size the user gave it,
// and that size is saved, never the screen's, also when the window closes in full screen: the
// next start opens at it.
TEST_F(WindowManagerTest, LeavingFullScreenGivesTheSizeFromBeforeBack)
{
    const fs::path settings = platform::config::SettingsConfigPath();
    const std::string photo = home.Photo("a.jpg");
    const wxSize screen(1600, 1200);
    struct Case
    {
        const char* name;
        wxSize resized;
        bool closedInFullScreen;
    };
    wxSize saved;
    for (const Case& c : {Case{"F, F", {1100, 820}, false}, Case{"closed in full screen", {1200, 900}, true}})
    {
        SCOPED_TRACE(c.name);
        std::string window;
        auto program = Start({photo}, window);
        windows.XDoTool("windowsize " + window + " " + std::to_string(c.resized.x) + " " +
                        std::to_string(c.resized.y));
        ASSERT_TRUE(
            WaitUntil([&] { return windows.Place(window).GetSize() == c.resized; }, kPatience, BetweenLooks));
        const wxRect before = windows.Place(window);
        ASSERT_EQ(windows.FocusedWindow(*program, "Lumora 2"), window);
        windows.Press("f");
        ASSERT_TRUE(
            WaitUntil([&] { return windows.Place(window).GetSize() == screen; }, kPatience, BetweenLooks))
            << "full screen";
        if (!c.closedInFullScreen)
        {
            windows.Press("f");
            wxRect after;
            EXPECT_TRUE(
                WaitUntil([&] { return (after = windows.Place(window)) == before; }, kPatience, BetweenLooks))
                << after.x << "," << after.y << " " << after.width << " x " << after.height;
            std::this_thread::sleep_for(std::chrono::seconds(1));
            EXPECT_EQ(windows.Place(window), before) << "and keeps it";
        }
        EndWithEscape(*program, window);
        saved = SavedWindowSize(settings);
        EXPECT_EQ(saved, c.resized);
    }
    std::string window;
    auto program = Start({photo}, window);
    EXPECT_TRUE(WaitUntil([&] { return windows.Place(window).GetSize() == saved; }, kPatience, BetweenLooks))
        << "the next start";
    EndWithEscape(*program, window);
}
} // namespace
