// The report after a Save that skipped a photo, through the real program under a window manager: it
// answers the keys of every other message box. The window manager gives the box the focus in its own
// time, while the main window, disabled for the Save, is idle beneath it; each key runs twice. Where
// the controls lie is measured first on the program's own windows, built in this process on the same
// display and settings.
#include "app/tests/AppTestHome.h"
#include "app/tests/MeasuredWindow.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramWindows.h"
#include "host/WriterDialogLayout.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/loc/Localize.h"

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using imaging::testing::kOtherWriter;

// Offsets from the origin of the main window, and of the writer's Skip from its dialog's bottom
// right corner, where its buttons sit whatever the question's height.
struct Layout
{
    wxPoint next, save;
    wxPoint brightness; // two thirds along the whole image's Brightness track
    wxSize skipFromCorner;
};

class FinalReportRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    Layout Measure()
    {
        Layout layout;
        MeasureMainWindow({home.Photo("measure1.jpg"), home.Photo("measure2.jpg")},
                          [&](RIRHostDialog* window, wxPoint origin)
                          {
                              DialogButtonPanel* buttons = TestView(window).GetButtonPanel();
                              layout.next = CentreOf(buttons->FindWindow(RIRHostDialogId::Next)) - origin;
                              layout.save = CentreOf(buttons->FindWindow(wxID_OK)) - origin;
                              Slider* slider = WholeImageBrightness(window);
                              ASSERT_NE(slider, nullptr);
                              layout.brightness = TwoThirdsAlong(*slider) - origin;
                              layout.skipFromCorner = SkipFromCorner(window);
                          });
        return layout;
    }

    // The writer's buttons as it builds them, placed by its own layout.
    static wxSize SkipFromCorner(wxWindow* parent)
    {
        auto bestSize = [parent](const char* label)
        {
            TextualButton button(parent, wxID_ANY, Localize(label), "", 0, "TxtBtn");
            button.Hide();
            return button.GetBestSize();
        };
        const WriterDialogButtons buttons{bestSize("@RIRHost.Processing.OK.Label"),
                                          bestSize("@RIRHost.Processing.Retry.Label"),
                                          bestSize("@RIRHost.Processing.Skip.Label")};
        const int textHeight = 60;
        const wxSize client(kWriterDialogWidth, WriterDialogErrorHeight(textHeight, buttons.ok.y));
        const wxPoint skip = LayOutWriterDialog(client, true, buttons, textHeight).skipButton +
                             wxPoint(buttons.skip.x / 2, buttons.skip.y / 2);
        return client - wxSize(skip.x, skip.y);
    }

    // The program on the photos. As root it runs as another user, as the fault showed itself to
    // one, whom the home and the photos are given to.
    std::vector<std::string> Command(const std::vector<std::string>& photos) const
    {
        std::vector<std::string> command;
        if (geteuid() == 0)
        {
            for (const auto& entry : fs::recursive_directory_iterator(home.Root()))
                EXPECT_EQ(::lchown(entry.path().c_str(), kOtherWriter, kOtherWriter), 0) << entry.path();
            EXPECT_EQ(::chown(home.Root().c_str(), kOtherWriter, kOtherWriter), 0);
            command = {"setpriv", "--reuid=" + std::to_string(kOtherWriter),
                       "--regid=" + std::to_string(kOtherWriter), "--clear-groups"};
        }
        command.push_back(LUMORA_EXECUTABLE);
        command.insert(command.end(), photos.begin(), photos.end());
        return command;
    }
    std::string Log() const { return ReadText(PerformanceLogPath()).substr(logStart); }
    // Waits until the log holds that many "Start Idle" lines: an image shown, or an edit's preview.
    bool Idles(std::size_t count) const
    {
        return WaitUntil([&] { return Occurrences(Log(), "Start Idle") >= count; }, kPatience, BetweenLooks);
    }

    AppTestHome home;
    PrivateDisplay display{home.Root(), PrivateDisplay::Manager::Openbox};
    ProgramWindows windows{home.Root()};
    std::size_t logStart = 0;
};

// Both photos edited, the second deleted before the Save, which then skips it. The report that it
// was not saved goes with the key, the window that held it takes the keys again, and Escape ends the
// program: the first photo written, the second left deleted.
TEST_F(FinalReportRoadTest, TheReportOfASkippedPhotoClosesOnReturnAndOnEscape)
{
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    constexpr int Rounds = 2;
    for (int round = 0; round < Rounds; ++round)
        for (const char* key : {"Return", "Escape"})
        {
            SCOPED_TRACE(testing::Message() << key << ", round " << round + 1);
            const std::string first = home.Photo("a.jpg");
            const std::string second = home.Photo("b.jpg");
            const std::vector<uint8_t> firstBytes = imaging::testing::ReadBytes(first);
            logStart = ReadText(PerformanceLogPath()).size();
            ChildProcess program(Command({first, second}), home.Root() / "program.out");
            std::string window;
            ASSERT_TRUE(WaitUntil([&] { return !(window = windows.WindowOf(program, "Lumora 2")).empty(); },
                                  kPatience, BetweenLooks))
                << ReadText(home.Root() / "program.out");
            ASSERT_TRUE(Idles(1)) << "the first photo is shown\n" << Log();

            ASSERT_TRUE(windows.ClickUntil(window, layout.brightness,
                                           [&] { return Occurrences(Log(), "slider moved") >= 1; }))
                << Log();
            ASSERT_TRUE(Idles(2)) << Log();
            const std::size_t idles = Occurrences(Log(), "Start Idle");
            windows.Click(window, layout.next);
            ASSERT_TRUE(Idles(idles + 1)) << "the second photo is shown\n" << Log();
            ASSERT_TRUE(windows.ClickUntil(window, layout.brightness,
                                           [&] { return Occurrences(Log(), "slider moved") >= 2; }))
                << Log();
            ASSERT_TRUE(fs::remove(second));

            windows.Click(window, layout.save);
            std::string writer;
            ASSERT_TRUE(WaitUntil(
                [&]
                {
                    writer = windows.WindowOf(program, "Progress");
                    return !writer.empty() && windows.Place(writer).height > kWriterDialogHeight;
                },
                kPatience, BetweenLooks))
                << "the writer asks about the deleted photo\n"
                << ReadText(home.Root() / "program.out");
            const wxRect question = windows.Place(writer);
            const wxPoint skip = wxPoint(question.width, question.height) -
                                 wxPoint(layout.skipFromCorner.x, layout.skipFromCorner.y);
            ASSERT_TRUE(windows.ClickUntil(writer, skip,
                                           [&] { return !windows.WindowOf(program, "Error").empty(); }));

            ASSERT_FALSE(windows.FocusedWindow(program, "Error").empty()) << "the report has the focus";
            windows.Press(key);
            ASSERT_TRUE(windows.Closes(program, "Error")) << "the report answered " << key;
            EXPECT_EQ(windows.FocusedWindow(program, "Lumora 2"), window);
            windows.Press("Escape");
            EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");
            EXPECT_NE(imaging::testing::ReadBytes(first), firstBytes) << "the first photo was saved";
            EXPECT_FALSE(fs::exists(second)) << "the skipped photo stays deleted";
        }
}
} // namespace
