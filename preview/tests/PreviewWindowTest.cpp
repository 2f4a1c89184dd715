/*
 * Tests the Preview window end to end against FakeImage records. It covers what a paint draws at
 * given zooms and view modes, how zoom commands step and notify, how child objects and the pointer
 * tools interact, and how tiles are filled on worker threads. Make sizes a new preview and builds
 * its zoom steps before returning it. Paint runs pending events before drawing the whole client.
 * Pixels are compared with Expected, which inverts each sample where the support's filter applies.
 */
#include "preview/FullImageBufferSet.h"
#include "preview/Preview.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewSeparator.h"
#include "preview/PreviewTile.h"
#include "preview/tests/PreviewTestSupport.h"
#include "preview/tests/StubChildObject.h"
#include "widgets/tests/support/GuiTest.h"

#include <atomic>

namespace
{
// The filter of the support, counting how many of its runs overlap.
class OverlapFilter : public RecordingFilter
{
public:
    using RecordingFilter::RecordingFilter;
    // Records the most runs inside the filter at one time, so a test can tell whether tile filters
    // overlapped.
    int RunFilter(PreviewBufferFiltered* buffer, FilterData* data) override
    {
        const int now = ++active;
        // Raises mostAtOnce to now unless a larger count is already stored. A failed
        // compare_exchange_weak reloads seen, so the loop ends once seen is at least now.
        int seen = mostAtOnce.load();
        while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now))
        {
        }
        // The sleep keeps each run open long enough that a second run would overlap it if the
        // manager allowed one.
        wxMilliSleep(2);
        const int result = RecordingFilter::RunFilter(buffer, data);
        --active;
        return result;
    }
    std::atomic<int> active{0}, mostAtOnce{0};
};

// An object that notes its presses and takes no pointer of its own.
class PressNote : public StubChildObject
{
public:
    // Attaching in the constructor lets a test add the object while a press is already under way.
    explicit PressNote(PreviewChildObjectList* owner) : StubChildObject(owner, wxRect()) { AttachToOwner(); }
    void OnLeftDown(const wxPoint& point, const PreviewViewInfo&, wxWindow*, bool) override
    {
        presses.push_back(point);
    }

    std::vector<wxPoint> presses;
};

class PreviewWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Each wxEVT_COMMAND_ENTER sent to the frame records its integer in codes, which the zoom
        // test checks after every command.
        frame->Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& event) { codes.push_back(event.GetInt()); });
    }

    // An unframed preview of the client size, in fraction mode unless told.
    Preview* Make(FakeImage& image, int num, int den, PreviewViewMode viewMode,
                  FilterObjectPreview* filter = nullptr, wxSize size = wxSize(400, 300),
                  PreviewZoomMode zoomMode = PreviewZoomMode::Fraction,
                  FilterThreadManager* manager = nullptr)
    {
        auto* preview = new Preview(frame, {.zoom = {num, den},
                                            .viewMode = viewMode,
                                            .record = image.Record(),
                                            .filter = filter,
                                            .threadManager = manager,
                                            .size = size,
                                            .zoomMode = zoomMode});
        preview->SetSize(size);
        // The steps are built after SetSize, so they are taken at the final window size.
        preview->BuildZoomSteps();
        return preview;
    }

    static wxImage Paint(Preview* preview)
    {
        // Pending events go first, so that events queued by earlier calls are handled before the
        // picture is taken.
        RunPendingEvents();
        const wxSize size = preview->GetClientSize();
        return PaintToImage(size,
                            [&](wxDC& dc) { preview->Painter().Draw(dc, wxRegion(0, 0, size.x, size.y)); });
    }

    // The image's pixel (x, y), inverted for the effect of the support's filter.
    static wxColour Expected(const FakeImage& image, int x, int y, bool effect)
    {
        auto sample = [&](int p) { return int(effect ? 255 - image.Get(x, y, p) : image.Get(x, y, p)); };
        return wxColour(sample(0), sample(1), sample(2));
    }

    std::vector<int> codes;
};

TEST_F(PreviewWindowTest, ShowsTheImageAtOneToOne)
{
    FakeImage image(300, 200, 3, 1);
    Preview* preview = Make(image, 1, 1, PreviewViewMode::Original);
    ASSERT_TRUE(preview->Viewport().HasImage());
    EXPECT_EQ(preview->GetVisibleRect(), wxRect(0, 0, 300, 200));
    const wxRect area = preview->GetImageArea();
    // The 300 x 200 image is centred in the 400 x 300 client: (400 - 300) / 2 = 50 and (300 - 200)
    // / 2 = 50.
    EXPECT_EQ(area, wxRect(50, 50, 300, 200));
    const wxImage shot = Paint(preview);
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(299, 199), wxPoint(123, 45), wxPoint(7, 180)})
        EXPECT_EQ(PixelAt(shot, area.x + p.x, area.y + p.y), Expected(image, p.x, p.y, false))
            << p.x << "," << p.y;
}

TEST_F(PreviewWindowTest, ReducedViewAveragesTheImage)
{
    // The host gives full resolution whatever rate is asked for: the blocks average it down.
    FakeImage image(1200, 900, 3, 1);
    // Fit mode at 400 x 300 gives 1/3, since 1200 / 3 = 400 and 900 / 3 = 300 fill the client
    // exactly.
    Preview* preview =
        Make(image, 0, 0, PreviewViewMode::Original, nullptr, wxSize(400, 300), PreviewZoomMode::Fit);
    int num = 0, den = 0;
    preview->GetZoom(&num, &den);
    ASSERT_EQ(den, 3);
    const wxImage shot = Paint(preview);
    const wxRect area = preview->GetImageArea();
    for (const wxPoint p : {wxPoint(10, 10), wxPoint(250, 170)})
    {
        // Shown pixel p covers image pixels 3p to 3p + 2 on each axis. The expected colour is the
        // integer mean of those nine samples, with one unit allowed for rounding.
        int mean[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c)
        {
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    mean[c] += int(image.Get(p.x * 3 + x, p.y * 3 + y, c));
            mean[c] /= 9;
        }
        const wxColour shown = PixelAt(shot, area.x + p.x, area.y + p.y);
        EXPECT_NEAR(shown.Red(), mean[0], 1) << p.x << "," << p.y;
        EXPECT_NEAR(shown.Green(), mean[1], 1) << p.x << "," << p.y;
        EXPECT_NEAR(shown.Blue(), mean[2], 1) << p.x << "," << p.y;
    }
}

TEST_F(PreviewWindowTest, EffectAndSeparatorViews)
{
    FakeImage image(300, 200, 3, 1);
    RecordingFilter filter(wxSize(300, 200), 3);
    Preview* preview = Make(image, 1, 1, PreviewViewMode::Effect, &filter);
    const wxRect area = preview->GetImageArea();
    wxImage shot = Paint(preview);
    // Effect mode shows the filtered image everywhere; with this filter, each sample is inverted.
    EXPECT_EQ(PixelAt(shot, area.x + 10, area.y + 10), Expected(image, 10, 10, true));

    // The vertical line halves the area: the effect right of it, the original left.
    preview->SetViewMode(PreviewViewMode::SeparatorVertical);
    ASSERT_NE(preview->GetSeparator(), nullptr);
    shot = Paint(preview);
    EXPECT_EQ(PixelAt(shot, area.x + 20, area.y + 100), Expected(image, 20, 100, false));
    EXPECT_EQ(PixelAt(shot, area.x + 280, area.y + 100), Expected(image, 280, 100, true));
    // The line sits at x = 150, half of the 300-pixel width, and is drawn red.
    EXPECT_EQ(PixelAt(shot, area.x + 150, area.y + 100), wxColour(255, 0, 0)); // the line

    preview->SetViewMode(PreviewViewMode::SeparatorHorizontal);
    shot = Paint(preview);
    EXPECT_EQ(PixelAt(shot, area.x + 20, area.y + 20), Expected(image, 20, 20, false));
    // The horizontal line splits the area the same way, with the original above and the effect
    // below.
    EXPECT_EQ(PixelAt(shot, area.x + 20, area.y + 180), Expected(image, 20, 180, true));
}

// A paint of part of the window draws that part as a whole paint would, though the side's bitmap
// still holds what the previous paint drew, and draws nothing of the image outside it.
TEST_F(PreviewWindowTest, APartialPaintDrawsItsRegionAsAWholePaintWould)
{
    FakeImage image(300, 200, 3, 1);
    RecordingFilter filter(wxSize(300, 200), 3);
    wxRegion update(wxRect(30, 40, 120, 90)); // over the margin and the image's corner
    update.Union(wxRect(180, 150, 100, 60));  // across the separator's line
    for (const PreviewViewMode mode : {PreviewViewMode::Effect, PreviewViewMode::SeparatorVertical})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        // Each pass first paints in Original mode, so the side's bitmap holds the unfiltered
        // picture, and then switches mode before the partial paint.
        Preview* preview = Make(image, 1, 1, PreviewViewMode::Original, &filter);
        Paint(preview);
        preview->SetViewMode(mode);
        RunPendingEvents();
        const wxSize size = preview->GetClientSize();
        // Only the update region is drawn here; the whole paint that follows is the reference it
        // is compared with.
        const wxImage part = PaintToImage(size, [&](wxDC& dc) { preview->Painter().Draw(dc, update); });
        const wxImage whole = Paint(preview);
        int differing = 0;
        for (wxRegionIterator it(update); it; ++it)
            for (int y = it.GetRect().y; y <= it.GetRect().GetBottom(); ++y)
                for (int x = it.GetRect().x; x <= it.GetRect().GetRight(); ++x)
                    differing += PixelAt(part, x, y) != PixelAt(whole, x, y);
        EXPECT_EQ(differing, 0);
        const wxRect area = preview->GetImageArea();
        // (area.x + 290, area.y + 10) is (340, 60), outside both update rectangles. The partial
        // paint leaves it magenta, the colour the test treats as undrawn.
        EXPECT_EQ(PixelAt(part, area.x + 290, area.y + 10), wxColour(255, 0, 255));
        // (170, 170) lies left of the vertical line at 150, so it shows the effect only in Effect
        // mode.
        EXPECT_EQ(PixelAt(whole, area.x + 120, area.y + 120),
                  Expected(image, 120, 120, mode == PreviewViewMode::Effect));
        preview->Destroy();
    }
}

TEST_F(PreviewWindowTest, SplitViewsFollowTheImageShape)
{
    FakeImage landscape(300, 200, 3, 1);
    Preview* preview = Make(landscape, 1, 1, PreviewViewMode::SplitByShape, nullptr, wxSize(700, 500));
    // The landscape image stacks: the second side starts in the same column, below the first.
    EXPECT_EQ(preview->Viewport().GetSecondArea().x, preview->GetImageArea().x); // stacked
    EXPECT_GT(preview->Viewport().GetSecondArea().y, preview->GetImageArea().GetBottom());
    // Toggling keeps SplitByShape as the mode but places the two sides next to each other.
    preview->ToggleSplitOrientation();
    EXPECT_EQ(preview->GetViewMode(), PreviewViewMode::SplitByShape);
    EXPECT_EQ(preview->Viewport().GetSecondArea().y, preview->GetImageArea().y); // side by side
}

TEST_F(PreviewWindowTest, ZoomCommandsStepAndNotify)
{
    FakeImage image(1200, 900, 3, 1);
    Preview* preview = Make(image, 1, 1, PreviewViewMode::Original);
    // For 1200 x 900 in 400 x 300, the steps begin with the fit entry {0, 0}, and the fit fraction
    // 1/3 is itself a step.
    EXPECT_EQ(preview->Viewport().GetZoomSteps(),
              (std::vector<ZoomFraction>{{0, 0}, {1, 3}, {1, 2}, {1, 1}, {3, 1}}));
    int num = 0, den = 0;
    using enum PreviewZoomMode;
    const struct
    {
        int steps;
        int num, den;
        PreviewZoomMode mode;
    } steps[] = {{1, 3, 1, Fraction},
                 {1, 3, 1, Fraction},
                 {-100, 1, 3, Fit},
                 {1, 1, 2, Fraction}}; // fit is 1/3 here, itself a step
    // The calls start from 1/1. +1 reaches 3/1, the last step, and a second +1 stays there. -100
    // clamps to fit, whose fraction is 1/3, and +1 from fit gives 1/2 in Fraction mode. Every call
    // notifies exactly once with code 1, even the one that changes nothing.
    for (const auto& s : steps)
    {
        codes.clear();
        preview->ZoomStep(s.steps, 600, 450);
        preview->GetZoom(&num, &den);
        EXPECT_EQ(num, s.num) << s.steps;
        EXPECT_EQ(den, s.den) << s.steps;
        EXPECT_EQ(preview->GetZoomMode(), s.mode);
        EXPECT_EQ(codes, std::vector<int>{1});
    }

    preview->ZoomTo100(600, 450);
    // At 1/1 the 1200 x 900 image is larger than the client, so the image area fills the whole 400
    // x 300 client.
    EXPECT_EQ(preview->GetImageArea().GetSize(), wxSize(400, 300));
    const struct
    {
        wxPoint b;
        int num, den;
    } rects[] = {{{100, 50}, 3, 1}, {{900, 300}, 1, 3}};
    for (const auto& r : rects)
    {
        preview->ZoomTo100(600, 450);
        // The small rectangle gives the largest step, 3/1. The 900-wide one, more than twice the
        // client width, gives 1/3.
        preview->ZoomToRect(wxPoint(0, 0), r.b);
        preview->GetZoom(&num, &den);
        EXPECT_EQ(num, r.num);
        EXPECT_EQ(den, r.den);
    }
    // A fraction that is not a step gives the fit fraction.
    preview->SetZoom(1, 7, 1.0);
    preview->GetZoom(&num, &den);
    // 1/7 is no step, so the preview falls back to the fit fraction, 1/3 here.
    EXPECT_EQ(den, 3);
}

TEST_F(PreviewWindowTest, ZoomLabelOnlyAtAFractionWithAnOrdinaryTool)
{
    FakeImage image(300, 200, 3, 1);
    const wxColour labelFill(70, 70, 70);
    const struct
    {
        int num, den;
        PreviewZoomMode zoomMode;
        PreviewTool tool;
        bool label;
    } cases[] = {{3, 1, PreviewZoomMode::Fraction, PreviewTool::Hand, true},
                 {1, 1, PreviewZoomMode::Fraction, PreviewTool::Arrow, true},
                 {0, 0, PreviewZoomMode::Fit, PreviewTool::Hand, false},
                 {1, 1, PreviewZoomMode::Fraction, PreviewTool::None, false},
                 {1, 1, PreviewZoomMode::Fraction, PreviewTool::CustomOrArrow, false}};
    // The label's fill shows only in Fraction mode with the Hand or Arrow tool. Fit mode, no tool
    // and CustomOrArrow all leave the image pixel at that spot.
    for (const auto& c : cases)
    {
        Preview* preview =
            Make(image, c.num, c.den, PreviewViewMode::Original, nullptr, wxSize(400, 300), c.zoomMode);
        preview->Tools().SetTool(c.tool);
        const wxImage shot = Paint(preview);
        const wxRect area = preview->GetImageArea();
        // The label's rightmost columns carry no text.
        EXPECT_EQ(PixelAt(shot, area.GetRight(), area.y + 7) == labelFill, c.label)
            << c.num << "/" << c.den << " tool " << static_cast<int>(c.tool);
        preview->Destroy();
    }
}

TEST_F(PreviewWindowTest, WorkingIndicatorShowsItsProgress)
{
    FakeImage empty(0, 0, 3, 1);
    Preview* preview = Make(empty, 1, 1, PreviewViewMode::Original);
    // The image is 0 x 0, so the indicator's plate and line are drawn over the frame alone.
    preview->Painter().ShowWorkingIndicator(true);
    const wxColour orange(255, 168, 29);
    for (const double progress : {-1.0, 0.5, 1.0})
    {
        preview->Painter().SetWorkingIndicator(progress, "Loading");
        const wxImage shot = Paint(preview);
        // The plate is 33 pixels high, centred; the progress line runs 6 pixels above its bottom.
        const int y = (300 - 33) / 2 + 33 - 6;
        // A progress of -1 draws no orange on this row, while 0.5 and 1.0 each draw more than 10
        // orange pixels.
        int orangeRun = 0;
        for (int x = 0; x < 400; ++x)
            orangeRun += PixelAt(shot, x, y) == orange;
        if (progress < 0)
            EXPECT_EQ(orangeRun, 0);
        else
            EXPECT_GT(orangeRun, 10);
        if (progress == 1.0)
        {
            int plate = 0; // the plate's dark body on the same row
            for (int x = 0; x < 400; ++x)
                plate += PixelAt(shot, x, y - 10) == wxColour(40, 40, 40);
            // At full progress, the orange run must reach the plate's dark width on a row 10
            // pixels higher, less 32 pixels of slack.
            EXPECT_GE(orangeRun, plate - 20 - 12);
        }
    }
}

TEST_F(PreviewWindowTest, SkinsAndTitles)
{
    FakeImage image(300, 200, 3, 1);
    auto* framed = new Preview(frame, {.record = image.Record(),
                                       .size = wxSize(400, 300),
                                       .framed = true,
                                       .zoomMode = PreviewZoomMode::Fit,
                                       .separatorHandle = true,
                                       .skin = 1,
                                       .title = "photo.jpg"});
    EXPECT_EQ(framed->Painter().GetSkin(), 1);
    // Skin 1 gives a background of grey 129, and ApplySkin(7, false) changes it to grey 177.
    EXPECT_EQ(framed->GetBackgroundColour(), wxColour(129, 129, 129));
    framed->ApplySkin(7, false);
    EXPECT_EQ(framed->GetBackgroundColour(), wxColour(177, 177, 177));
    const wxImage shot = Paint(framed);
    // The corner is not magenta, so the framed preview draws its frame there.
    EXPECT_NE(PixelAt(shot, 0, 0), wxColour(255, 0, 255)); // the window frame is drawn
    const wxRect area = framed->GetImageArea();
    EXPECT_EQ(PixelAt(shot, area.x + 5, area.y + 5), Expected(image, 5, 5, false));
}

TEST_F(PreviewWindowTest, AnObjectAddedDuringAPressTakesItAndItsRemovalEndsTheDrag)
{
    FakeImage image(300, 200, 3, 1);
    PreviewChildObjectList points(1, "points");
    auto* preview = new Preview(
        frame, {.zoom = {1, 1}, .record = image.Record(), .lists = {&points}, .size = wxSize(400, 300)});
    preview->SetSize(400, 300);
    preview->BuildZoomSteps();
    preview->Tools().SetTool(PreviewTool::Arrow);
    const wxPoint at = preview->GetImageArea().GetTopLeft() + wxPoint(30, 40);
    // The press lands 30 and 40 pixels into the image area while the Arrow tool is active, and the
    // tools capture the pointer.
    SendMouse(preview, wxEVT_LEFT_DOWN, at, true);
    ASSERT_TRUE(preview->Tools().IsCaptured());
    auto* note = new PressNote(&points);
    // The object added during the capture receives the ongoing press at once, in image coordinates
    // (30, 40).
    EXPECT_EQ(note->presses, std::vector<wxPoint>{wxPoint(30, 40)});
    points.Remove(note);
    // Removing the object that holds the press ends the capture. It is deleted only after that,
    // and the release then finds nothing captured.
    EXPECT_FALSE(preview->Tools().IsCaptured());
    delete note;
    SendMouse(preview, wxEVT_LEFT_UP, at);
    preview->Destroy();
    RunPendingEvents();
}

TEST_F(PreviewWindowTest, ImageAttachNeedsARealImage)
{
    FakeImage empty(0, 10, 3, 1);
    Preview* preview = Make(empty, 1, 1, PreviewViewMode::Original);
    // With a zero width there is no image, and SetupImage creates neither an image nor any tiles.
    EXPECT_FALSE(preview->Viewport().HasImage());
    preview->SetupImage();
    EXPECT_FALSE(preview->Viewport().HasImage());
    EXPECT_TRUE(preview->Grid().GetTiles().empty());
    Paint(preview); // the frame alone
}

TEST_F(PreviewWindowTest, ClearAndSetupAgain)
{
    FakeImage image(300, 200, 3, 1);
    Preview* preview = Make(image, 1, 1, PreviewViewMode::SeparatorVertical);
    // Piece events are still queued for tiles that the clear deletes: they find nothing.
    preview->ClearImage();
    RunPendingEvents();
    EXPECT_FALSE(preview->Viewport().HasImage());
    // Clearing removes the separator and every block. SetupImage then restores the image and, in
    // SeparatorVertical mode, the separator.
    EXPECT_EQ(preview->GetSeparator(), nullptr);
    EXPECT_EQ(preview->Grid().GetBlockCount(), 0u);
    preview->SetupImage();
    EXPECT_TRUE(preview->Viewport().HasImage());
    EXPECT_NE(preview->GetSeparator(), nullptr);
    const size_t tiles = preview->Grid().GetTiles().size();
    preview->SetupImage(); // changes nothing without a clear
    EXPECT_EQ(preview->Grid().GetTiles().size(), tiles);
    const wxImage shot = Paint(preview);
    const wxRect area = preview->GetImageArea();
    EXPECT_EQ(PixelAt(shot, area.x + 3, area.y + 4), Expected(image, 3, 4, false));
}

TEST_F(PreviewWindowTest, BlocksAreFilledOnTheWorkerWhileTheCoarseSetStandsIn)
{
    FakeImage image(1100, 800, 3, 1);
    RecordingFilter filter(wxSize(1100, 800), 3);
    CompletionSink sink;
    FullImageBufferSet set(image.Record(), nullptr, &filter, 8, nullptr, false);
    FilterThreadManager manager(1, &sink, &set);
    // Reads made while the set and manager were built are dropped, so the list holds only reads
    // caused by the preview.
    image.requestThreads.clear();
    auto* preview = new Preview(frame, {.zoom = {1, 1},
                                        .viewMode = PreviewViewMode::SeparatorVertical,
                                        .record = image.Record(),
                                        .filter = &filter,
                                        .fullImageSet = &set,
                                        .threadManager = &manager,
                                        .size = wxSize(1200, 900)});
    preview->SetSize(wxSize(1200, 900));
    const wxRect area = preview->GetImageArea();
    ASSERT_EQ(area.GetSize(), wxSize(1100, 800));
    // The tiles show the coarse set until their blocks come, none of them read here.
    ASSERT_TRUE(manager.IsBusy());
    // Waits for at most 200 completions for the one worker to go idle.
    for (int i = 0; i < 200 && manager.IsBusy(); ++i)
        sink.WaitAndPump(&manager);
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_FALSE(image.requestThreads.empty());
    // Every read of the image ran on a worker thread, none on the test's thread.
    for (const std::thread::id thread : image.requestThreads)
        EXPECT_NE(thread, std::this_thread::get_id());
    const wxImage shot = Paint(preview);
    // The separator is at 1100 / 2 = 550, so x = 0, 20 and 530 show the original and x = 600, 1000
    // and 1099 show the effect.
    for (const wxPoint p : {wxPoint(20, 100), wxPoint(530, 799), wxPoint(0, 0)})
        EXPECT_EQ(PixelAt(shot, area.x + p.x, area.y + p.y), Expected(image, p.x, p.y, false));
    for (const wxPoint p : {wxPoint(1000, 700), wxPoint(600, 10), wxPoint(1099, 799)})
        EXPECT_EQ(PixelAt(shot, area.x + p.x, area.y + p.y), Expected(image, p.x, p.y, true));
    // The preview is deleted while the manager and set it was given still exist.
    delete preview;
}

TEST_F(PreviewWindowTest, WithoutASetTheFilterNeverRunsTwiceAtOnce)
{
    FakeImage image(1500, 1100, 3, 1);
    OverlapFilter filter(wxSize(1500, 1100), 3);
    CompletionSink sink;
    // The manager gets a null buffer instead of a set; the test then checks that tile filters
    // never overlap.
    FilterThreadManager manager(1, &sink, static_cast<PreviewBuffer*>(nullptr));
    Preview* preview = Make(image, 1, 1, PreviewViewMode::Effect, &filter, wxSize(1200, 900),
                            PreviewZoomMode::Fraction, &manager);
    ASSERT_GE(preview->Grid().GetTiles().size(), 4u);
    // Pumps until the filter has run once for each tile or 200 waits have passed.
    for (int i = 0; i < 200 && filter.runs < int(preview->Grid().GetTiles().size()); ++i)
    {
        sink.WaitAndPump(&manager);
        RunPendingEvents();
    }
    EXPECT_EQ(filter.mostAtOnce, 1);
    const wxImage shot = Paint(preview);
    const wxRect area = preview->GetImageArea();
    EXPECT_EQ(PixelAt(shot, area.x + 700, area.y + 600), Expected(image, 700, 600, true));
    delete preview;
}
} // namespace
