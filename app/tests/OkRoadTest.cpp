// The OK road in this process: the program started through its own entry and driven by the
// toolkit's input simulator on an X server of its own, with the controls found by their window
// names.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/AppTestHome.h"
#include "app/tests/HandleEvents.h"
#include "app/tests/MainPreview.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramOnOwnDisplayTest.h"
#include "cppanels/CPDetailsdisplay.h"
#include "host/ZizadedeProgressBar.h"
#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Preview.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderScale.h"
#include "widgets/controls/TextualButton.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace
{
std::string LogText()
{
    std::ostringstream text;
    text << std::ifstream(PerformanceLogPath()).rdbuf();
    return text.str();
}

std::size_t IdleLines()
{
    const std::string text = LogText();
    std::size_t count = 0;
    for (std::size_t at = text.find("Start Idle"); at != std::string::npos;
         at = text.find("Start Idle", at + 1))
        ++count;
    return count;
}

// After an action, the window is idle again once a new "Start Idle" line follows it.
bool IdleAfter(std::size_t idleLinesBefore)
{
    return HandleEventsUntil([=] { return IdleLines() > idleLinesBefore; });
}

wxPoint Centre(const wxWindow* window, const wxRect& rect)
{
    return window->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

// A real click on a control of a window that was just resized: the X server may put the control
// in its place only later, so a click that did not take is given again.
bool ClickUntil(wxUIActionSimulator& input, wxWindow* control, const std::function<bool()>& taken)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        input.MouseMove(Centre(control, wxRect(control->GetClientSize())));
        input.MouseClick();
        if (HandleEventsUntil(taken, std::chrono::seconds(3)))
            return true;
    }
    return false;
}

// The writer's dialog while it shows a question or a report, or null.
ZizadedeProgressBar* WriterAsking()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* writer = dynamic_cast<ZizadedeProgressBar*>(top);
            writer != nullptr && writer->IsShown() && writer->GetErrorText()->IsShown())
            return writer;
    return nullptr;
}

// What the user keeps beside the pixels: the desktop's tags and comment and the file's ACL.
struct KeptBeside
{
    std::string tags;
    std::string comment;
    std::string acl;

    bool operator==(const KeptBeside&) const = default;
};

std::string AttributeOf(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string() : std::string(value, std::size_t(size));
}

KeptBeside KeptBesideOf(const std::string& path)
{
    return {AttributeOf(path, "user.xdg.tags"), AttributeOf(path, "user.xdg.comment"),
            AttributeOf(path, "system.posix_acl_access")};
}

// The mean change of the 9 x 9 pixels around (cx, cy), over all channels.
double MeanChange(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width, int cx,
                  int cy)
{
    double sum = 0;
    int count = 0;
    for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const std::size_t i = (std::size_t(y) * width + x) * 3 + c;
                sum += std::abs(int(after[i]) - int(before[i]));
                ++count;
            }
    return sum / count;
}

using OkRoadTest = ProgramOnOwnDisplayTest;

// The photo has a second name, tags, a comment and an ACL: OK asks before splitting the names, and
// Overwrite writes the photo with all it had beside its pixels.
TEST_F(OkRoadTest, APointBrightenedOnTheSliderIsWrittenAroundItAndTheMetadataKept)
{
    const std::string photo = home.Photo("a.jpg");
    const std::vector<uint8_t> before = Rgb8(photo);
    const std::vector<uint8_t> beforeBytes = imaging::testing::ReadBytes(photo);
    const imaging::testing::MetadataItems metadata = imaging::testing::ReadMetadataItems(photo);
    ASSERT_FALSE(metadata.exif.empty());
    const std::string album = photo + ".album";
    ASSERT_EQ(::link(photo.c_str(), album.c_str()), 0);
    const bool attributes =
        setxattr(photo.c_str(), "user.xdg.tags", "pier", 4, 0) == 0 &&
        setxattr(photo.c_str(), "user.xdg.comment", "Anna", 4, 0) == 0 &&
        std::system(
            ("setfacl -m g:" + std::to_string(getegid() + 1) + ":r '" + photo + "' 2>/dev/null").c_str()) ==
            0;
    const KeptBeside kept = KeptBesideOf(photo);
    wxString question;
    int pointX = -1, pointY = -1;

    std::string program = "lumora", path = photo;
    char* argv[] = {program.data(), path.data(), nullptr};
    auto drive = [&](LumoraApp& app)
    {
        RIRHostDialog* window = app.MainWindow();
        wxUIActionSimulator input;
        ASSERT_TRUE(HandleEventsUntil([] { return IdleLines() > 0; })) << "the image is shown";
        window->Raise();
        window->SetFocus();

        // The add tool, then a click on the image.
        Preview* preview = MainPreview(window);
        ASSERT_NE(preview, nullptr);
        input.Char('A', wxMOD_CONTROL | wxMOD_SHIFT);
        ASSERT_TRUE(HandleEventsUntil([&] { return preview->Tools().IsCustomToolActive(); }))
            << "the add tool is armed";
        std::size_t idle = IdleLines();
        const wxSize area = preview->GetClientSize();
        input.MouseMove(preview->ClientToScreen(wxPoint(area.x / 3, area.y / 3)));
        input.MouseClick();
        ASSERT_TRUE(
            HandleEventsUntil([] { return LogText().find("Add control point at") != std::string::npos; }));
        const std::string text = LogText();
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("Add control point at"),
                              "Add control point at : %d, %d", &pointX, &pointY),
                  2);
        ASSERT_TRUE(IdleAfter(idle));

        // The details display's brightness slider dragged from 0 to +60.
        auto* details = dynamic_cast<CPDetailsdisplay*>(
            wxWindow::FindWindowByName(TestView(window).GetFilterEntry() + ".Detailsdisplay", window));
        ASSERT_NE(details, nullptr);
        Slider* brightness = details->GetSlider(0, details->IsAllSlidersShown());
        ASSERT_NE(brightness, nullptr);
        const wxRect track = brightness->GetSliderLayout().track;
        const wxPoint knob = Centre(brightness, brightness->GetKnobRect());
        const int shift = KnobOffsetFromValue(60, -100, 100, track.width) -
                          KnobOffsetFromValue(brightness->GetValue(), -100, 100, track.width);
        idle = IdleLines();
        input.MouseMove(knob);
        input.MouseDown();
        wxPoint at = knob;
        for (int step = 1; step <= 4; ++step)
            input.MouseMove(at = knob + wxPoint(shift * step / 4, 0));
        // Where the press caught the knob decides the last pixel: the pointer settles on 60.
        for (int nudge = 0; nudge < 10; ++nudge)
        {
            wxTheApp->Yield(true);
            const int value = brightness->GetValue();
            if (value == 60)
                break;
            input.MouseMove(at += wxPoint(value < 60 ? 1 : -1, 0));
        }
        input.MouseUp();
        ASSERT_TRUE(HandleEventsUntil([&] { return brightness->GetValue() == 60; }))
            << "brightness " << brightness->GetValue();
        ASSERT_TRUE(IdleAfter(idle));

        // OK asks about the second name; Overwrite writes the image and closes the window.
        wxWindow* ok = TestView(window).GetButtonPanel()->FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        input.MouseMove(Centre(ok, wxRect(ok->GetClientSize())));
        input.MouseClick();
        ASSERT_TRUE(HandleEventsUntil([] { return WriterAsking() != nullptr; }));
        ZizadedeProgressBar* writer = WriterAsking();
        // Wrapped to the dialog's width at its spaces.
        question = writer->GetErrorText()->GetLabel();
        question.Replace("\n", " ");
        TextualButton* overwrite = writer->GetButton(ZizadedeProgressBar::ID_RETRY);
        EXPECT_EQ(overwrite->GetLabel(), "Overwrite");
        ASSERT_TRUE(ClickUntil(input, overwrite, [] { return WriterAsking() == nullptr; }));
        EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
    };
    const int exitCode = LumoraMain(2, argv,
                                    [&]
                                    {
                                        auto& app = static_cast<LumoraApp&>(*wxTheApp);
                                        drive(app);
                                        // A step that failed leaves the window open.
                                        if (app.MainWindow() != nullptr)
                                            app.MainWindow()->Destroy();
                                    });
    EXPECT_EQ(exitCode, 0);

    const std::vector<uint8_t> after = Rgb8(photo);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GE(pointX, 4);
    ASSERT_GE(pointY, 4);
    const double nearPoint = MeanChange(before, after, 640, pointX, pointY);
    const double farCorner = MeanChange(before, after, 640, 640 - 5, 480 - 5);
    EXPECT_GT(nearPoint, 20);
    EXPECT_LT(farCorner, nearPoint / 4);
    EXPECT_EQ(imaging::testing::ReadMetadataItems(photo).exif, metadata.exif);
    EXPECT_EQ(question.ToStdString(),
              "The file a.jpg has other names (hard links), and saving it would leave them "
              "with the unedited image. Overwrite it anyway, or skip it and leave it "
              "unchanged?");
    EXPECT_EQ(imaging::testing::ReadBytes(album), beforeBytes);
    if (attributes)
    {
        EXPECT_EQ(KeptBesideOf(photo), kept);
    }
}
} // namespace
