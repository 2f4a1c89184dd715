// The previews as the main window builds them: the view bar and its views, the loupe and the
// navigator, the first frames after an image opens, and the double click; on a real image with the
// engine's filter, checked by the pixels the previews paint.
#include <set>

#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"
#include "preview/PreviewTile.h"
#include "widgets/controls/CheckBox.h"
#include "widgets/controls/RadioButtonBar.h"

namespace
{
// What a painted pixel of the flat photograph shows.
enum class Shown
{
    Original,
    Edited,
    Other,
};
void PrintTo(Shown shown, std::ostream* out)
{
    *out << (shown == Shown::Original ? "original" : shown == Shown::Edited ? "edited" : "other");
}

class RIRHostDialogPreviewTest : public RIRHostDialogTest
{
protected:
    static constexpr int Grey = 100;

    // A flat grey photograph, brightened as a whole by its stored edit: every edited pixel is
    // lighter than the original one.
    void OpenFlatImage(uint32_t width, uint32_t height)
    {
        fixtures::JpegFixture jpeg;
        jpeg.width = width;
        jpeg.height = height;
        jpeg.pixels.assign(size_t(width) * height * 3, Grey);
        const std::string path = scratch_.File("flat.jpg");
        fixtures::WriteJpeg(path, jpeg);
        Open({path});
        store.SetDouble("qor::Pinx.GlobalBrightness", 60.0);
    }
    // The window over the flat photograph, shown, the worker idle and the tiles converted.
    void Start()
    {
        OpenFlatImage(300, 200);
        Build(1, registry.get());
        Settle();
    }
    void Settle()
    {
        Activate();
        ASSERT_TRUE(WaitUntilSettled());
        RunPendingEvents();
    }

    static wxImage Shot(Preview* preview)
    {
        const wxSize size = preview->GetClientSize();
        return PaintToImage(size,
                            [&](wxDC& dc) { preview->Painter().Draw(dc, wxRegion(0, 0, size.x, size.y)); });
    }
    static int Level(const wxImage& shot, wxPoint p)
    {
        const wxColour colour = PixelAt(shot, p.x, p.y);
        return (colour.Red() + colour.Green() + colour.Blue()) / 3;
    }
    static Shown At(const wxImage& shot, wxPoint p)
    {
        const int level = Level(shot, p);
        if (std::abs(level - Grey) <= 12)
            return Shown::Original;
        return level > Grey + 20 ? Shown::Edited : Shown::Other;
    }
    // What the four quarters' centres of an area show.
    static std::set<Shown> Sides(const wxImage& shot, const wxRect& area)
    {
        std::set<Shown> shown;
        for (const int fy : {1, 3})
            for (const int fx : {1, 3})
                shown.insert(
                    At(shot, area.GetTopLeft() + wxPoint(area.width * fx / 4, area.height * fy / 4)));
        return shown;
    }

    RadioButtonBar* ViewBar() const
    {
        return dynamic_cast<RadioButtonBar*>(
            TestView(window).GetControlPanel()->FindWindow(PreviewControlPanel::ID_VIEWS));
    }
    CheckBox* PreviewCheck() const
    {
        return dynamic_cast<CheckBox*>(
            TestView(window).GetControlPanel()->FindWindow(PreviewControlPanel::ID_PREVIEW_CHECK));
    }
    void ClickSegment(int segment)
    {
        const wxRect rect = RadioBarGeometry::SegmentRect(segment, 3);
        const wxPoint at(rect.x + rect.width / 2, rect.y + rect.height / 2);
        SendMouse(ViewBar(), wxEVT_MOTION, at);
        SendMouse(ViewBar(), wxEVT_LEFT_DOWN, at, true);
        SendMouse(ViewBar(), wxEVT_LEFT_UP, at);
        Settle();
    }
    void Close()
    {
        host.SetObserver(nullptr);
        delete window;
        window = nullptr;
        RunPendingEvents();
    }
};

TEST_F(RIRHostDialogPreviewTest, EachViewOfTheBarShowsItsSides)
{
    struct Case
    {
        int segment, view;
        std::set<Shown> first, second; // the second area's sides; empty without one
        bool checkEnabled;
    };
    const Case cases[] = {
        {1, 8, {Shown::Original, Shown::Edited}, {}, false},
        {2, 4, {Shown::Original}, {Shown::Edited}, false},
        {0, 1, {Shown::Edited}, {}, true},
    };
    Start();
    ASSERT_NE(PreviewCheck(), nullptr);
    Preview* preview = window->GetPreview();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.view);
        ClickSegment(c.segment);
        EXPECT_EQ(static_cast<int>(preview->GetViewMode()), c.view);
        EXPECT_EQ(static_cast<int>(TestView(window).GetControlPanel()->GetViewMode()), c.view);
        EXPECT_EQ(ViewBar()->GetSelection(), c.segment);
        EXPECT_EQ(PreviewCheck()->IsEnabled(), c.checkEnabled);
        const wxImage shot = Shot(preview);
        EXPECT_EQ(Sides(shot, preview->GetImageArea()), c.first);
        if (c.second.empty())
            continue;
        ASSERT_FALSE(preview->Viewport().GetSecondArea().IsEmpty());
        EXPECT_FALSE(preview->Viewport().GetSecondArea().Intersects(preview->GetImageArea()));
        EXPECT_EQ(Sides(shot, preview->Viewport().GetSecondArea()), c.second);
    }

    // Unticked, the Preview check box shows the original, also from the bar's first segment.
    const wxPoint box(PreviewCheck()->GetSize().y / 2, PreviewCheck()->GetSize().y / 2);
    SendMouse(PreviewCheck(), wxEVT_LEFT_DOWN, box, true);
    SendMouse(PreviewCheck(), wxEVT_LEFT_UP, box);
    Settle();
    EXPECT_EQ(preview->GetViewMode(), PreviewViewMode::Original);
    EXPECT_EQ(Sides(Shot(preview), preview->GetImageArea()), std::set<Shown>{Shown::Original});
    ClickSegment(1);
    ClickSegment(0);
    EXPECT_EQ(preview->GetViewMode(), PreviewViewMode::Original);
}

// The view chosen in the settings, or kept from the last session, comes back with its segment lit.
TEST_F(RIRHostDialogPreviewTest, AStoredSplitOrSeparatorViewStartsAsItself)
{
    struct Case
    {
        const char* key;
        long view;
        int segment;
    };
    OpenFlatImage(300, 200);
    for (const Case c : {Case{"PreviewModeDefault", 4, 2}, Case{"PreviewModeDefault", 8, 1},
                         Case{"PreviewMode", 3, 2}, Case{"PreviewMode", 6, 1}})
    {
        SCOPED_TRACE(c.view);
        wxConfigBase::Get()->DeleteAll();
        wxConfigBase::Get()->Write(c.key, c.view);
        Build(1, registry.get());
        Settle();
        EXPECT_EQ(static_cast<long>(window->GetPreview()->GetViewMode()), c.view);
        EXPECT_EQ(ViewBar()->GetSelection(), c.segment);
        EXPECT_FALSE(PreviewCheck()->IsEnabled());
        Close();
    }
}

// The loupe holds the original and the edited image on either side of its line; the navigator's
// thumbnail is the original.
TEST_F(RIRHostDialogPreviewTest, TheLoupeComparesAndTheNavigatorShowsTheOriginal)
{
    Start();
    Navigator* navigator = TestView(window).GetNavigator();
    Preview* own = navigator->GetPreview();
    ASSERT_TRUE(navigator->IsLoupe()); // the image fits the window
    EXPECT_EQ(own->GetViewMode(), PreviewViewMode::SeparatorVertical);
    EXPECT_EQ(Sides(Shot(own), own->GetImageArea()), (std::set<Shown>{Shown::Original, Shown::Edited}));

    const wxRealPoint centre = window->GetPreview()->GetViewCentre();
    window->GetPreview()->ZoomTo100(centre.x, centre.y);
    Settle();
    ASSERT_FALSE(navigator->IsLoupe());
    EXPECT_EQ(own->GetViewMode(), PreviewViewMode::Original);
    EXPECT_EQ(Sides(Shot(own), own->GetImageArea()), std::set<Shown>{Shown::Original});
}

// The edited view alone draws no original; while the hand tool drags the image, the original stands
// in for the edited one.
TEST_F(RIRHostDialogPreviewTest, TheOriginalIsDrawnOnlyWhileShown)
{
    Start();
    Preview* preview = window->GetPreview();
    ASSERT_EQ(preview->GetViewMode(), PreviewViewMode::Effect);
    ASSERT_FALSE(preview->Grid().GetTiles().empty());
    for (const auto& tile : preview->Grid().GetTiles())
        EXPECT_EQ(tile->GetLeftBitmap(), nullptr);
    const wxRect area = preview->GetImageArea();
    EXPECT_EQ(Sides(Shot(preview), area), std::set<Shown>{Shown::Edited});

    preview->Tools().SetTool(PreviewTool::Hand);
    const wxPoint centre(area.x + area.width / 2, area.y + area.height / 2);
    SendMouse(preview, wxEVT_LEFT_DOWN, centre, true);
    Settle();
    EXPECT_EQ(Sides(Shot(preview), area), std::set<Shown>{Shown::Original}) << "dragged by the hand";
    SendMouse(preview, wxEVT_LEFT_UP, centre);
    Settle();
    EXPECT_EQ(Sides(Shot(preview), area), std::set<Shown>{Shown::Edited}) << "let go";
}

// The loupe shows a few hundred pixels at 1:1 and filters and holds little more: its tiles, one per
// block, cover at most four cells of 256 around what it shows.
TEST_F(RIRHostDialogPreviewTest, TheLoupeHoldsLittleMoreThanItShows)
{
    OpenFlatImage(1200, 900);
    Build(1, registry.get());
    Settle();
    Navigator* navigator = TestView(window).GetNavigator();
    ASSERT_TRUE(navigator->IsLoupe());
    Preview* own = navigator->GetPreview();
    int64_t covered = 0;
    for (const auto& tile : own->Grid().GetTiles())
    {
        EXPECT_TRUE(tile->GetRect().Intersects(own->GetVisibleRect()));
        covered += int64_t(tile->GetRect().width) * tile->GetRect().height;
    }
    EXPECT_GT(covered, 0);
    EXPECT_LE(covered, 4 * 256 * 256);
    EXPECT_EQ(Sides(Shot(own), own->GetImageArea()).size(), 2u) << "original and edited";
}

// Until the filter has its first result, the previews show the photograph as it is: no frame of a
// preview is black where the photograph is not.
TEST_F(RIRHostDialogPreviewTest, NoFrameIsBlackWhileTheFirstResultIsComputed)
{
    OpenFlatImage(2400, 1600);
    int frames = 0;
    std::vector<std::string> dark;
    auto watch = [&](Preview* preview)
    {
        preview->Bind(wxEVT_PAINT,
                      [&, preview](wxPaintEvent& event)
                      {
                          ++frames;
                          const wxImage shot = Shot(preview);
                          const wxRect area = preview->GetImageArea();
                          for (int y = area.y + 1; y < area.GetBottom(); y += 7)
                              for (int x = area.x + 1; x < area.GetRight(); x += 7)
                                  if (Level(shot, {x, y}) < Grey / 3)
                                      dark.push_back(preview->GetName().ToStdString() + " frame " +
                                                     std::to_string(frames));
                          event.Skip();
                      });
    };
    Build(1, registry.get(),
          [&]
          {
              watch(window->GetPreview());
              watch(TestView(window).GetNavigator()->GetPreview());
          });
    Settle();
    // Frames painted after the worker ended too.
    window->GetPreview()->Refresh();
    TestView(window).GetNavigator()->GetPreview()->Refresh();
    RunPendingEvents();
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(dark.empty()) << dark.size() << " dark samples, first in " << dark.front();
}

// A double click toggles between fit and 100 % over the image, never over the margin around it.
TEST_F(RIRHostDialogPreviewTest, ADoubleClickZoomsOnlyOverTheImage)
{
    Start();
    Preview* preview = window->GetPreview();
    ASSERT_EQ(preview->GetZoomMode(), PreviewZoomMode::Fit);
    const wxRect area = preview->GetImageArea();
    const wxPoint margin = area.x > area.y ? wxPoint(area.x / 2, area.y + area.height / 2)
                                           : wxPoint(area.x + area.width / 2, area.y / 2);
    ASSERT_FALSE(area.Contains(margin)) << "the fitted image leaves a margin";
    SendMouse(preview, wxEVT_LEFT_DCLICK, margin, true);
    RunPendingEvents();
    EXPECT_EQ(preview->GetZoomMode(), PreviewZoomMode::Fit);
    SendMouse(preview, wxEVT_LEFT_DCLICK, area.GetTopLeft() + wxPoint(area.width / 2, area.height / 2), true);
    RunPendingEvents();
    EXPECT_EQ(preview->GetZoomMode(), PreviewZoomMode::Fraction);
}

} // namespace
