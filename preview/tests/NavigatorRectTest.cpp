#include <vector>

#include <gtest/gtest.h>
#include <wx/window.h>

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildNavigatorRect.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewUpdateListener.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

class Recorder : public PreviewUpdateListener
{
public:
    void OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override
    {
        types.push_back(static_cast<int>(event->GetType()));
        rects.push_back(*rect);
        if (event->GetType() == PreviewChildEventType::Update)
            positions.push_back(child->GetRect().GetTopLeft());
    }
    std::vector<int> types;
    std::vector<wxRect> rects;
    std::vector<wxPoint> positions;
};

// A 1200 x 800 image fitted at 1/4 into a 300 x 200 navigator; the main preview shows 400 x 300.
class NavigatorRectTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
        list.AddListener(&recorder);
        view.filterRect_ = view.visibleRect_ = wxRect(0, 0, 1200, 800);
        view.zoomDen_ = 4;
        rect = new PreviewChildNavigatorRect(&list, wxRect(400, 200, 400, 300), wxFont(),
                                             wxRect(400, 200, 400, 300), view.visibleRect_,
                                             wxColour(200, 200, 200));
        recorder = Recorder();
    }
    void TearDown() override
    {
        list.Clear();
        GuiTest::TearDown();
    }

    wxWindow* window = nullptr;
    PreviewChildObjectList list{0, ""};
    Recorder recorder;
    PreviewViewInfo view;
    PreviewChildNavigatorRect* rect = nullptr;
};

} // namespace

TEST(NavigatorGeometry, WindowRectanglesAndClamping)
{
    PreviewViewInfo view;
    view.visibleRect_ = wxRect(0, 0, 1200, 800);
    view.zoomDen_ = 4;
    EXPECT_EQ(NavigatorWindowRect(wxRect(400, 200, 400, 300), view), wxRect(100, 50, 100, 75));
    view.zoomNum_ = 3;
    view.zoomDen_ = 1;
    view.offset_ = wxPoint(1, 2);
    // A partly shown image pixel counts whole.
    EXPECT_EQ(NavigatorWindowRect(wxRect(2, 2, 2, 1), view), wxRect(5, 4, 6, 3));

    const wxRect filter(10, 20, 100, 50);
    struct Case
    {
        wxPoint topLeft;
        wxSize size;
        wxPoint expected;
    } cases[] = {
        {{30, 30}, {20, 10}, {30, 30}},   {{0, 0}, {20, 10}, {10, 20}},    {{95, 65}, {20, 10}, {90, 60}},
        {{10, 20}, {100, 50}, {10, 20}},  {{12, 22}, {100, 50}, {10, 20}}, // as large as the image: stays
        {{10, 20}, {120, 60}, {-10, 10}}, // wider than the image: ends at its far edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampNavigatorRect(c.topLeft, c.size, filter), c.expected)
            << c.topLeft.x << "," << c.topLeft.y;
}

TEST_F(NavigatorRectTest, APressBesideCentresTheRectangleAndTheDragGoesOn)
{
    // (40, 40) on screen is (160, 160) in the image: the 400 x 300 rectangle centred there is
    // clamped to the image's top-left corner.
    rect->OnLeftDown({40, 40}, view, window, false);
    EXPECT_EQ(rect->GetRect(), wxRect(0, 10, 400, 300));
    EXPECT_EQ(recorder.types, (std::vector<int>{1, 5}));
    EXPECT_EQ(recorder.rects[1], wxRect(0, 10, 800, 490)); // the old and the new rectangle
    EXPECT_EQ(rect->GetPart(), 1);

    rect->OnDrag({60, 45}, view, window);
    EXPECT_EQ(rect->GetRect().GetTopLeft(), wxPoint(80, 30));
    // Past the far corner it stays inside the image.
    rect->OnDrag({1000, 1000}, view, window);
    EXPECT_EQ(rect->GetRect().GetTopLeft(), wxPoint(800, 500));
    rect->OnLeftUp({1000, 1000}, view, window, false);
    EXPECT_EQ(recorder.types, (std::vector<int>{1, 5, 1, 1}));

    // A press inside moves nothing; the drag moves from there.
    rect->OnLeftDown({250, 170}, view, window, false);
    EXPECT_EQ(rect->GetRect().GetTopLeft(), wxPoint(800, 500));
    rect->OnDrag({240, 170}, view, window);
    EXPECT_EQ(rect->GetRect().GetTopLeft(), wxPoint(760, 500));
}

TEST_F(NavigatorRectTest, FollowingTheMainPreviewReportsOnlyChanges)
{
    rect->SetViewRect(wxRect(400, 200, 400, 300));
    rect->SetBounds(view.visibleRect_);
    EXPECT_TRUE(recorder.types.empty());
    rect->SetViewRect(wxRect(500, 200, 400, 300));
    EXPECT_EQ(recorder.types, (std::vector<int>{1}));
    EXPECT_EQ(recorder.rects[0], wxRect(400, 200, 500, 300));
}

TEST_F(NavigatorRectTest, TheVeilDarkensEverythingButTheRectangle)
{
    const wxImage image = PaintToImage(
        wxSize(300, 200), [&](wxDC& dc) { rect->Draw(dc, wxRect(0, 0, 300, 200), view, false, false, true); },
        *wxWHITE);
    // Outside: white under black at 64 / 255; the border in its colour; inside untouched.
    EXPECT_EQ(PixelAt(image, 10, 10), wxColour(191, 191, 191));
    EXPECT_EQ(PixelAt(image, 100, 60), wxColour(200, 200, 200));
    EXPECT_EQ(PixelAt(image, 199, 124), wxColour(200, 200, 200));
    EXPECT_EQ(PixelAt(image, 150, 100), *wxWHITE);
    EXPECT_EQ(PixelAt(image, 200, 100), wxColour(191, 191, 191));
}
