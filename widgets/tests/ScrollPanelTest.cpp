/*
 * Tests ScrollPanel and its vertical ScrollBar: the bar appears only when the content is taller
 * than the panel, and showing it narrows the content. Thumb drags and track clicks map onto the
 * scroll position and send thumb events, and the mouse wheel does not scroll. A page change inside
 * the content refits the panel, and the thumb is drawn where the model puts it. Each test uses a
 * fresh 200 by 100 panel on `host`, filled through Content, and ScrollCounter counts the thumb
 * events on the way.
 */
#include "widgets/tests/HostedGuiTest.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "widgets/containers/Notebook.h"
#include "widgets/containers/ScrollBar.h"
#include "widgets/containers/ScrollPanel.h"

namespace
{
class TestScrollPanel : public ScrollPanel
{
public:
    explicit TestScrollPanel(wxWindow* parent)
    {
        // A fixed 200 by 100 borderless panel at the host's origin, so the numbers below hold.
        Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 100), wxNO_BORDER, "panel");
    }
};

// A content window whose sizer holds one child of the given minimum height.
struct Content
{
    // SetContent followed by Refit, so the bar's visibility and the content's size are settled
    // once this returns; a second Content hands the panel a new window.
    explicit Content(ScrollPanel* panel, int height)
    {
        window = new wxPanel(panel, wxID_ANY);
        child = new wxPanel(window, wxID_ANY);
        child->SetMinSize(wxSize(50, height));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(child, 0, wxEXPAND);
        window->SetSizer(sizer);
        panel->SetContent(window);
        panel->Refit();
    }

    wxPanel* window;
    wxPanel* child;
};

// Counts the scroll events that reach the panel, then lets the panel handle them.
struct ScrollCounter
{
    explicit ScrollCounter(wxWindow* panel)
    {
        // Skip lets the panel's own handlers still run after each event is counted.
        panel->Bind(wxEVT_SCROLLWIN_THUMBTRACK, [this](wxScrollWinEvent& e) { ++tracks, e.Skip(); });
        panel->Bind(wxEVT_SCROLLWIN_THUMBRELEASE, [this](wxScrollWinEvent& e) { ++releases, e.Skip(); });
    }
    int tracks = 0;
    int releases = 0;
};

// A page selector that only remembers what it was told.
struct SilentSelector : NotebookControlInterface
{
    // Each override does nothing, so the Notebook's calls to its selector have no effect.
    void SelectTab(int) override {}
    void AddTab(const wxString&) override {}
    void SetNotebook(NotebookInterface*) override {}
};
} // namespace

using ScrollPanelTest = HostedGuiTest;

TEST_F(ScrollPanelTest, ShowsTheBarOnlyWhenTheContentDoesNotFit)
{
    auto* panel = new TestScrollPanel(host);
    Content fits(panel, 80);
    EXPECT_FALSE(panel->GetScrollBar()->IsShown());
    // 80 fits within the 100 visible rows: the content keeps the full 200 width and its sizer's
    // height of 80.
    EXPECT_EQ(fits.window->GetSize(), wxSize(200, 80));

    Content taller(panel, 101);
    EXPECT_TRUE(panel->GetScrollBar()->IsShown());
    // 101 rows exceed 100: the 18-pixel bar takes x 182 to 199, so the content narrows to 182 and
    // is clipped to the visible 100.
    EXPECT_EQ(taller.window->GetSize(), wxSize(182, 100));
    EXPECT_EQ(panel->GetScrollRange(wxVERTICAL), 101);
    EXPECT_EQ(panel->GetScrollThumb(wxVERTICAL), 100);
    EXPECT_EQ(panel->GetScrollBar()->GetRect(), wxRect(182, 0, 18, 100));
}

TEST_F(ScrollPanelTest, ThumbDragsScrollTheContentWithinItsRange)
{
    auto* panel = new TestScrollPanel(host);
    Content content(panel, 1000);
    ScrollBar* bar = panel->GetScrollBar();
    ScrollCounter counter(panel);
    // Later positions are measured against this starting y.
    const int top = content.child->GetPosition().y;

    // 71 pixels of travel carry 900 units.
    const int grip = bar->GetThumb().thumbPos + 10;
    SendMouse(bar, wxEVT_LEFT_DOWN, wxPoint(9, grip));
    SendMouse(bar, wxEVT_MOTION, wxPoint(9, grip + 10), true);
    EXPECT_EQ(counter.tracks, 1);
    // 10 pixels × 900 / 71 = 126.8, truncated to 126.
    EXPECT_EQ(panel->GetScrollPos(wxVERTICAL), 126);
    EXPECT_EQ(content.child->GetPosition().y, top - 126);

    SendMouse(bar, wxEVT_MOTION, wxPoint(9, grip + 500), true);
    // Dragging far past the end clamps to 900 = 1000 − 100, the last position that still fills the
    // view.
    EXPECT_EQ(panel->GetScrollPos(wxVERTICAL), 900);
    EXPECT_EQ(content.child->GetPosition().y, top - 900);
    SendMouse(bar, wxEVT_MOTION, wxPoint(9, grip + 600), true);
    // The second overshoot leaves the position at 900, so no further thumb-track event is counted.
    EXPECT_EQ(counter.tracks, 2) << "a drag clamped at the end sends nothing";

    SendMouse(bar, wxEVT_LEFT_UP, wxPoint(9, grip + 600));
    EXPECT_EQ(counter.releases, 1);

    SendWheel(panel, wxPoint(50, 50), -120);
    SendWheel(content.window, wxPoint(50, 50), 120);
    // Wheel events on the panel and on its content both leave the position alone.
    EXPECT_EQ(panel->GetScrollPos(wxVERTICAL), 900) << "the wheel scrolls nothing";
    EXPECT_EQ(content.child->GetPosition().y, top - 900);
}

TEST_F(ScrollPanelTest, TrackClicksCentreTheThumbAndSqueezedBarsStayStill)
{
    auto* panel = new TestScrollPanel(host);
    Content content(panel, 1000);
    ScrollBar* bar = panel->GetScrollBar();
    ScrollCounter counter(panel);

    // y 60 lies on the track below the thumb, which at position 0 covers y 4 to 23.
    SendMouse(bar, wxEVT_LEFT_DOWN, wxPoint(9, 60));
    SendMouse(bar, wxEVT_LEFT_UP, wxPoint(9, 60));
    EXPECT_EQ(counter.releases, 1) << "a track click sends its release; the release after it none";
    // The 20-pixel thumb is centred on the click: 60 − 10 = 50.
    EXPECT_EQ(bar->GetThumb().thumbPos, 50);

    // Squeezed below its minimum height, the bar has no travel: nothing moves, nothing is sent.
    panel->SetSize(200, 20);
    EXPECT_TRUE(bar->IsShown());
    const int position = panel->GetScrollPos(wxVERTICAL);
    SendMouse(bar, wxEVT_LEFT_DOWN, wxPoint(9, 6));
    SendMouse(bar, wxEVT_MOTION, wxPoint(9, 16), true);
    SendMouse(bar, wxEVT_LEFT_UP, wxPoint(9, 16));
    EXPECT_EQ(counter.tracks, 0);
    EXPECT_EQ(counter.releases, 1) << "nor does its release";
    EXPECT_EQ(panel->GetScrollPos(wxVERTICAL), position);
    EXPECT_EQ(bar->GetThumb().thumbPos, bar->GetThumb().trackStart);
}

TEST_F(ScrollPanelTest, APageChangeInsideTheContentRefitsThePanel)
{
    auto* panel = new TestScrollPanel(host);
    auto* content = new wxPanel(panel, wxID_ANY);
    SilentSelector selector;
    auto* notebook = new Notebook(content, &selector, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook, 0, wxEXPAND);
    content->SetSizer(sizer);
    for (int height : {50, 300})
    {
        auto* page = new wxPanel(notebook, wxID_ANY);
        page->SetMinSize(wxSize(50, height));
        // Only the 50-high page is selected when added, so the content first fits.
        notebook->AddPage(page, "page", height == 50);
    }
    panel->SetContent(content);
    panel->Refit();
    EXPECT_FALSE(panel->GetScrollBar()->IsShown());

    // Selecting the 300-high page makes the content taller than the panel, which shows its bar
    // without a Refit call from the test.
    notebook->SetSelection(1);
    EXPECT_TRUE(panel->GetScrollBar()->IsShown());
    EXPECT_EQ(panel->GetScrollRange(wxVERTICAL), 300);
}

TEST_F(ScrollPanelTest, TheBarDrawsItsThumbWhereTheModelPutsIt)
{
    auto* panel = new TestScrollPanel(host);
    Content content(panel, 1000);
    ScrollBar* bar = panel->GetScrollBar();
    const int thumbTop = bar->GetThumb().thumbPos;
    const wxImage image = PaintControl(*bar);
    // The track's middle column and the thumb's grey, below the thumb's top cap.
    EXPECT_EQ(PixelAt(image, 9, 50), wxColour(0x29, 0x29, 0x29));
    // 8 pixels below the thumb's top clears its 6-pixel top cap.
    EXPECT_EQ(PixelAt(image, 3, thumbTop + 8), wxColour(0x94, 0x94, 0x94));
}
