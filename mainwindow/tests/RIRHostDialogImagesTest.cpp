// Several images in the main window over the real open-image list and its host callbacks.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "cppanels/CPDetailsdisplay.h"
#include "mainwindow/ImageInfoText.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/KnobsAtTheirValues.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "params/DynamicParametersHostRIR.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/Slider.h"

namespace
{

class RIRHostDialogImagesTest : public RIRHostDialogTest
{
public:
    void SetUp() override
    {
        RIRHostDialogTest::SetUp();
        LoadLocalizationText(R"(<localization><key name="WarningsErrors"><key name="LoadFailed">
          <key name="FileFormat"><language regioncode="en:us">Cannot read %fileName</language></key>
          <key name="GeneralMulti"><language regioncode="en:us">Cannot read: %fileList</language></key>
          <key name="NoWIC"><language regioncode="en:us">No imaging component</language></key>
          </key></key></localization>)",
                             "@RIRHost");
    }

    std::string NotAnImage(const std::string& name)
    {
        const std::string path = scratch_.File(name);
        fixtures::WriteBytes(path, {'n', 'o', 't', 'e', 's'});
        return path;
    }
    void AddImages(const std::vector<std::string>& paths)
    {
        std::vector<const char*> texts;
        for (const std::string& path : paths)
            texts.push_back(path.c_str());
        callbacks.addImages(texts.data(), static_cast<int32_t>(texts.size()));
    }

    // A point made as the add tool makes it, with its brightness and Structure.
    void AddPoint(int x, float brightness, double structure)
    {
        const PinxHandle handle{4, 1, x, 40, 25.0f, 0, 0, brightness, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_NE(TestView(window).Points()->CreateControlPoint("qor::Pinx", handle, structure, 0.0, -1,
                                                                wxPoint(x, 40), wxPoint(200, 150), -1, true,
                                                                ControlHandle()),
                  nullptr);
    }
    struct Point
    {
        int x;
        double brightness;
        double structure;
        bool operator==(const Point&) const = default;
    };
    // The points on the image, and the store's count of them.
    std::vector<Point> Points()
    {
        std::vector<Point> points;
        for (PreviewChildGenericControlPoint* point :
             TestView(window).Points()->GetControlPoints("qor::Pinx"))
            points.push_back({point->GetPosition().x, point->GetValue(0), point->GetValue(3)});
        EXPECT_EQ(store.GetIntValue("qor::Pinx.HandleCount"), static_cast<int>(points.size()));
        return points;
    }
    bool HistoryEmpty() const
    {
        return TestView(window).GetHistory().GetStepCount() == 0 &&
               TestView(window).GetHistory().GetOpenStep().empty();
    }
};

void PrintTo(const RIRHostDialogImagesTest::Point& point, std::ostream* out)
{
    *out << "(x " << point.x << ", brightness " << point.brightness << ", structure " << point.structure
         << ")";
}

class FirstActivationTest : public RIRHostDialogImagesTest, public testing::WithParamInterface<bool>
{
};

// As at start-up, the record holds no image yet when the window is built, whether or not the host
// has read it ahead meanwhile: the first activation shows it with its titles, without the loading
// indicator, and only then can it be finished or stepped from.
TEST_P(FirstActivationTest, TheFirstActivationShowsTheImage)
{
    OpenImages(2);
    callbacks.selectImage(0);
    if (GetParam())
    {
        host.LoadAhead();
        ASSERT_TRUE(WaitUntil([this] { return !callbacks.getLoadProgress(nullptr); }));
    }
    Build(2, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntil([this] { return Button(wxID_OK)->IsEnabled(); }));
    RunPendingEvents();
    EXPECT_EQ(window->GetPreview()->Painter().GetTitle(), "image1.jpg");
    EXPECT_FALSE(window->GetPreview()->Painter().IsWorkingIndicatorShown());
    EXPECT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 0);
    Step(RIRHostDialogId::Next);
    EXPECT_EQ(window->GetPreview()->Painter().GetTitle(), "image2.jpg");
}

INSTANTIATE_TEST_SUITE_P(ReadAheadOrNot, FirstActivationTest, testing::Bool());

// A photo whose EXIF lies past the head's bound is shown turned upright by it, as only its load
// finds it: the caption beside its name describes it as shown, with ISO and camera, at the first
// activation and after a step away and back.
TEST_F(RIRHostDialogImagesTest, TheCaptionDescribesThePhotoAsShown)
{
    const std::string turned = Jpeg("turned.jpg", 64, 48, false);
    fixtures::AddMetadata(turned, {.orientation = 6});
    fixtures::PutExifBehindSegments(turned, 300'000);
    Open({turned, Jpeg("other.jpg", 200, 150)});
    callbacks.selectImage(0);
    Build(2, registry.get());
    Activate();
    const wxString shown = FormatImageInfo("400", "Lumora Test Camera", wxSize(48, 64));
    const auto captionShown = [&]
    {
        return WaitUntil(
            [&]
            {
                const PreviewPainter& painter = window->GetPreview()->Painter();
                return painter.GetTitle() == "turned.jpg" && painter.GetSecondTitle() == shown;
            });
    };
    EXPECT_TRUE(captionShown()) << window->GetPreview()->Painter().GetSecondTitle();
    EXPECT_EQ(GetRecordImageSize(host.Record()).width, 48) << "shown upright";
    Step(RIRHostDialogId::Next);
    Step(RIRHostDialogId::Previous);
    EXPECT_TRUE(captionShown()) << window->GetPreview()->Painter().GetSecondTitle();
}

// While the first image loads, a click on the whole image's Brightness track is no edit: the value
// it would set would go when the image's own values come in with it. Once the image shows, the same
// click is kept.
// Holds the load inside its call until the test lets it go on.
struct HeldLoad
{
    static int32_t Deliver()
    {
        for (int wait = 0; wait < 3000 && held.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return CallAdvanceStateCallback();
    }
    static inline std::atomic<bool> held{true};
};

TEST_F(RIRHostDialogImagesTest, TheControlsTakeNoEditUntilTheFirstImageShows)
{
    OpenImages(1);
    callbacks.selectImage(0);
    callbacks.callAdvanceState = HeldLoad::Deliver;
    Build(1, registry.get());
    Activate();
    ASSERT_TRUE(TestView(window).GetImageRun().IsLoadInProgress());
    Slider* brightness = TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(0, false);
    ASSERT_NE(brightness, nullptr);
    const wxRect track = brightness->GetSliderLayout().track;
    const wxPoint twoThirds(track.x + track.width * 5 / 6, track.y + track.height / 2);
    const auto click = [&]
    {
        SendMouse(brightness, wxEVT_LEFT_DOWN, twoThirds);
        SendMouse(brightness, wxEVT_LEFT_UP, twoThirds);
        RunPendingEvents();
    };
    const auto stored = [this] { return store.GetDoubleValue("qor::Pinx.GlobalBrightness"); };

    click();
    EXPECT_EQ(brightness->GetValue(), 0);
    HeldLoad::held = false;
    ASSERT_TRUE(WaitUntil(
        [this]
        { return Button(wxID_OK)->IsEnabled() && !TestView(window).GetImageRun().IsLoadInProgress(); }));
    RunPendingEvents();
    EXPECT_EQ(brightness->GetValue(), 0);
    EXPECT_EQ(stored(), 0.0);

    click();
    EXPECT_GT(brightness->GetValue(), 50);
    EXPECT_EQ(stored(), brightness->GetValue());
}

TEST_F(RIRHostDialogImagesTest, ReportsNameTheFilesThatWereNotAdmitted)
{
    Start(1);
    MessageBoxWatch watch(window);
    const struct
    {
        std::function<void()> fail;
        const char* text;
    } cases[] = {
        {[this] { AddImages({NotAnImage("one.txt")}); }, "Cannot read one.txt"},
        {[this] {
             AddImages({NotAnImage("a.txt"), NotAnImage("b.txt"), NotAnImage("c.txt")});
         },
         "Cannot read: a.txt\nb.txt\nc.txt"},
        // Without the imaging component the names do not matter.
        {[this]
         {
             window->AddImageName("/somewhere/x.jpg", 6, false);
             window->AddImageName("/somewhere/y.jpg", 6, true);
         },
         "No imaging component"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::size_t before = watch.boxes.size();
        c.fail();
        ASSERT_TRUE(WaitUntil([&] { return watch.boxes.size() > before; }));
        RunPendingEvents();
        ASSERT_EQ(watch.boxes.size(), before + 1);
        EXPECT_EQ(watch.boxes.back().first, c.text);
    }
    EXPECT_EQ(TestView(window).GetImageRun().GetImageCount(), 1);
}

TEST_F(RIRHostDialogImagesTest, AReportDuringALoadIsShownOnceAfterIt)
{
    Start(2);
    MessageBoxWatch watch(window);
    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    ASSERT_TRUE(TestView(window).GetImageRun().IsLoadInProgress());
    AddImages({NotAnImage("late.txt")});
    ASSERT_TRUE(WaitUntil([this] { return !TestView(window).GetImageRun().IsLoadInProgress(); }));
    ASSERT_TRUE(WaitUntil([&watch] { return !watch.boxes.empty(); }));
    RunPendingEvents();
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].first, "Cannot read late.txt");
    EXPECT_FALSE(watch.boxes[0].second);
}

TEST_F(RIRHostDialogImagesTest, ClosingTheLastImageShowsTheOneBeforeIt)
{
    Start(3);
    Step(RIRHostDialogId::Next);
    Step(RIRHostDialogId::Next);
    ASSERT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 2);

    Command(wxEVT_MENU, RIRHostDialogId::CloseImage);
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            return TestView(window).GetImageRun().GetCurrentIndex() == 1 &&
                   !TestView(window).GetImageRun().IsLoadInProgress();
        }));
    EXPECT_EQ(host.ImageCount(), 2);
    EXPECT_EQ(TestView(window).GetImageRun().GetImageCount(), 2);
    EXPECT_EQ(TestView(window).GetImageRun().GetCurrentIndex(), 1);
    EXPECT_TRUE(Button(RIRHostDialogId::Previous)->IsEnabled());
    EXPECT_FALSE(Button(RIRHostDialogId::Next)->IsEnabled());
    EXPECT_EQ(Button(wxID_OK)->GetLabel(), "Save 2");
    EXPECT_TRUE(Button(wxID_OK)->IsEnabled());
}
// A step to a photo too large to be opened unproven is decoded into memory of its own; once its
// load is over, that memory is the shared buffer, holding the photo for the Save, and no other copy.
TEST_F(RIRHostDialogImagesTest, AStepsLoadLeavesTheFrameItProvedInTheSharedBuffer)
{
    const std::string large = scratch_.File("large.jpg");
    fixtures::WriteLargeGreyJpeg(large);
    Open({Jpeg("small.jpg", 200, 150), large});
    Build(2, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntilSettled());
    ASSERT_LT(host.Buffer().Capacity(), host.Images()[1]->neededBufferBytes);

    Step(RIRHostDialogId::Next);
    EXPECT_TRUE(WaitUntil([this] { return host.Buffer().HoldsPixelsOf(host.Images()[1]->workingCopyPath); }));
    EXPECT_GE(host.Buffer().Capacity(), host.Images()[1]->neededBufferBytes);
}

TEST_F(RIRHostDialogImagesTest, EachImageKeepsItsPointsAndValuesAcrossSteps)
{
    Start(3);
    AddPoint(50, 30.0f, 0.5);
    store.SetDouble("qor::Pinx.GlobalContrast", 20.0);

    Step(RIRHostDialogId::Next);
    EXPECT_EQ(Points(), std::vector<Point>{});
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), 0.0);
    EXPECT_TRUE(HistoryEmpty());
    AddPoint(120, -40.0f, 0.0);
    AddPoint(150, 10.0f, 0.0);
    store.SetDouble("qor::Pinx.GlobalContrast", -10.0);

    Step(RIRHostDialogId::Previous);
    EXPECT_EQ(Points(), (std::vector<Point>{{50, 30.0, 0.5}}));
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), 20.0);
    EXPECT_TRUE(HistoryEmpty());

    Step(RIRHostDialogId::Next);
    EXPECT_EQ(Points(), (std::vector<Point>{{120, -40.0, 0.0}, {150, 10.0, 0.0}}));
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), -10.0);
}

TEST_F(RIRHostDialogImagesTest, AddedImagesTakeTheLastImagesSettingsWithoutInking)
{
    Start(3);
    Step(RIRHostDialogId::Next);
    Step(RIRHostDialogId::Next);
    AddPoint(60, 25.0f, 0.0);
    store.SetInt("qor::Pinx.Inking", 1);
    Step(RIRHostDialogId::Previous); // keeps the third image's settings

    AddImages({Jpeg("image4.jpg", 200, 150), Jpeg("image5.jpg", 200, 150)});
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            return TestView(window).GetImageRun().GetCurrentIndex() == 3 &&
                   !TestView(window).GetImageRun().IsLoadInProgress();
        }));
    EXPECT_EQ(TestView(window).GetImageRun().GetImageCount(), 5);
    EXPECT_EQ(Button(wxID_OK)->GetLabel(), "Save 5");
    EXPECT_EQ(Points(), (std::vector<Point>{{60, 25.0, 0.0}}));
    for (std::size_t added : {3u, 4u})
    {
        SCOPED_TRACE(added);
        DynamicParametersHostRIR settings;
        ASSERT_EQ(settings.ApplyBlock(host.Images()[added]->settingsBlock, false), BlockStatus::Ok);
        EXPECT_EQ(settings.GetIntValue("qor::Pinx.HandleCount"), 1);
        std::int32_t inking = 0;
        EXPECT_FALSE(settings.GetInt("qor::Pinx.Inking", &inking));
    }
}

// Images handed over while the second image loads: the store still holds the first image's values
// without its points, which must not take the place of the loading image's own.
TEST_F(RIRHostDialogImagesTest, ImagesAddedDuringALoadLeaveTheLoadingImagesSettingsAlone)
{
    Start(2);
    AddPoint(50, 30.0f, 0.0);
    Step(RIRHostDialogId::Next);
    AddPoint(120, -40.0f, 0.0);
    store.SetDouble("qor::Pinx.GlobalContrast", -10.0);
    Step(RIRHostDialogId::Previous);
    ASSERT_TRUE(WaitUntilSettled());

    Command(wxEVT_BUTTON, RIRHostDialogId::Next);
    ASSERT_TRUE(TestView(window).GetImageRun().IsLoadInProgress());
    AddImages({Jpeg("image3.jpg", 200, 150)});
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            return TestView(window).GetImageRun().GetCurrentIndex() == 2 &&
                   !TestView(window).GetImageRun().IsLoadInProgress();
        }));
    Step(RIRHostDialogId::Previous);
    EXPECT_EQ(Points(), (std::vector<Point>{{120, -40.0, 0.0}}));
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), -10.0);
}

// The window disables its controls while an image loads and applies the image's values to them
// then: every knob is drawn at its value, of a selected point's sliders and of the whole image's
// after Next, Previous and a hand-over, and a nudge of the knob keeps the value.
TEST_F(RIRHostDialogImagesTest, EverySlidersKnobSitsAtItsValueAfterTheImageChanges)
{
    Start(2);
    CPDetailsdisplay* details = TestView(window).GetControlPointArea()->GetDetailsDisplay();
    Slider* contrast = details->GetSlider(1, details->IsAllSlidersShown());
    ASSERT_NE(contrast, nullptr);
    const auto drag = [&](Slider* slider, int from, int to)
    {
        const int y = slider->GetKnobRect().y + slider->GetKnobRect().height / 2;
        SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(from, y));
        SendMouse(slider, wxEVT_MOTION, wxPoint(to, y), true);
        SendMouse(slider, wxEVT_LEFT_UP, wxPoint(to, y));
        RunPendingEvents();
    };
    const auto knobsAtTheirValues = [&](const char* when)
    {
        SCOPED_TRACE(when);
        ExpectKnobsAtTheirValues(*details);
    };
    const wxRect track = contrast->GetSliderLayout().track;
    drag(contrast, contrast->GetKnobRect().x + contrast->GetKnobRect().width / 2,
         track.x + track.width * 3 / 4);
    const int firstContrast = contrast->GetValue();
    ASSERT_GT(firstContrast, 20);
    ASSERT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), firstContrast);
    AddPoint(50, 30.0f, 0.5);
    RIRHostDialogTest::Point(0)->Select(true);
    RunPendingEvents();
    ASSERT_FALSE(details->IsGlobalMode());
    knobsAtTheirValues("the first image, its point selected");

    Step(RIRHostDialogId::Next);
    knobsAtTheirValues("Next");
    Slider* brightness = details->GetSlider(0, details->IsAllSlidersShown());
    drag(brightness, brightness->GetKnobRect().x + brightness->GetKnobRect().width / 2,
         track.x + track.width / 5);
    ASSERT_LT(brightness->GetValue(), -20);
    ASSERT_EQ(store.GetDoubleValue("qor::Pinx.GlobalBrightness"), brightness->GetValue());

    Step(RIRHostDialogId::Previous);
    ASSERT_TRUE(details->IsGlobalMode());
    knobsAtTheirValues("Previous");
    contrast = details->GetSlider(1, details->IsAllSlidersShown());
    EXPECT_EQ(contrast->GetValue(), firstContrast);
    const int knob = contrast->GetKnobRect().x + contrast->GetKnobRect().width / 2;
    drag(contrast, knob, knob + 2);
    EXPECT_NEAR(contrast->GetValue(), firstContrast, 3) << "a nudge of two pixels";
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), contrast->GetValue());

    AddImages({Jpeg("image3.jpg", 200, 150)});
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            return TestView(window).GetImageRun().GetCurrentIndex() == 2 &&
                   !TestView(window).GetImageRun().IsLoadInProgress();
        }));
    RunPendingEvents();
    knobsAtTheirValues("a hand-over");
}

// The stored count goes with the points: an image handed over later shows none of them.
TEST_F(RIRHostDialogImagesTest, ClosingTheOnlyImageLeavesNoPointsForTheNextOne)
{
    Start(1);
    AddPoint(50, 30.0f, 0.0);
    AddPoint(80, 30.0f, 0.0);
    Command(wxEVT_MENU, RIRHostDialogId::CloseImage);
    EXPECT_EQ(TestView(window).GetImageRun().GetImageCount(), 0);
    EXPECT_EQ(Points(), std::vector<Point>{});
    EXPECT_FALSE(Button(wxID_OK)->IsEnabled());

    AddImages({Jpeg("another.jpg", 200, 150)});
    ASSERT_TRUE(WaitUntil(
        [this]
        { return Button(wxID_OK)->IsEnabled() && !TestView(window).GetImageRun().IsLoadInProgress(); }));
    EXPECT_EQ(TestView(window).GetImageRun().GetImageCount(), 1);
    EXPECT_EQ(Points(), std::vector<Point>{});
}
} // namespace
