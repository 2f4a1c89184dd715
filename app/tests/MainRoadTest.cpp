// The main road through the real program, driven from outside with xdotool: two photographs, a point
// added with the button and a click, its brightness dragged, a second point deleted, undo and redo, a
// step to the second image and back, then Save. Where the controls lie is measured first on the
// program's own window, built in this process on the same display and settings.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/AppTestHome.h"
#include "app/tests/HandleEvents.h"
#include "app/tests/MainPreview.h"
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ScreenGrab.h"
#include "app/tests/XDoTool.h"
#include "cppanels/CPDetailsdisplay.h"
#include "host/WriterDialogLayout.h"
#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Preview.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/LiteralLabel.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderScale.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

namespace
{
namespace fs = std::filesystem;
using imaging::testing::kOtherOwner;
using imaging::testing::kOtherWriter;
using imaging::testing::kSharedGroup;
constexpr int PhotoWidth = 640, PhotoHeight = 480;
constexpr int Brightness = 60;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

wxPoint CentreOf(const wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

// Screen offsets from the main window's origin.
struct Layout
{
    wxPoint addButton, deleteButton, next, previous, save;
    wxPoint firstPoint, secondPoint; // on the preview
    wxPoint margin;                  // of the preview, beside the image
    wxPoint knob;                    // the brightness slider's knob at 0
    int knobShift = 0;               // to the chosen brightness
};

wxWindow* Named(wxWindow* window, const wxString& name)
{
    return wxWindow::FindWindowByName(name, window);
}

// The writer's dialog while it asks a question: its height, where its text and its Overwrite
// button lie in it, and the text's pixels as the screen shows them.
struct QuestionLook
{
    int height = 0;
    wxRect text;
    wxPoint overwrite;
    std::vector<uint8_t> textPixels;
};

class MainRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    // The program's window over two photographs of the same size, measured with a point on it;
    // `alsoMeasure` runs while the program's settings and texts are loaded.
    Layout Measure(const std::function<void()>& alsoMeasure = {})
    {
        Layout layout;
        std::string program = "lumora", first = home.Photo("measure1.jpg"),
                    second = home.Photo("measure2.jpg");
        char* argv[] = {program.data(), first.data(), second.data(), nullptr};
        LumoraMain(
            3, argv,
            [&]
            {
                RIRHostDialog* window = static_cast<LumoraApp&>(*wxTheApp).MainWindow();
                ASSERT_TRUE(
                    HandleEventsUntil([&] { return window->GetPreview()->Painter().GetTitle() != ""; }));
                HandleEventsFor(std::chrono::milliseconds(500));
                const wxPoint origin = window->GetScreenPosition();
                Preview* preview = MainPreview(window);
                ASSERT_NE(preview, nullptr);
                const wxSize area = preview->GetClientSize();
                layout.firstPoint = preview->ClientToScreen(wxPoint(area.x / 3, area.y / 3)) - origin;
                layout.secondPoint =
                    preview->ClientToScreen(wxPoint(area.x * 2 / 3, area.y * 2 / 3)) - origin;
                layout.margin = preview->ClientToScreen(wxPoint(10, area.y / 2)) - origin;
                // Two points, as when the second is deleted: the list holds both.
                TestView(window).Points()->Placement().AddControlPointAt(TestView(window).GetFilterEntry(),
                                                                         wxPoint(100, 100));
                TestView(window).Points()->Placement().AddControlPointAt(TestView(window).GetFilterEntry(),
                                                                         wxPoint(300, 300));
                HandleEventsFor(std::chrono::milliseconds(500));
                layout.addButton = CentreOf(Named(window, "BtnAddOrreryCP")) - origin;
                wxWindow* deleteButton = Named(window, "BtnDeleteControlPoint");
                ASSERT_TRUE(HandleEventsUntil([deleteButton] { return deleteButton->IsEnabled(); }));
                layout.deleteButton = CentreOf(deleteButton) - origin;
                DialogButtonPanel* buttons = TestView(window).GetButtonPanel();
                layout.next = CentreOf(buttons->FindWindow(RIRHostDialogId::Next)) - origin;
                layout.previous = CentreOf(buttons->FindWindow(RIRHostDialogId::Previous)) - origin;
                layout.save = CentreOf(buttons->FindWindow(wxID_OK)) - origin;
                auto* details = dynamic_cast<CPDetailsdisplay*>(
                    Named(window, TestView(window).GetFilterEntry() + ".Detailsdisplay"));
                ASSERT_NE(details, nullptr);
                Slider* slider = details->GetSlider(0, details->IsAllSlidersShown());
                ASSERT_NE(slider, nullptr);
                const wxRect knob = slider->GetKnobRect();
                layout.knob =
                    slider->ClientToScreen(wxPoint(knob.x + knob.width / 2, knob.y + knob.height / 2)) -
                    origin;
                const int track = slider->GetSliderLayout().track.width;
                layout.knobShift = KnobOffsetFromValue(Brightness, -100, 100, track) -
                                   KnobOffsetFromValue(0, -100, 100, track);
                if (alsoMeasure)
                    alsoMeasure();
                window->Destroy();
            });
        return layout;
    }

    // The writer's question of that text, measured on a stand-in built as the writer builds its
    // dialog: the same width, background, wrapped label and buttons, laid out by the same rules.
    QuestionLook MeasureQuestion(const wxString& question)
    {
        QuestionLook look;
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "question", wxPoint(0, 0),
                                    wxSize(kWriterDialogWidth, kWriterDialogHeight), wxBORDER_NONE);
        dialog->SetBackgroundColour(palette::StatusFace);
        auto* text = new wxStaticText(dialog, wxID_ANY, "");
        text->SetForegroundColour(*wxWHITE);
        SetLiteralLabel(*text, question);
        text->Wrap(kWriterDialogWidth - 2 * kWriterDialogMargin);
        auto buttonSize = [dialog](const char* label)
        {
            auto* button = new TextualButton(dialog, wxID_ANY, Localize(label), "", 0, "TxtBtn");
            button->Hide();
            return button->GetBestSize();
        };
        const WriterDialogButtons buttons{buttonSize("@RIRHost.Processing.OK.Label"),
                                          buttonSize("@RIRHost.Processing.Overwrite.Label"),
                                          buttonSize("@RIRHost.Processing.Skip.Label")};
        const wxSize textSize = text->GetBestSize();
        look.height = WriterDialogErrorHeight(textSize.y, buttons.ok.y);
        const WriterDialogLayout layout =
            LayOutWriterDialog(wxSize(kWriterDialogWidth, look.height), true, buttons, textSize.y);
        look.text = wxRect(layout.errorText, textSize);
        look.overwrite = layout.retryButton + wxPoint(buttons.retry.x / 2, buttons.retry.y / 2);
        dialog->SetSize(kWriterDialogWidth, look.height);
        text->Move(layout.errorText);
        dialog->Show();
        HandleEventsFor(std::chrono::milliseconds(500));
        look.textPixels = PixelsIn(GrabScreen(home.Root()),
                                   wxRect(dialog->GetScreenPosition() + look.text.GetPosition(), textSize));
        dialog->Destroy();
        return look;
    }

    std::string XDoTool(const std::string& arguments) { return RunXDoTool(home.Root(), arguments); }
    // The log written since the program started.
    std::string Log() const { return ReadText(PerformanceLogPath()).substr(logStart); }
    // Waits until the window has settled: at least `idles` "Start Idle" lines, the log ending in one,
    // and nothing more logged for a while. Under a sanitizer the program may still be working
    // through events sent earlier, whose work ends in a "Start Idle" of its own.
    bool Settled(std::size_t idles)
    {
        constexpr int QuietLooks = 20;
        std::string seen;
        int quiet = 0;
        return WaitUntil(
            [&]
            {
                const std::string log = Log();
                quiet = log == seen ? quiet + 1 : 0;
                seen = log;
                return quiet >= QuietLooks && Occurrences(log, "Start Idle") >= idles &&
                       EndsWith(log, "Start Idle\n");
            },
            kPatience, BetweenLooks);
    }
    // Runs the action and waits until the window has settled after it.
    bool AndIdle(const std::function<void()>& action)
    {
        const std::size_t before = Occurrences(Log(), "Start Idle");
        action();
        return Settled(before + 1);
    }
    void Click(wxPoint at)
    {
        at += origin;
        XDoTool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    }
    void Key(const std::string& keys) { XDoTool("windowfocus --sync " + windowId + " key " + keys); }
    // Where a window of the program lies on the screen.
    wxRect Place(const std::string& window)
    {
        return PlaceFromGeometry(XDoTool("getwindowgeometry --shell " + window));
    }

    // Waits until the program shows its main window and its first photograph; notes where it lies.
    void WaitForTheWindow(const ChildProcess& program)
    {
        ASSERT_TRUE(
            WaitUntil([&] { return !(windowId = VisibleWindowOf(home.Root(), program, "Lumora 2")).empty(); },
                      kPatience, BetweenLooks))
            << ReadText(home.Root() / "program.out");
        ASSERT_TRUE(Settled(1)) << "the first photograph is shown\n" << Log();
        origin = Place(windowId).GetPosition();
    }

    // A point added with the button and a click, its brightness dragged up; where it lies on the
    // photograph.
    void BrightenAPoint(const Layout& layout, wxPoint& point)
    {
        ASSERT_TRUE(AndIdle(
            [&]
            {
                Click(layout.addButton);
                Click(layout.firstPoint);
            }))
            << Log();
        const std::string log = Log();
        ASSERT_NE(log.find("Add control point at"), std::string::npos) << log;
        ASSERT_EQ(std::sscanf(log.c_str() + log.find("Add control point at"), "Add control point at : %d, %d",
                              &point.x, &point.y),
                  2);
        const wxPoint knob = layout.knob + origin;
        // A pause between the steps, as a hand leaves the program time to follow.
        std::string drag = "mousemove --sync " + std::to_string(knob.x) + " " + std::to_string(knob.y) +
                           " sleep 0.2 mousedown 1";
        for (int step = 1; step <= 4; ++step)
            drag += " sleep 0.1 mousemove --sync " + std::to_string(knob.x + layout.knobShift * step / 4) +
                    " " + std::to_string(knob.y);
        ASSERT_TRUE(AndIdle([&] { XDoTool(drag + " sleep 0.2 mouseup 1"); })) << Log();
        EXPECT_NE(Log().find("slider moved"), std::string::npos) << Log();
    }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
    std::size_t logStart = 0;
    std::string windowId;
    wxPoint origin;
};

TEST_F(MainRoadTest, EditsTheFirstPhotographOnlyAndKeepsItsMetadata)
{
    // The point list open, with its Delete button.
    std::ofstream(home.Root() / "config" / "qor-software" / "lumora2-standalone.conf", std::ios::app)
        << "ShowCPList=1\n";
    const Layout layout = Measure();
    if (HasFatalFailure())
        return;
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    const std::vector<uint8_t> firstPixels = Rgb8(first);
    const std::vector<uint8_t> secondBytes = imaging::testing::ReadBytes(second);
    const imaging::testing::MetadataItems metadata = imaging::testing::ReadMetadataItems(first);
    ASSERT_FALSE(metadata.exif.empty());
    logStart = ReadText(PerformanceLogPath()).size();

    ChildProcess program({LUMORA_EXECUTABLE, first, second}, home.Root() / "program.out");
    ASSERT_TRUE(program.Started());
    ASSERT_NO_FATAL_FAILURE(WaitForTheWindow(program));
    wxPoint point(-1, -1);
    ASSERT_NO_FATAL_FAILURE(BrightenAPoint(layout, point));

    // A second point, deleted; the deletion undone and done again.
    ASSERT_TRUE(AndIdle(
        [&]
        {
            Click(layout.addButton);
            Click(layout.secondPoint);
        }));
    EXPECT_TRUE(
        WaitUntil([&] { return Occurrences(Log(), "Add control point at") == 2; }, kPatience, BetweenLooks))
        << Log();
    ASSERT_TRUE(AndIdle([&] { Click(layout.deleteButton); }));
    // The Delete button disabled itself with the focus on it; a click beside the image takes the
    // focus back to the preview, and the window's keys with it.
    Click(layout.margin);
    ASSERT_TRUE(AndIdle([&] { Key("ctrl+z"); }));
    ASSERT_TRUE(AndIdle([&] { Key("ctrl+y"); }));

    // To the second photograph and back; M names the one on show.
    ASSERT_TRUE(AndIdle([&] { Click(layout.next); }));
    Click(layout.margin); // Next, on the last image, disabled itself with the focus on it
    Key("m");
    EXPECT_TRUE(WaitUntil([&] { return Log().find("Filename: b.jpg") != std::string::npos; }, kPatience,
                          BetweenLooks))
        << Log();
    ASSERT_TRUE(AndIdle([&] { Click(layout.previous); }));

    Click(layout.save);
    EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");

    const std::vector<uint8_t> after = Rgb8(first);
    ASSERT_EQ(after.size(), firstPixels.size());
    ASSERT_GE(point.x, 5);
    ASSERT_GE(point.y, 5);
    const double nearPoint = Compare(firstPixels, after, PhotoWidth, point.x, point.y).nearPoint;
    const double farCorner =
        Compare(firstPixels, after, PhotoWidth, PhotoWidth - 5, PhotoHeight - 5).nearPoint;
    EXPECT_GT(nearPoint, 20.0) << Log();
    EXPECT_LT(std::abs(farCorner), nearPoint / 4);
    EXPECT_EQ(imaging::testing::ReadBytes(second), secondBytes);
    EXPECT_EQ(imaging::testing::ReadMetadataItems(first).exif, metadata.exif);
}

// Another user's photograph with a second name, saved by a user who cannot give it back to its
// owner: before anything is written the writer asks once, naming both what would become of the
// owner and of the other name. Overwrite writes this name alone, made the saving user's; the
// other name keeps the unedited image and its owner.
TEST_F(MainRoadTest, AnotherUsersPhotoWithASecondNameIsAskedAboutBothLossesBeforeItIsOverwritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's photograph, and a start as a third user, need root";
    const wxString asked = "The file a.jpg belongs to another user or group, and saving it would make it "
                           "yours. It also has other names (hard links), and saving it would leave them "
                           "with the unedited image. Overwrite it anyway, or skip it and leave it unchanged?";
    QuestionLook question;
    const Layout layout = Measure([&] { question = MeasureQuestion(asked); });
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(question.textPixels.empty());
    const std::string photo = home.Photo("a.jpg");
    const std::string album = photo + ".album";
    ASSERT_EQ(::link(photo.c_str(), album.c_str()), 0);
    const std::vector<uint8_t> pixels = Rgb8(photo);
    const std::vector<uint8_t> bytes = imaging::testing::ReadBytes(photo);
    const imaging::testing::MetadataItems metadata = imaging::testing::ReadMetadataItems(photo);
    // The program runs as the writer, whose home this becomes; the photograph is another's.
    for (const auto& entry : fs::recursive_directory_iterator(home.Root()))
        ASSERT_EQ(::lchown(entry.path().c_str(), kOtherWriter, kOtherWriter), 0);
    ASSERT_EQ(::chown(home.Root().c_str(), kOtherWriter, kOtherWriter), 0);
    ASSERT_TRUE(imaging::testing::GiveToAnotherUser(photo));
    logStart = ReadText(PerformanceLogPath()).size();

    ChildProcess program({"setpriv", "--reuid=" + std::to_string(kOtherWriter),
                          "--regid=" + std::to_string(kOtherWriter),
                          "--groups=" + std::to_string(kSharedGroup), LUMORA_EXECUTABLE, photo},
                         home.Root() / "program.out");
    if (!program.Started())
        GTEST_SKIP() << "setpriv, from util-linux, starts the program as another user";
    ASSERT_NO_FATAL_FAILURE(WaitForTheWindow(program));
    wxPoint point(-1, -1);
    ASSERT_NO_FATAL_FAILURE(BrightenAPoint(layout, point));
    Click(layout.save);

    // The writer's dialog grows to the question's height, and shows its words.
    std::string writer;
    wxRect dialog;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            writer = VisibleWindowOf(home.Root(), program, "Progress");
            dialog = writer.empty() ? wxRect() : Place(writer);
            return dialog.height == question.height;
        },
        kPatience, BetweenLooks))
        << "the question's height " << question.height << ", the dialog's " << dialog.height << "\n"
        << ReadText(home.Root() / "program.out");
    EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes) << "nothing is written before the answer";
    int differing = 0;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            const wxRect text(dialog.GetPosition() + question.text.GetPosition(), question.text.GetSize());
            differing = DifferingPixels(PixelsIn(GrabScreen(home.Root()), text), question.textPixels);
            // Drawn as the stand-in draws it: another letter would differ in some fifty pixels.
            return differing <= 8;
        },
        kPatience, BetweenLooks))
        << differing << " pixels of the question's text differ from those of the question naming both";

    // Overwrite, clicked until the question goes.
    const wxPoint overwrite = dialog.GetPosition() + question.overwrite;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            XDoTool("mousemove --sync " + std::to_string(overwrite.x) + " " + std::to_string(overwrite.y) +
                    " click 1");
            return WaitUntil([&] { return Place(writer).height != question.height || program.ExitCode(); },
                             std::chrono::seconds(5), BetweenLooks);
        },
        kPatience));
    EXPECT_EQ(program.Wait(kPatience), 0) << ReadText(home.Root() / "program.out");

    const std::vector<uint8_t> after = Rgb8(photo);
    ASSERT_EQ(after.size(), pixels.size());
    ASSERT_GE(point.x, 5);
    ASSERT_GE(point.y, 5);
    EXPECT_GT(Compare(pixels, after, PhotoWidth, point.x, point.y).nearPoint, 20.0) << Log();
    EXPECT_EQ(imaging::testing::ReadMetadataItems(photo).exif, metadata.exif);
    EXPECT_EQ(imaging::testing::ReadBytes(album), bytes);
    struct stat written = {}, other = {};
    ASSERT_EQ(::stat(photo.c_str(), &written), 0);
    ASSERT_EQ(::stat(album.c_str(), &other), 0);
    EXPECT_NE(written.st_ino, other.st_ino);
    EXPECT_EQ(written.st_uid, kOtherWriter) << "the owner was not kept, as the question said";
    EXPECT_EQ(written.st_gid, kSharedGroup);
    EXPECT_EQ(other.st_uid, kOtherOwner);
    EXPECT_EQ(other.st_gid, kSharedGroup);
}
} // namespace
