// OK and Cancel of the main window over real files, the real writer and the preview's worker.
#include <sys/xattr.h>
#include <unistd.h>
#include <wx/config.h>

#include <filesystem>
#include <functional>

#include "cppanels/CPDetailsdisplay.h"
#include "host/ZizadedeProgressBar.h"
#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/KnobsAtTheirValues.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/TextualButton.h"

namespace
{

class RIRHostDialogFinishTest : public RIRHostDialogTest
{
protected:
    void Click(int id) { Command(wxEVT_BUTTON, id); }
    bool ClosedAtOnce() const { return window == nullptr || wxPendingDelete.Member(window); }
    bool Closes()
    {
        return WaitUntil([this] { return window == nullptr; });
    }
    // Answers Skip to the writer's question as soon as it is asked; whileAsked sees the question.
    void SkipWhenAsked(wxTimer& timer, const std::function<void()>& whileAsked = {})
    {
        timer.Bind(wxEVT_TIMER,
                   [whileAsked](wxTimerEvent&)
                   {
                       for (wxWindow* top : wxTopLevelWindows)
                           if (auto* writer = dynamic_cast<ZizadedeProgressBar*>(top);
                               writer != nullptr &&
                               writer->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown())
                           {
                               if (whileAsked)
                                   whileAsked();
                               wxCommandEvent click(wxEVT_BUTTON, ZizadedeProgressBar::ID_SKIP);
                               writer->GetButton(ZizadedeProgressBar::ID_SKIP)
                                   ->GetEventHandler()
                                   ->ProcessEvent(click);
                           }
                   });
        timer.Start(10);
    }
    // OK, with Skip answered to each question of the writer (afterOk runs right after the click);
    // true once the window has reported the images not saved and is back to editing, its image
    // loaded.
    bool SaveSkippingQuestions(const MessageBoxWatch& watch, const std::function<void()>& afterOk = {})
    {
        wxTimer skip;
        SkipWhenAsked(skip);
        Click(RIRHostDialogId::OK);
        if (afterOk)
            afterOk();
        return WaitUntil([&] { return window == nullptr || !watch.boxes.empty(); }) && window != nullptr &&
               WaitUntil(
                   [this]
                   {
                       return TestView(window).GetFinish().GetState() == FinishSequence::Editing &&
                              Button(wxID_OK)->IsEnabled() &&
                              !TestView(window).GetImageRun().IsLoadInProgress();
                   });
    }
    CPDetailsdisplay* Details() const { return TestView(window).GetControlPointArea()->GetDetailsDisplay(); }
    void CreatePoint(int x, int y, float brightness)
    {
        ASSERT_NE(TestView(window).Points()->CreateControlPoint(
                      "qor::Pinx", PinxHandle{3, 1, x, y, 8.0f, 0, 0, brightness, 0, 0, 0, 0, 0, 0, 0}, 0.0,
                      0.0, -1, wxPoint(x, y), wxPoint(200, 150), -1, true, ControlHandle()),
                  nullptr);
    }
};

TEST_F(RIRHostDialogFinishTest, OkWritesEachImageWithItsOwnSettingsAndCloses)
{
    const std::vector<std::string> paths = Start(2);
    const fixtures::MetadataItems metadata = fixtures::ReadMetadataItems(paths[0]);
    ASSERT_FALSE(metadata.exif.empty());
    const std::vector<uint8_t> first = Rgb8(paths[0]);
    const std::vector<uint8_t> second = Rgb8(paths[1]);
    // A bright point on the first image only: the second keeps the settings it was opened with.
    ASSERT_NE(TestView(window).Points()->CreateControlPoint(
                  "qor::Pinx", PinxHandle{3, 1, 50, 40, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
                  wxPoint(50, 40), wxPoint(200, 150), -1, true, ControlHandle()),
              nullptr);

    Click(RIRHostDialogId::OK);
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Written); // the brush is off
    ASSERT_TRUE(Closes());

    EXPECT_GT(Compare(first, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);
    const Change unchanged = Compare(second, Rgb8(paths[1]), 200, 50, 40);
    EXPECT_LE(std::abs(unchanged.nearPoint), 2.0);
    EXPECT_LE(unchanged.farAway, 4);
    EXPECT_EQ(fixtures::ReadMetadataItems(paths[0]), metadata);
}

TEST_F(RIRHostDialogFinishTest, EndCodeSaysWhetherTheResultIsALayer)
{
    const struct
    {
        bool layer;
        bool disableBrush;
        std::int32_t endCode;
    } cases[] = {
        {true, false, FinishSequence::WrittenAsLayer},
        {false, false, FinishSequence::Written},
        {true, true, FinishSequence::Written},
    };
    OpenImages(1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Layer " << c.layer << ", disable_brush " << c.disableBrush);
        wxConfigBase::Get()->Write("Layer", c.layer);
        store.SetBool("disable_brush", c.disableBrush);
        Build(1, registry.get());
        Click(RIRHostDialogId::OK);
        EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), c.endCode);
        // A second OK and a Cancel change nothing once the finish began.
        Click(RIRHostDialogId::OK);
        Click(RIRHostDialogId::Cancel);
        EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), c.endCode);
        delete window;
    }
}

TEST_F(RIRHostDialogFinishTest, OkDuringALoadDoesNothing)
{
    Start(2);
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    ASSERT_TRUE(TestView(window).GetImageRun().IsLoadInProgress());
    Click(RIRHostDialogId::OK);
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Open);
    EXPECT_EQ(TestView(window).GetFinish().GetState(), FinishSequence::Editing);
    ASSERT_TRUE(WaitUntil([this] { return !TestView(window).GetImageRun().IsLoadInProgress(); }));
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Open);
}

// Only an edited image is written: one left as it was stays byte for byte what it was.
TEST_F(RIRHostDialogFinishTest, AnImageLeftAsItWasIsNotWritten)
{
    const std::vector<std::string> paths = Start(2);
    const std::vector<uint8_t> first = Rgb8(paths[0]);
    const std::vector<uint8_t> second = fixtures::ReadBytes(paths[1]);
    ASSERT_NE(TestView(window).Points()->CreateControlPoint(
                  "qor::Pinx", PinxHandle{3, 1, 50, 40, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
                  wxPoint(50, 40), wxPoint(200, 150), -1, true, ControlHandle()),
              nullptr);

    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(Closes());
    EXPECT_GT(Compare(first, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), second);
}

// A photo with a second name and tags, saved from the window: the writer asks before it splits the
// names, Skip keeps the file whole and names it as not saved; once the second name is gone, Save
// writes it with its tags.
TEST_F(RIRHostDialogFinishTest, ASaveAsksBeforeSplittingAFilesNamesAndKeepsItsTags)
{
    LoadLocalizationText(R"(<localization><key name="WarningsErrors">
      <key name="ImagesNotWritten"><language regioncode="en:us">Not saved: %fileList</language></key>
      </key></localization>)",
                         "@RIRHost");
    const std::string path = Start(1)[0];
    MessageBoxWatch watch(window);
    const std::string album = path + ".album";
    ASSERT_EQ(::link(path.c_str(), album.c_str()), 0);
    const bool tagged = setxattr(path.c_str(), "user.xdg.tags", "sea", 3, 0) == 0;
    const std::vector<uint8_t> before = fixtures::ReadBytes(path);
    const std::vector<uint8_t> pixels = Rgb8(path);
    CreatePoint(50, 40, 90.0f);

    std::vector<WriterRun::ErrorState> asked;
    wxTimer skip;
    SkipWhenAsked(skip,
                  [&asked]
                  {
                      for (wxWindow* top : wxTopLevelWindows)
                          if (auto* writer = dynamic_cast<ZizadedeProgressBar*>(top))
                              asked.push_back(writer->GetRun().GetErrorState());
                  });
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(WaitUntil([&] { return window == nullptr || !watch.boxes.empty(); }));
    skip.Stop();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(asked, std::vector<WriterRun::ErrorState>{WriterRun::LinksNotKept});
    EXPECT_EQ(watch.boxes[0].first, "Not saved: image1.jpg");
    EXPECT_EQ(fixtures::ReadBytes(path), before);
    EXPECT_EQ(fixtures::ReadBytes(album), before);
    ASSERT_TRUE(WaitUntil([this] { return Button(wxID_OK)->IsEnabled(); }));

    std::filesystem::remove(album);
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(Closes());
    EXPECT_GT(Compare(pixels, Rgb8(path), 200, 50, 40).nearPoint, 10.0);
    char tags[8] = {};
    if (tagged)
    {
        EXPECT_EQ(getxattr(path.c_str(), "user.xdg.tags", tags, sizeof tags), 3);
        EXPECT_STREQ(tags, "sea");
    }
}

// The writer cannot write the first file and the user skips it, and writes the second, edited
// otherwise: the window stays open with the first image's own point, says which image was not
// saved, and a later Save writes it and leaves the second as the first Save wrote it.
TEST_F(RIRHostDialogFinishTest, AnImageTheWriterGaveUpOnKeepsItsEditsInTheOpenWindow)
{
    LoadLocalizationText(R"(<localization><key name="WarningsErrors">
      <key name="ImagesNotWritten"><language regioncode="en:us">Not saved: %fileList</language></key>
      </key></localization>)",
                         "@RIRHost");
    const std::vector<std::string> paths = Start(2);
    MessageBoxWatch watch(window);
    const std::vector<uint8_t> first = fixtures::ReadBytes(paths[0]);
    const std::vector<uint8_t> firstPixels = Rgb8(paths[0]);
    Step(RIRHostDialogId::Next);
    CreatePoint(150, 110, 40.0f);
    Step(RIRHostDialogId::Previous);
    CreatePoint(50, 40, 90.0f);
    const std::size_t steps = Steps().size();
    std::filesystem::permissions(paths[0], std::filesystem::perms::owner_read);

    ASSERT_TRUE(SaveSkippingQuestions(watch));
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Open);
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].first, "Not saved: image1.jpg");
    // The writer left the second image's values in the store: the first's are back.
    ASSERT_EQ(TestView(window).Points()->GetControlPoints("qor::Pinx").size(), 1u);
    EXPECT_EQ(TestView(window).Points()->GetControlPoints("qor::Pinx")[0]->GetValue(0), 90.0);
    EXPECT_EQ(Handle(0).x, 50);
    EXPECT_EQ(Steps().size(), steps);
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), first);
    const std::vector<uint8_t> secondWritten = fixtures::ReadBytes(paths[1]);

    std::filesystem::permissions(paths[0],
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(Closes());
    EXPECT_GT(Compare(firstPixels, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), secondWritten);
}

// Back to editing after a Save that gave up the image on show, the last it wrote: the writer applied
// each image's values while the window was disabled, and the image's own are the same values again.
// Every knob is drawn at its value.
TEST_F(RIRHostDialogFinishTest, AfterASaveThatGaveUpTheImageEveryKnobSitsAtItsValue)
{
    const std::vector<std::string> paths = Start(2);
    MessageBoxWatch watch(window);
    store.SetDouble("qor::Pinx.GlobalBrightness", 30.0);
    Step(RIRHostDialogId::Next);
    store.SetDouble("qor::Pinx.GlobalContrast", 50.0);
    store.SetDouble("qor::Pinx.GlobalSaturation", -40.0);
    std::filesystem::permissions(paths[1], std::filesystem::perms::owner_read);

    ASSERT_TRUE(SaveSkippingQuestions(watch));
    RunPendingEvents();
    ASSERT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 1);
    ASSERT_EQ(Details()->GetSlider(1, Details()->IsAllSlidersShown())->GetValue(), 50);
    ExpectKnobsAtTheirValues(*Details());
    std::filesystem::permissions(paths[1],
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A step asked for while OK waits, and a Save that gives up the image on show: the image keeps its
// own point when the window stores its settings for the step, not the one the writer left in the
// store from the image it wrote after it.
TEST_F(RIRHostDialogFinishTest, AStepAskedForDuringAPartialSaveKeepsEachImageItsOwnEdits)
{
    const std::vector<std::string> paths = Start(2);
    MessageBoxWatch watch(window);
    const std::vector<uint8_t> firstPixels = Rgb8(paths[0]);
    Step(RIRHostDialogId::Next);
    CreatePoint(150, 110, 40.0f);
    Step(RIRHostDialogId::Previous);
    CreatePoint(50, 40, 90.0f);
    std::filesystem::permissions(paths[0], std::filesystem::perms::owner_read);
    TestView(window).InvalidatePreviews(true);
    ASSERT_TRUE(TestView(window).IsWorkerBusy());

    ASSERT_TRUE(SaveSkippingQuestions(watch, [this] { Command(wxEVT_BUTTON, RIRHostDialogId::Next); }));
    EXPECT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 1);
    Step(RIRHostDialogId::Previous);
    ASSERT_EQ(TestView(window).Points()->GetControlPoints("qor::Pinx").size(), 1u);
    EXPECT_EQ(Handle(0).x, 50);

    std::filesystem::permissions(paths[0],
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(Closes());
    EXPECT_GT(Compare(firstPixels, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);
}

// Both images brightened, the second write-protected and skipped: the first is written and the
// window stays open. The first is then reset to its original and the second made writable: the
// next Save writes both, the first back to its original, which only its working copy still holds.
TEST_F(RIRHostDialogFinishTest, AnImageResetAfterAPartialSaveIsWrittenBackToItsOriginal)
{
    const std::vector<std::string> paths = Start(2);
    MessageBoxWatch watch(window);
    const std::vector<uint8_t> firstPixels = Rgb8(paths[0]);
    const std::vector<uint8_t> secondPixels = Rgb8(paths[1]);
    const auto brighten = [this] { Details()->GetSlider(0, false)->SetValue(60, true, true); };
    brighten();
    Step(RIRHostDialogId::Next);
    brighten();
    std::filesystem::permissions(paths[1], std::filesystem::perms::owner_read);

    ASSERT_TRUE(SaveSkippingQuestions(watch));
    EXPECT_GT(Compare(firstPixels, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);

    Step(RIRHostDialogId::Previous);
    TextualButton* reset = Details()->GetResetButton();
    const wxPoint middle(reset->GetSize().x / 2, reset->GetSize().y / 2);
    SendMouse(reset, wxEVT_LEFT_DOWN, middle, true);
    SendMouse(reset, wxEVT_LEFT_UP, middle);
    RunPendingEvents();
    ASSERT_EQ(store.GetDoubleValue("qor::Pinx.GlobalBrightness"), 0.0);
    std::filesystem::permissions(paths[1],
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(Closes());
    const Change first = Compare(firstPixels, Rgb8(paths[0]), 200, 50, 40);
    EXPECT_LE(std::abs(first.nearPoint), 2.0);
    EXPECT_LE(first.farAway, 4);
    EXPECT_GT(Compare(secondPixels, Rgb8(paths[1]), 200, 50, 40).nearPoint, 10.0);
}

// While the writer runs, the previews hold no blocks or tiles: their memory goes to the writer's
// tiles. When a file cannot be written the window shows its image again.
TEST_F(RIRHostDialogFinishTest, ThePreviewsGiveTheirMemoryToTheWriterAndShowTheImageAfterAFailure)
{
    const std::vector<std::string> paths = Start(1);
    ASSERT_TRUE(WaitUntilSettled());
    ASSERT_FALSE(window->GetPreview()->Grid().GetTiles().empty());
    MessageBoxWatch watch(window);
    ASSERT_NE(TestView(window).Points()->CreateControlPoint(
                  "qor::Pinx", PinxHandle{3, 1, 50, 40, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
                  wxPoint(50, 40), wxPoint(200, 150), -1, true, ControlHandle()),
              nullptr);
    std::filesystem::permissions(paths[0], std::filesystem::perms::owner_read);
    std::vector<size_t> heldWhileWriting;
    wxTimer skip;
    SkipWhenAsked(skip,
                  [&]
                  {
                      for (const Preview* preview :
                           {window->GetPreview(), TestView(window).GetNavigator()->GetPreview()})
                          heldWhileWriting.push_back(preview->Grid().GetBlockCount() +
                                                     preview->Grid().GetTiles().size());
                  });

    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(WaitUntil([&] { return window == nullptr || !heldWhileWriting.empty(); }));
    ASSERT_NE(window, nullptr);
    skip.Stop();
    EXPECT_EQ(heldWhileWriting, (std::vector<size_t>{0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return !watch.boxes.empty(); }));
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            return TestView(window).GetFinish().GetState() == FinishSequence::Editing &&
                   !TestView(window).GetImageRun().IsLoadInProgress();
        }));
    ASSERT_TRUE(WaitUntilSettled());
    EXPECT_EQ(window->GetPreview()->Painter().GetTitle(), "image1.jpg");
    EXPECT_FALSE(window->GetPreview()->Grid().GetTiles().empty());
    EXPECT_FALSE(TestView(window).GetNavigator()->GetPreview()->Grid().GetTiles().empty());
    std::filesystem::permissions(paths[0],
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Cancel is clicked, or the close is asked from outside, as a window manager does.
class CancelWhileTheWorkerComputes : public RIRHostDialogFinishTest, public testing::WithParamInterface<bool>
{
};

TEST_P(CancelWhileTheWorkerComputes, ClosesOnItsNotificationWithoutWriting)
{
    const std::vector<std::string> paths = Start(1);
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(paths[0]);
    // The whole-image result is computed again: the worker is busy until its notification.
    TestView(window).InvalidatePreviews(true);
    if (GetParam())
        EXPECT_FALSE(window->Close());
    else
        Click(RIRHostDialogId::Cancel);
    EXPECT_FALSE(ClosedAtOnce());
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Cancelled);
    ASSERT_TRUE(Closes());
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), bytes);
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrCloseRequest, CancelWhileTheWorkerComputes, testing::Bool());

// A step asked for while OK waits is loaded after the writer; the window closes once that load ended.
TEST_F(RIRHostDialogFinishTest, AStepAskedForDuringTheFinishLoadsBeforeTheWindowCloses)
{
    const std::vector<std::string> paths = Start(2);
    const std::vector<uint8_t> second = fixtures::ReadBytes(paths[1]);
    TestView(window).InvalidatePreviews(true);
    ASSERT_TRUE(TestView(window).IsWorkerBusy());
    Click(RIRHostDialogId::OK);
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    EXPECT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 0);
    EXPECT_FALSE(TestView(window).GetImageRun().IsLoadInProgress());
    ASSERT_TRUE(Closes());
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), second); // left as it was: not written
}

// Without a filter there is nothing to show or write: the run only counts its images, and Cancel is
// the way out.
TEST_F(RIRHostDialogFinishTest, WithoutAFilterCancelCloses)
{
    MessageBoxWatch watch(window);
    Build(1, nullptr);
    window->SetImageCount(2);
    window->SetImageCount(0);
    Click(RIRHostDialogId::OK);
    Click(RIRHostDialogId::Cancel);
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Cancelled);
    EXPECT_TRUE(Closes());
}

// The loading thread fills the image buffer and posts to the window: the window waits for its end.
TEST_F(RIRHostDialogFinishTest, CancelDuringALoadClosesAfterItAndWritesNothing)
{
    const std::vector<std::string> paths = Start(2);
    const std::vector<uint8_t> first = fixtures::ReadBytes(paths[0]);
    const std::vector<uint8_t> second = fixtures::ReadBytes(paths[1]);
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    ASSERT_TRUE(TestView(window).GetImageRun().IsLoadInProgress());
    Click(RIRHostDialogId::Cancel);
    EXPECT_FALSE(ClosedAtOnce());
    ASSERT_TRUE(Closes());
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), first);
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), second);
}
} // namespace
