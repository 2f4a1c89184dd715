/*
 * Exercises FoldPanel and the Twirler inside it: captions fold their areas, the vertical scroll
 * range follows the stack of areas, areas are found by their content window, a keyed value
 * triggers a refit, and twirler clicks swap content. The fixture's panel holds two blocks with
 * minimum heights of 150 and 120, and it counts button events sent at the frame under the panel's
 * own id. CaptionOf finds a caption by going from the content up to its area, then looking among
 * the area's siblings for the FoldPanelButton bound to that area.
 */
#include "widgets/tests/HostedGuiTest.h"

#include <wx/bookctrl.h>
#include <wx/sizer.h>

#include "widgets/containers/FoldPanel.h"
#include "widgets/containers/FoldPanelArea.h"
#include "widgets/containers/FoldPanelButton.h"
#include "widgets/containers/Twirler.h"
#include "widgets/containers/TwirlerButton.h"

namespace
{
// An empty panel sized only by its minimum height, so that each area's height and the scroll range
// are known.
wxPanel* Block(wxWindow* parent, int height)
{
    auto* block = new wxPanel(parent, wxID_ANY);
    block->SetMinSize(wxSize(100, height));
    return block;
}

// Returns null when no sibling caption refers to the content's area.
FoldPanelButton* CaptionOf(wxWindow* content)
{
    wxWindow* area = content->GetParent();
    for (wxWindow* child : area->GetParent()->GetChildren())
    {
        auto* button = dynamic_cast<FoldPanelButton*>(child);
        if (button && button->GetArea() == area)
            return button;
    }
    return nullptr;
}

// Press and release may fall at different points, to test a release outside the caption.
void Click(wxWindow* window, const wxPoint& down, const wxPoint& up)
{
    SendMouse(window, wxEVT_LEFT_DOWN, down);
    SendMouse(window, wxEVT_LEFT_UP, up);
}

class FoldPanelTest : public HostedGuiTest
{
protected:
    FoldPanel* MakePanel(bool grow)
    {
        auto* panel = new FoldPanel(host, 0, grow);
        panel->SetSize(260, 200);
        first = Block(panel, 150);
        second = Block(panel, 120);
        panel->AddArea("First", first, true, 7, nullptr, nullptr, false);
        panel->AddArea("Second", second, true, nullptr, nullptr, false);
        panel->Refit();
        // The panel's events rise to the frame; only those carrying the panel's id are counted.
        frame->Bind(wxEVT_BUTTON,
                    [this, panel](wxCommandEvent& e)
                    {
                        if (e.GetId() == panel->GetId())
                            ++panelEvents;
                    });
        return panel;
    }

    wxPanel* first = nullptr;
    wxPanel* second = nullptr;
    int panelEvents = 0;
};
} // namespace

TEST_F(FoldPanelTest, CaptionClicksFoldAreasAndShortenTheScrollRange)
{
    FoldPanel* panel = MakePanel(false);
    // The scroll range equals the stack's minimum height while both areas are open.
    const int range = panel->GetScrollRange(wxVERTICAL);
    EXPECT_EQ(range, panel->GetStack()->GetMinSize().y);
    FoldPanelButton* caption = CaptionOf(second);
    ASSERT_TRUE(caption);
    const wxSize size = caption->GetSize();

    // Released 20 pixels below the caption, so nothing folds and no event is sent.
    Click(caption, wxPoint(10, 5), wxPoint(10, size.y + 20));
    EXPECT_TRUE(panel->IsExpanded(second)) << "released outside the caption";
    EXPECT_EQ(panelEvents, 0);

    Click(caption, wxPoint(10, 5), wxPoint(12, 6));
    EXPECT_FALSE(panel->IsExpanded(second));
    EXPECT_FALSE(second->GetParent()->IsShown());
    EXPECT_EQ(panelEvents, 1);
    // Folding removes the hidden area's whole height from the range.
    EXPECT_EQ(panel->GetScrollRange(wxVERTICAL), range - second->GetParent()->GetSize().y);
    EXPECT_EQ(panel->GetMinSize().y, 30) << "without grow the panel keeps the bar's minimum length";
}

TEST_F(FoldPanelTest, LooksUpAreasByContentWithNullForTheFirst)
{
    FoldPanel* panel = MakePanel(false);
    wxPanel stranger(host, wxID_ANY);
    // Null stands for the first area. An unknown content reads as folded, and Expand on it changes
    // nothing and sends nothing.
    EXPECT_TRUE(panel->IsExpanded(nullptr));
    EXPECT_FALSE(panel->IsExpanded(&stranger));
    panel->Expand(&stranger, false);
    EXPECT_EQ(panelEvents, 0);
    panel->Expand(nullptr, false);
    EXPECT_FALSE(panel->IsExpanded(first));
    EXPECT_TRUE(panel->IsExpanded(second));
    EXPECT_EQ(panelEvents, 1);

    panel->SetCaption(second, "Renamed");
    // Renaming an unknown content is ignored, while the real caption is redrawn into a valid
    // bitmap.
    panel->SetCaption(&stranger, "Nobody");
    EXPECT_TRUE(CaptionOf(second)->GetCaptionBitmap().IsOk());
}

TEST_F(FoldPanelTest, GrowingPanelsFollowTheirStack)
{
    FoldPanel* panel = MakePanel(true);
    EXPECT_EQ(panel->GetMinSize().y, panel->GetStack()->GetMinSize().y);
    panel->Expand(second, false);
    EXPECT_EQ(panel->GetMinSize().y, panel->GetStack()->GetMinSize().y);
    EXPECT_EQ(panel->GetMinSize().x, -1);
}

TEST_F(FoldPanelTest, RefitsOnlyOnTheExactKey)
{
    FoldPanel* panel = MakePanel(false);
    const int range = panel->GetScrollRange(wxVERTICAL);
    // Raising the second block from 120 to 320 should widen the range by 200, but only once a
    // refit is requested.
    second->SetMinSize(wxSize(100, 320));
    const std::int32_t any = 0;
    // Keys differing in case or with a prefix, and the exact key with a text value, leave the
    // range unchanged.
    for (const char* key : {"updatevirtualsize", "UPDATEVIRTUALSIZE", "Panel.UpdateVirtualSize"})
        panel->SetValue(key, ControlValueType::Int, &any);
    panel->SetValue("UpdateVirtualSize", ControlValueType::Utf8Text, "");
    EXPECT_EQ(panel->GetScrollRange(wxVERTICAL), range);
    panel->SetValue("UpdateVirtualSize", ControlValueType::Int, &any);
    EXPECT_EQ(panel->GetScrollRange(wxVERTICAL), range + 200);
    std::int32_t out = 5;
    // The key can only be written: reading it fails and leaves out at 5.
    EXPECT_FALSE(panel->GetValue("UpdateVirtualSize", ControlValueType::Int, &out));
    EXPECT_EQ(out, 5);
}

TEST_F(FoldPanelTest, ShortStacksSitAtTheTopWhateverTheScrollPosition)
{
    FoldPanel* panel = MakePanel(false);
    // Even with the scroll moved to 40, folding both areas leaves a stack shorter than the panel,
    // so its first caption is laid out at y 0.
    panel->SetScrollPos(wxVERTICAL, 40);
    panel->Expand(first, false);
    panel->Expand(second, false);
    panel->GetContentWindow()->Layout();
    EXPECT_EQ(CaptionOf(first)->GetPosition().y, 0);
}

TEST_F(FoldPanelTest, TwirlerClicksSwapContentAndRefitTheEnclosingPanel)
{
    auto* panel = new FoldPanel(host, 0, false);
    panel->SetSize(260, 50);
    // Folding swaps the 200-pixel content for the 20-pixel alternative, so the enclosing range
    // drops by 200 - 20 = 180.
    auto* twirler = new Twirler(panel, wxID_ANY, 15);
    wxPanel* content = Block(twirler, 200);
    wxPanel* alternative = Block(twirler, 20);
    twirler->Setup("Curves", content, alternative, false, true, true);
    panel->AddArea("Area", twirler, false, nullptr, nullptr, false);
    panel->Refit();
    RunPendingEvents();
    int pageEvents = 0;
    frame->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent&) { ++pageEvents; });
    const int range = panel->GetScrollRange(wxVERTICAL);

    // Setting the state from code sends no page event, unlike the clicks below.
    twirler->SetExpanded(true);
    EXPECT_EQ(pageEvents, 0);

    TwirlerButton* button = twirler->GetButton();
    const wxPoint centre(button->GetSize().x / 2, button->GetSize().y / 2);
    Click(button, centre, centre);
    EXPECT_FALSE(twirler->IsExpanded());
    EXPECT_FALSE(content->IsShown());
    EXPECT_TRUE(alternative->IsShown());
    EXPECT_FALSE(button->GetValue());
    EXPECT_EQ(pageEvents, 1);
    EXPECT_EQ(panel->GetScrollRange(wxVERTICAL), range - 180) << "the enclosing panel refitted";

    Click(button, centre, centre);
    EXPECT_TRUE(twirler->IsExpanded());
    EXPECT_FALSE(alternative->IsShown());
    EXPECT_EQ(pageEvents, 2);

    // The box's triangle points down while expanded: its widest row reaches the box's column 7.
    SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    const wxRect box = button->GetBoxRect();
    // While expanded, the triangle's grey reaches column 7 of the box at row 4; once folded, that
    // pixel has another colour.
    EXPECT_EQ(PixelAt(PaintControl(*button), box.x + 7, box.y + 4), wxColour(0x84, 0x84, 0x84));

    twirler->SetExpanded(false);
    EXPECT_NE(PixelAt(PaintControl(*button), box.x + 7, box.y + 4), wxColour(0x84, 0x84, 0x84));
    EXPECT_FALSE(content->IsShown());
    EXPECT_TRUE(alternative->IsShown());
    EXPECT_EQ(pageEvents, 2) << "setting the state sends nothing";
}

TEST_F(FoldPanelTest, OnlyFoldableCaptionsDrawTheirArrow)
{
    auto* panel = new FoldPanel(host, 0, false);
    panel->SetSize(260, 200);
    wxPanel* foldable = Block(panel, 40);
    wxPanel* fixed = Block(panel, 40);
    panel->AddArea("Open", foldable, true, nullptr, nullptr, false);
    panel->AddArea("Fixed", fixed, false, nullptr, nullptr, false);
    panel->Refit();
    for (wxPanel* content : {foldable, fixed})
    {
        FoldPanelButton* caption = CaptionOf(content);
        // Captions are 21 pixels tall, and the arrow's widest row sits at y 10 of them.
        ASSERT_EQ(caption->GetSize().y, 21);
        // The open arrow points down from its widest row at y 10; the caption text starts right of it.
        const wxImage image = PaintControl(*caption);
        // A foldable caption paints its arrow's grey at (7, 11), while a fixed caption shows a
        // different colour there.
        const wxColour expected = content == foldable ? wxColour(108, 108, 108) : wxColour(53, 53, 53);
        EXPECT_EQ(PixelAt(image, 7, 11), expected) << (content == foldable ? "foldable" : "fixed");
    }
}
