// The button base: looks and clicks from pointer sequences, values, best size and paint.

#include "widgets/controls/BaseButton.h"

#include <wx/anybutton.h>
#include <wx/dcclient.h>

#include "widgets/tests/MouseScript.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

using S = ButtonVisualState;
using P = Pointer;

// The expected looks show that in counts as over the button and out as away from it.
const wxPoint in(5, 5);
const wxPoint out(300, 300);

// The fixture's button has id 42 and event string "pressed". Each wxEVT_BUTTON that reaches the
// frame adds a click and checks both values.
class BaseButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        button = new BaseButton(frame, 42, "", wxPoint(10, 10), wxSize(40, 20));
        button->SetEventString("pressed");
        frame->Bind(wxEVT_BUTTON,
                    [this](wxCommandEvent& event)
                    {
                        ++clicks;
                        EXPECT_EQ(event.GetId(), 42);
                        EXPECT_EQ(event.GetString(), "pressed");
                    });
    }

    BaseButton* button = nullptr;
    int clicks = 0;
};

// One row of the table: the starting toggled value, the clickable-when-toggled flag and the
// highlight flag. Then come the pointer steps to play, and the click count and final look expected
// afterwards.
struct Sequence
{
    const char* name;
    bool toggled, clickableWhenToggled, highlighted;
    std::vector<PointerStep> steps;
    int clicks;
    S look;
};

TEST_F(BaseButtonTest, PointerSequencesGiveClicksAndLooks)
{
    // Some rows need reading together. A double click adds no second click, so that row counts
    // one. Disabling during a press forgets the press, so a later release clicks nothing, even
    // after re-enabling. A toggled button clicks only when clickable-when-toggled is set.
    const Sequence sequences[] = {
        {"click", false, false, false, {{P::Down, in}, {P::Up, in}}, 1, S::Hover},
        {"pressed under the pointer", false, false, false, {{P::Move, in}, {P::Down, in}}, 0, S::OnHover},
        {"release outside", false, false, false, {{P::Down, in}, {P::Move, out}, {P::Up, out}}, 0, S::Normal},
        {"out and back in",
         false,
         false,
         false,
         {{P::Down, in}, {P::Move, out}, {P::Move, in}, {P::Up, in}},
         1,
         S::Hover},
        {"toggled, not clickable",
         true,
         false,
         false,
         {{P::Move, in}, {P::Down, in}, {P::Up, in}},
         0,
         S::OnHover},
        {"toggled, clickable", true, true, false, {{P::Down, in}, {P::Up, in}}, 1, S::OnHover},
        {"toggled, released outside",
         true,
         true,
         false,
         {{P::Down, in}, {P::Move, out}, {P::Up, out}},
         0,
         S::On},
        {"double click",
         false,
         false,
         false,
         {{P::Down, in}, {P::Up, in}, {P::DoubleClick, in}, {P::Up, in}},
         1,
         S::Hover},
        {"right and middle buttons",
         false,
         false,
         false,
         {{P::RightDown, in}, {P::RightUp, in}, {P::MiddleDown, in}, {P::MiddleUp, in}},
         0,
         S::Hover},
        {"leaving", false, false, false, {{P::Move, in}, {P::Leave, in}}, 0, S::Normal},
        {"capture lost", false, false, false, {{P::Down, in}, {P::LoseCapture}, {P::Up, in}}, 0, S::Hover},
        {"highlighted click", false, false, true, {{P::Down, in}, {P::Up, in}}, 1, S::HighlightedHover},
        {"highlighted toggled", true, false, true, {{P::Leave, in}}, 0, S::HighlightedOn},
        {"disabled", false, false, false, {{P::Disable}, {P::Down, in}, {P::Up, in}}, 0, S::Disabled},
        {"disabled while pressed",
         false,
         false,
         false,
         {{P::Down, in}, {P::Disable}, {P::Up, in}, {P::Enable}},
         0,
         S::Normal},
        {"released after disable and enable",
         false,
         false,
         false,
         {{P::Down, in}, {P::Disable}, {P::Enable}, {P::Up, in}},
         0,
         S::Hover},
    };
    for (const Sequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        // Each row gets a fresh button, so no press, hover or toggle state from the previous row
        // carries over.
        button->Destroy();
        button = new BaseButton(frame, 42, "", wxPoint(10, 10), wxSize(40, 20));
        button->SetEventString("pressed");
        button->SetValue(sequence.toggled);
        button->SetClickableWhenToggled(sequence.clickableWhenToggled);
        button->SetHighlighted(sequence.highlighted);
        // The count is reset after the setters, so only the played steps count.
        clicks = 0;
        Play(button, sequence.steps);
        EXPECT_EQ(clicks, sequence.clicks);
        EXPECT_EQ(button->GetVisualState(), sequence.look);
        EXPECT_EQ(button->IsPressed(), button->HasCapture()) << "pressed exactly while captured";
    }
}

TEST_F(BaseButtonTest, DisablingWhilePressedLetsTheMouseGo)
{
    // The press captures the mouse. Disabling must release the capture and drop the press, so the
    // release after Enable gives no click.
    Play(button, {{P::Down, in}});
    ASSERT_TRUE(button->HasCapture());
    button->Disable();
    EXPECT_FALSE(button->HasCapture());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetVisualState(), S::Disabled);
    button->Enable();
    Play(button, {{P::Up, in}});
    EXPECT_EQ(clicks, 0);
}

TEST_F(BaseButtonTest, ToggledValueThroughTheValueInterface)
{
    // The key is ignored: "any.key" and "" reach the same toggled value. Bool sets and reads the
    // value. An Int set changes nothing, and an Int get fails and leaves its output untouched.
    DynamicControlInterface& values = *button;
    const bool on = true;
    values.SetValue("any.key", ControlValueType::Bool, &on);
    EXPECT_TRUE(button->GetValue());
    EXPECT_EQ(button->GetVisualState(), S::On);
    bool read = false;
    EXPECT_TRUE(values.GetValue("", ControlValueType::Bool, &read));
    EXPECT_TRUE(read);
    int untouched = 7;
    const int number = 0;
    values.SetValue("", ControlValueType::Int, &number);
    EXPECT_TRUE(button->GetValue());
    EXPECT_FALSE(values.GetValue("", ControlValueType::Int, &untouched));
    EXPECT_EQ(untouched, 7);
    values.Enable(false);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(clicks, 0) << "values never click";
}

TEST_F(BaseButtonTest, BestSizeAndLabel)
{
    // A button without a label has a 10×10 best size. SetLabel does not give it one.
    auto* bare = new BaseButton(frame, wxID_ANY, "");
    EXPECT_EQ(bare->GetBestSize(), wxSize(10, 10));
    bare->SetLabel("new");
    EXPECT_EQ(bare->GetLabel(), "") << "an icon button keeps its empty label";

    auto* labelled = new BaseButton(frame, wxID_ANY, "Go");
    auto* exact = new BaseButton(frame, wxID_ANY, "Go", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    wxClientDC dc(labelled);
    dc.SetFont(labelled->GetFont());
    // The labelled button's best width is the width of "_CANCEL_" in its font, even for a label as
    // short as "Go". With wxBU_EXACTFIT the width follows the label itself.
    EXPECT_EQ(labelled->GetBestSize().x, dc.GetTextExtent("_CANCEL_").x);
    EXPECT_EQ(exact->GetBestSize().x, dc.GetTextExtent("Go").x);
}

TEST_F(BaseButtonTest, PaintsNothingWithoutContentOrColour)
{
    // The magenta read back marks pixels the button left unpainted.
    const wxImage untouched = PaintControl(*button);
    for (int x = 0; x < 40; x += 7)
        EXPECT_EQ(PixelAt(untouched, x, 10), wxColour(255, 0, 255));
    button->SetBackgroundColour(wxColour(0, 0, 200));
    const wxImage filled = PaintControl(*button);
    // With a background colour, the whole 40×20 area is filled, corners (0,0) and (39,19)
    // included.
    EXPECT_EQ(PixelAt(filled, 0, 0), wxColour(0, 0, 200));
    EXPECT_EQ(PixelAt(filled, 39, 19), wxColour(0, 0, 200));
}

} // namespace
