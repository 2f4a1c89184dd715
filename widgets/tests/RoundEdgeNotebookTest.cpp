/*
 * Tests the round-edged notebook panel: tab strip clicks drive the selection of both the strip and
 * its notebook, only some of those changes send events, and each page sits inside a framing
 * NotebookArea. The fixture adds three pages with none selected and records the ints of the
 * strip's wxEVT_CHOICE events and the number of the notebook's page changes. A pick counts only
 * when the button is pressed and released over the same tab.
 */
#include "widgets/tests/HostedGuiTest.h"

#include <vector>

#include <wx/bookctrl.h>

#include "widgets/containers/HorizontalRoundEdgeControl.h"
#include "widgets/containers/NotebookArea.h"
#include "widgets/containers/RoundEdgeNotebook.h"
#include "widgets/containers/RoundEdgeNotebookPanel.h"

namespace
{
class RoundEdgeNotebookTest : public HostedGuiTest
{
protected:
    void SetUp() override
    {
        HostedGuiTest::SetUp();
        panel = new RoundEdgeNotebookPanel(host, 42, 0);
        panel->SetSize(400, 300);
        for (const char* label : {"General", "Updates", "More"})
        {
            pages.push_back(new wxPanel(panel, wxID_ANY));
            // The false leaves the page unselected, so the strip and the notebook both start at
            // -1.
            panel->AddPage(pages.back(), label, false);
        }
        panel->Layout();
        strip = panel->GetTabStrip();
        strip->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { choices.push_back(e.GetInt()); });
        panel->GetNotebook()->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) { ++pageChanges; });
    }

    // The centre of tab `index`'s current rectangle, using integer halves; a selected tab is
    // raised, so the value is read at each click.
    wxPoint TabCentre(int index) const
    {
        const wxRect& r = strip->GetTab(index).GetRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }

    // Presses at `down`, moves to `up` and releases there, so passing two different tabs tests a
    // release over the wrong tab.
    void Click(const wxPoint& down, const wxPoint& up)
    {
        SendMouse(strip, wxEVT_LEFT_DOWN, down);
        SendMouse(strip, wxEVT_MOTION, up, true);
        SendMouse(strip, wxEVT_LEFT_UP, up);
    }

    RoundEdgeNotebookPanel* panel = nullptr;
    HorizontalRoundEdgeControl* strip = nullptr;
    std::vector<wxWindow*> pages;
    std::vector<int> choices;
    int pageChanges = 0;
};
} // namespace

TEST_F(RoundEdgeNotebookTest, TabsArePickedByAClickOnOneTab)
{
    // The first tab starts at x 10, and each later one 5 pixels past the column after its
    // neighbour's inclusive right edge.
    EXPECT_EQ(strip->GetTab(0).GetRect().x, 10);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(strip->GetTab(i).GetRect().x, strip->GetTab(i - 1).GetRect().GetRight() + 1 + 5) << i;

    Click(TabCentre(0), TabCentre(1));
    EXPECT_EQ(strip->GetSelection(), -1) << "pressed on one tab, released on another";
    EXPECT_EQ(panel->GetNotebook()->GetSelection(), -1);

    Click(TabCentre(1), TabCentre(1));
    EXPECT_EQ(strip->GetSelection(), 1);
    EXPECT_EQ(strip->GetTab(1).GetRect().y, 0) << "the selected tab is raised";
    EXPECT_EQ(strip->GetTab(0).GetRect().y, 2);
    EXPECT_EQ(panel->GetNotebook()->GetSelection(), 1);
    // Going from no selection to tab 1 sends neither a choice nor a page change; going from 1 to 2
    // sends one of each.
    EXPECT_TRUE(choices.empty()) << "the very first selection sends nothing";
    EXPECT_EQ(pageChanges, 0);

    Click(TabCentre(2), TabCentre(2));
    EXPECT_EQ(choices, std::vector<int>{2});
    EXPECT_EQ(panel->GetNotebook()->GetSelection(), 2);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_TRUE(pages[2]->GetParent()->IsShown()) << "the page's frame is the notebook's page";
    EXPECT_FALSE(pages[1]->GetParent()->IsShown());

    // Selecting the tab already selected, or an index past the three tabs, sends no choice event.
    strip->SelectTab(2);
    strip->SelectTab(7);
    EXPECT_EQ(choices.size(), 1u);
}

TEST_F(RoundEdgeNotebookTest, FramesEveryPageEightPixelsIn)
{
    panel->SetSelection(0);
    panel->Layout();
    panel->GetNotebook()->Layout();
    wxWindow* frameWindow = pages[0]->GetParent();
    ASSERT_TRUE(dynamic_cast<NotebookArea*>(frameWindow));
    frameWindow->Layout();
    const wxSize outer = frameWindow->GetClientSize();
    // An 8-pixel inset on every side: a client area 300 wide leaves the page 284 wide.
    EXPECT_EQ(pages[0]->GetRect(), wxRect(8, 8, outer.x - 16, outer.y - 16));

    // Shaded along the top, the left and the bottom; the body runs to the right border.
    const wxImage image = PaintControl(*static_cast<NotebookArea*>(frameWindow));
    EXPECT_EQ(PixelAt(image, outer.x / 2, 0), wxColour(0xA4, 0xA4, 0xA4));
    EXPECT_EQ(PixelAt(image, 0, outer.y / 2), wxColour(0xA3, 0xA8, 0xA9));
    EXPECT_EQ(PixelAt(image, outer.x / 2, outer.y - 1), wxColour(0xB1, 0xB1, 0xB1));
    // The right edge shows the body colour rather than a shade.
    EXPECT_EQ(PixelAt(image, outer.x - 1, outer.y / 2), wxColour(219, 219, 219));
}
