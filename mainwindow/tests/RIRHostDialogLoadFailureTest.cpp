// Loads that fail or are cancelled, in the main window over the real open-image list and writer.
#include <atomic>

#include "host/ZizadedeProgressBar.h"
#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/DamagedImageFiles.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/imaging/tests/DiskFullFault.h"
#include "preview/Preview.h"
#include "widgets/controls/TextualButton.h"

namespace
{

class LoadFailureTest : public RIRHostDialogTest
{
protected:
    void SetUp() override
    {
        RIRHostDialogTest::SetUp();
        LoadLocalizationText(R"(<localization><key name="WarningsErrors">
          <key name="LoadFailed"><key name="General"><language regioncode="en:us">Cannot open %fileName</language></key>
            <key name="NoRoomForCopy"><language regioncode="en:us">No room to copy %fileName</language></key></key>
          <key name="ImagesNotLoaded"><language regioncode="en:us">Not loaded: %fileList</language></key>
          </key></localization>)",
                             "@RIRHost");
    }

    bool Closes()
    {
        return WaitUntil([this] { return window == nullptr; });
    }
    static int Count(const MessageBoxWatch& watch, const wxString& text)
    {
        int count = 0;
        for (const auto& [shown, loading] : watch.boxes)
            count += shown == text;
        return count;
    }
};

class DamagedImageTest : public LoadFailureTest, public testing::WithParamInterface<Damage>
{
};

// The damaged image comes first, as the start-up shows it, and again after a step: each time its load
// ends in the report, and the window goes on with the good image. Save passes it over and says so.
TEST_P(DamagedImageTest, ALoadThatFailsIsReportedAndTheWindowGoesOn)
{
    const wxString name = DamageName(GetParam());
    const std::string damaged = scratch_.File(name.ToStdString());
    WriteDamagedImage(damaged, GetParam());
    const std::string good = Jpeg("good.jpg", 200, 150);
    const std::vector<uint8_t> damagedBytes = fixtures::ReadBytes(damaged);
    const std::vector<uint8_t> goodPixels = Rgb8(good);
    Open({damaged, good});
    MessageBoxWatch watch(window);
    callbacks.selectImage(0);
    // As the start-up does, which reads the first image while the window is built.
    host.LoadAhead();
    Build(2, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntil([&] { return Count(watch, "Cannot open " + name) == 1; }));
    EXPECT_TRUE(Button(wxID_OK)->IsEnabled());

    Step(RIRHostDialogId::Next);
    ASSERT_TRUE(WaitUntil([this] { return window->GetPreview()->Painter().GetTitle() == "good.jpg"; }));
    ASSERT_NE(TestView(window).Points()->CreateControlPoint(
                  "qor::Pinx", PinxHandle{3, 1, 50, 40, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
                  wxPoint(50, 40), wxPoint(200, 150), -1, true, ControlHandle()),
              nullptr);
    Step(RIRHostDialogId::Previous);
    ASSERT_TRUE(WaitUntil([&] { return Count(watch, "Cannot open " + name) == 2; }));
    Step(RIRHostDialogId::Next);
    EXPECT_EQ(TestView(window).Points()->GetControlPoints("qor::Pinx").size(), 1u);

    Command(wxEVT_BUTTON, wxID_OK);
    ASSERT_TRUE(Closes());
    EXPECT_EQ(Count(watch, "Not loaded: " + name), 1);
    EXPECT_EQ(fixtures::ReadBytes(damaged), damagedBytes);
    EXPECT_GT(Compare(goodPixels, Rgb8(good), 200, 50, 40).nearPoint, 10.0);
}

INSTANTIATE_TEST_SUITE_P(AsTheyTurnUp, DamagedImageTest,
                         testing::Values(Damage::TruncatedJpeg, Damage::PngCutInImageData,
                                         Damage::TiffStripPastEnd));

// A step's load meets a full temporary folder: the report names it, not the image, and the image
// loads once there is room again.
TEST_F(LoadFailureTest, AFullTemporaryFolderIsNamedAndTheImageLoadsOnceThereIsRoom)
{
    const std::vector<std::string> paths = {Jpeg("first.jpg", 200, 150), Jpeg("photo.jpg", 200, 150)};
    const std::vector<uint8_t> photo = fixtures::ReadBytes(paths[1]);
    Open(paths);
    MessageBoxWatch watch(window);
    Build(2, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntilSettled());
    {
        const fixtures::DiskFullFault full;
        Step(RIRHostDialogId::Next);
        ASSERT_TRUE(WaitUntil([&] { return Count(watch, "No room to copy photo.jpg") == 1; }));
    }
    EXPECT_EQ(Count(watch, "Cannot open photo.jpg"), 0);
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), photo);

    Step(RIRHostDialogId::Previous);
    Step(RIRHostDialogId::Next);
    ASSERT_TRUE(WaitUntil([this] { return window->GetPreview()->Painter().GetTitle() == "photo.jpg"; }));
    EXPECT_TRUE(host.ImageLoaded());
    EXPECT_EQ(watch.boxes.size(), 1u);
}

// A Save with an image that did not load but holds edits, as an image handed over after an edit
// takes them, and one whose stored settings are damaged: the first is passed over and named as
// not loaded; the second goes to the writer, which refuses it, and is named as not saved. Neither
// file changes and the window stays open.
TEST_F(LoadFailureTest, ASaveNamesTheImageThatDidNotLoadAndTheOneWithDamagedSettings)
{
    LoadLocalizationText(R"(<localization><key name="WarningsErrors">
      <key name="ImagesNotWritten"><language regioncode="en:us">Not saved: %fileList</language></key>
      </key></localization>)",
                         "@RIRHost");
    const std::string damaged = scratch_.File("cut.jpg");
    WriteDamagedImage(damaged, Damage::TruncatedJpeg);
    const std::vector<std::string> paths = {damaged, Jpeg("good.jpg", 200, 150),
                                            Jpeg("edited.jpg", 200, 150)};
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& path : paths)
        before.push_back(fixtures::ReadBytes(path));
    Open(paths);
    MessageBoxWatch watch(window);
    callbacks.selectImage(0);
    host.LoadAhead();
    Build(3, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntil([&] { return Count(watch, "Cannot open cut.jpg") == 1; }));
    Step(RIRHostDialogId::Next);
    Step(RIRHostDialogId::Next);
    ASSERT_NE(TestView(window).Points()->CreateControlPoint(
                  "qor::Pinx", PinxHandle{3, 1, 50, 40, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
                  wxPoint(50, 40), wxPoint(200, 150), -1, true, ControlHandle()),
              nullptr);
    store.Serialize("", &host.Images()[0]->settingsBlock);
    host.Images()[1]->settingsBlock[ParameterBlockLayout::CountOffset] = 0xff;
    // The writer's report of the refused image is acknowledged as soon as it shows.
    wxTimer acknowledge;
    acknowledge.Bind(
        wxEVT_TIMER,
        [](wxTimerEvent&)
        {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* writer = dynamic_cast<ZizadedeProgressBar*>(top);
                    writer != nullptr && writer->GetButton(ZizadedeProgressBar::ID_OK)->IsShown())
                {
                    wxCommandEvent click(wxEVT_BUTTON, ZizadedeProgressBar::ID_OK);
                    writer->GetButton(ZizadedeProgressBar::ID_OK)->GetEventHandler()->ProcessEvent(click);
                }
        });
    acknowledge.Start(10);

    Command(wxEVT_BUTTON, wxID_OK);
    ASSERT_TRUE(WaitUntil(
        [&] { return window == nullptr || Count(watch, "Cannot open cut.jpg") < int(watch.boxes.size()); }));
    acknowledge.Stop();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(watch.boxes.back().first, "Not saved: good.jpg\n\nNot loaded: cut.jpg");
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), before[0]);
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), before[1]);
    EXPECT_NE(fixtures::ReadBytes(paths[2]), before[2]);
}

// Rows of a tall image, a hundred between two turns of the pump.
constexpr int TallRows = 2000;

// Holds the load at its first turn of the pump, on the loading thread, until released.
struct LoadHold
{
    void Install(ImageHost& host)
    {
        host.SetEventPump(
            [this]
            {
                ++pumps;
                ::WaitUntil([this] { return release.load(); });
            });
    }
    std::atomic<int> pumps{0};
    std::atomic<bool> release{false};
};

// A load on the loading thread, held open by the test, whether a step or the start-up asked for
// it: Escape ends it at its next rows, and the window closes once it has ended, not under it,
// writing nothing.
TEST_F(LoadFailureTest, EscapeDuringALoadStopsItAndTheWindowCloses)
{
    const std::vector<std::string> paths = {Jpeg("first.jpg", 200, 150), Jpeg("tall.jpg", 64, TallRows)};
    const std::vector<uint8_t> first = fixtures::ReadBytes(paths[0]);
    Open(paths);
    Build(2, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntilSettled());

    LoadHold hold;
    hold.Install(host);
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    ASSERT_TRUE(WaitUntil([&] { return hold.pumps > 0; }));
    SendKey(window, wxEVT_CHAR_HOOK, WXK_ESCAPE);
    RunPendingEvents();
    EXPECT_NE(window, nullptr); // it waits for the load
    hold.release = true;
    ASSERT_TRUE(Closes());
    EXPECT_EQ(hold.pumps, 1);
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), first);
}

// Next while an image loads does not wait for it: its load stops at its next step, is no failure,
// and the image asked for is shown; stepping back loads the stopped one again.
TEST_F(LoadFailureTest, AStepDuringALoadStopsItAndTheNextImageIsShown)
{
    const std::vector<std::string> paths = {Jpeg("first.jpg", 200, 150), Jpeg("tall.jpg", 64, TallRows),
                                            Jpeg("third.jpg", 120, 90)};
    Open(paths);
    MessageBoxWatch watch(window);
    Build(3, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntilSettled());

    LoadHold hold;
    hold.Install(host);
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    ASSERT_TRUE(WaitUntil([&] { return hold.pumps > 0; }));
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    hold.release = true;
    ASSERT_TRUE(WaitUntil([this] { return window->GetPreview()->Painter().GetTitle() == "third.jpg"; }));
    // The tall image's rows alone would turn the pump every hundred rows; the small one's load
    // turns it a few times.
    EXPECT_LT(hold.pumps, TallRows / 100 / 2);
    EXPECT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 2);
    EXPECT_TRUE(watch.boxes.empty());

    host.SetEventPump({});
    Step(RIRHostDialogId::Previous);
    ASSERT_TRUE(WaitUntil([this] { return window->GetPreview()->Painter().GetTitle() == "tall.jpg"; }));
    EXPECT_TRUE(watch.boxes.empty());
}

TEST_F(LoadFailureTest, EscapeDuringTheFirstImagesLoadStopsItAndTheWindowCloses)
{
    Open({Jpeg("tall.jpg", 64, TallRows), Jpeg("second.jpg", 200, 150)});
    callbacks.selectImage(0);
    LoadHold hold;
    hold.Install(host);
    Build(2, registry.get());
    if (window != nullptr) // the toolkit's own activation may have come first
        Activate();
    ASSERT_TRUE(WaitUntil([&] { return hold.pumps > 0; }));
    SendKey(window, wxEVT_CHAR_HOOK, WXK_ESCAPE);
    RunPendingEvents();
    EXPECT_NE(window, nullptr);
    hold.release = true;
    ASSERT_TRUE(Closes());
    EXPECT_EQ(hold.pumps, 1);
}

} // namespace
