// The check box: toggles and events from pointer sequences, the value interface and its look.

#include "widgets/controls/CheckBox.h"

#include "widgets/tests/MouseScript.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

using P = Pointer;
// A point near the top-left corner, inside the check box once it is sized to its best size; `out`
// lies well beyond that size.
const wxPoint in(3, 3);
const wxPoint out(300, 300);

// Puts one check box with id 7 in the test frame and records the int of every wxEVT_CHECKBOX that
// reaches the frame, in the order received.
class CheckBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The look test expects this colour in the control's top-right pixel, which the label does
        // not cover.
        frame->SetBackgroundColour(wxColour(50, 50, 50));
        // With the last argument false the box is drawn at x 0 and the label sits to its right, as
        // BoxSideFollowsTheLabelFlag checks.
        box = new CheckBox(frame, 7, "Do not show again", false);
        box->SetSize(box->GetBestSize());
        // The handler is bound on the frame, not the box, so an event is seen only if it travels
        // up from the box to its parent.
        frame->Bind(wxEVT_CHECKBOX,
                    [this](wxCommandEvent& event)
                    {
                        EXPECT_EQ(event.GetId(), 7);
                        // Holds the new state, 1 for ticked and 0 for unticked, or the raw int
                        // given through the value interface, such as 5.
                        reported.push_back(event.GetInt());
                    });
    }

    CheckBox* box = nullptr;
    std::vector<int> reported;
};

TEST_F(CheckBoxTest, PointerSequencesToggleOnlyOnAReleaseInside)
{
    struct Sequence
    {
        const char* name;
        std::vector<PointerStep> steps;
        std::vector<int> events;
    };
    // Each script plays from an unticked box. "two clicks" reports {1, 0} because each release
    // inside toggles the box. In "disabled while pressed", neither the release while disabled nor
    // the stray release after enabling toggles it.
    const Sequence sequences[] = {
        {"click", {{P::Down, in}, {P::Up, in}}, {1}},
        {"two clicks", {{P::Down, in}, {P::Up, in}, {P::Down, in}, {P::Up, in}}, {1, 0}},
        {"release outside", {{P::Down, in}, {P::Move, out}, {P::Up, out}}, {}},
        {"right button", {{P::RightDown, in}, {P::RightUp, in}}, {}},
        {"capture lost", {{P::Down, in}, {P::LoseCapture}, {P::Up, in}}, {}},
        {"disabled while pressed", {{P::Down, in}, {P::Disable}, {P::Up, in}, {P::Enable}, {P::Up, in}}, {}},
    };
    for (const Sequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        // The plain setter sends no event (checked below), so resetting here does not add to
        // `reported`.
        box->SetValue(false);
        reported.clear();
        Play(box, sequence.steps);
        EXPECT_EQ(reported, sequence.events);
        // The final value follows the last reported state. For example, {1, 0} ends unticked, and
        // no events at all leaves the box unticked.
        EXPECT_EQ(box->GetValue(), !sequence.events.empty() && sequence.events.back() == 1);
        // Every script, including a lost capture or disabling mid-press, must leave the box with
        // no mouse capture and not pressed.
        EXPECT_FALSE(box->HasCapture());
        EXPECT_FALSE(box->IsPressed());
    }
}

TEST_F(CheckBoxTest, ValuesSetThroughTheInterfaceAreReportedToTheParent)
{
    DynamicControlInterface& values = *box;
    const bool ticked = false;
    // Setting false on a box that is already unticked still reports 0.
    values.SetValue("", ControlValueType::Bool, &ticked);
    EXPECT_EQ(reported, std::vector<int>{0}) << "reported even when unchanged";
    const std::int32_t five = 5;
    // Any nonzero int ticks the box, and the event carries the 5 as given, while reading it back
    // as an int gives 1.
    values.SetValue("", ControlValueType::Int, &five);
    EXPECT_EQ(reported, (std::vector<int>{0, 5}));
    EXPECT_TRUE(box->GetValue());
    std::int32_t asInt = 0;
    EXPECT_TRUE(values.GetValue("", ControlValueType::Int, &asInt));
    EXPECT_EQ(asInt, 1);
    double untouched = 3;
    // Double is not a supported type: GetValue returns false, and the SetValue below reports
    // nothing.
    EXPECT_FALSE(values.GetValue("", ControlValueType::Double, &untouched));
    values.SetValue("", ControlValueType::Double, &untouched);
    EXPECT_EQ(reported.size(), 2u);
    box->SetValue(false);
    EXPECT_EQ(reported.size(), 2u) << "the plain setter sends nothing";
}

TEST_F(CheckBoxTest, LookFollowsValueAndEnabledState)
{
    const wxRect boxRect = box->GetBoxRect();
    // A fixed point inside the box rectangle, used to compare the red channel of the unticked,
    // ticked and disabled paints.
    const wxPoint markCentre(boxRect.x + 5, boxRect.y + 6);
    const wxImage unticked = PaintControl(*box);
    EXPECT_EQ(PixelAt(unticked, box->GetSize().x - 1, 0), wxColour(50, 50, 50))
        << "the panel's colour behind";
    box->SetValue(true);
    const wxImage ticked = PaintControl(*box);
    // Ticking must darken the red channel at that point by more than 60.
    EXPECT_LT(ticked.GetRed(markCentre.x, markCentre.y), unticked.GetRed(markCentre.x, markCentre.y) - 60);
    // Counts the pixels of exactly `colour` in the label rectangle. The loops stop short of
    // GetBottom and GetRight.
    const auto labelInk = [&](const wxImage& image, const wxColour& colour)
    {
        int count = 0;
        const wxRect text = box->GetTextRect();
        for (int y = text.y; y < text.GetBottom(); ++y)
            for (int x = text.x; x < text.GetRight(); ++x)
                count += PixelAt(image, x, y) == colour;
        return count;
    };
    // An enabled label is drawn with grey 154. After Disable it is drawn only with grey 93, and
    // the value stays ticked.
    EXPECT_GT(labelInk(ticked, wxColour(154, 154, 154)), 0);
    box->Disable();
    const wxImage disabled = PaintControl(*box);
    EXPECT_TRUE(box->GetValue());
    EXPECT_GT(labelInk(disabled, wxColour(93, 93, 93)), 0);
    EXPECT_EQ(labelInk(disabled, wxColour(154, 154, 154)), 0);
    // A disabled tick is drawn lighter (more red) than the enabled one.
    EXPECT_GT(disabled.GetRed(markCentre.x, markCentre.y), ticked.GetRed(markCentre.x, markCentre.y))
        << "a faint mark";
}

TEST_F(CheckBoxTest, BoxSideFollowsTheLabelFlag)
{
    // With the flag true the label starts at x 0 and the box follows after the label width plus a
    // 7-pixel gap.
    auto* left = new CheckBox(frame, wxID_ANY, "Label", true);
    left->SetSize(left->GetBestSize());
    EXPECT_EQ(left->GetTextRect().x, 0);
    EXPECT_EQ(left->GetBoxRect().x, left->GetTextRect().width + 7);
    EXPECT_EQ(box->GetBoxRect().x, 0);
    EXPECT_EQ(box->GetTextRect().x, box->GetBoxRect().width + 7);
    const wxRect text = box->GetTextRect();
    box->SetLabel("Another label");
    EXPECT_EQ(box->GetLabel(), "Another label");
    // SetLabel changes the text but does not lay the control out again.
    EXPECT_EQ(box->GetTextRect(), text) << "the layout stays";
    auto* bare = new CheckBox(frame, wxID_ANY, "", false);
    // With an empty label there is no gap and no text, which gives the same 11 × 12 that
    // CheckBoxBestSize returns for a zero text size.
    EXPECT_EQ(bare->GetBestSize(), wxSize(11, 12));
}

} // namespace
