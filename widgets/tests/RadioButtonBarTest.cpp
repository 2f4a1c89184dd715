// The segmented radio bar: selections and events from pointer sequences, values and its look.

#include "widgets/controls/RadioButtonBar.h"

#include "widgets/tests/MouseScript.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

using P = Pointer;

// Returns a point 13 right of and 9 below the top-left corner of segment `index` in a
// three-segment bar; in the 27 by 18 segments that SizeAndLook expects, that is the middle pixel,
// where the icon is drawn.
wxPoint InSegment(int index)
{
    return RadioBarGeometry::SegmentRect(index, 3).GetPosition() + wxPoint(13, 9);
}

// An 8 by 8 solid square: black serves as each normal picture and white as each selected one, so
// one painted pixel tells which picture a segment shows.
wxBitmap Icon(const wxColour& colour)
{
    return SolidBitmap(wxSize(8, 8), colour);
}

class RadioButtonBarTest : public GuiTest
{
protected:
    // Builds a three-segment bar with id 9 and no labels, then records the int of every
    // wxEVT_RADIOBOX that reaches the frame and checks that its id is 9.
    void SetUp() override
    {
        GuiTest::SetUp();
        wxBitmap normal[3], selected[3];
        for (int i = 0; i < 3; ++i)
        {
            normal[i] = Icon(*wxBLACK);
            selected[i] = Icon(*wxWHITE);
        }
        bar = new RadioButtonBar(frame, 9, 3, normal, selected, wxArrayString{});
        // Bound on the frame rather than on the bar, so an event is only recorded if it travels up
        // from the bar to its parent.
        frame->Bind(wxEVT_RADIOBOX,
                    [this](wxCommandEvent& event)
                    {
                        EXPECT_EQ(event.GetId(), 9);
                        reported.push_back(event.GetInt());
                    });
    }

    RadioButtonBar* bar = nullptr;
    std::vector<int> reported;
};

TEST_F(RadioButtonBarTest, PointerSequencesSelectOnAReleaseOverThePressedSegment)
{
    struct Sequence
    {
        const char* name;
        std::vector<PointerStep> steps;
        std::vector<int> events;
        int selection;
    };
    // Each entry lists the pointer steps, the ints the events should carry and the selection left
    // afterwards; -1 marks an event sent when no segment was released over.
    const Sequence sequences[] = {
        {"click", {{P::Down, InSegment(2)}, {P::Up, InSegment(2)}}, {2}, 2},
        {"click the selected one", {{P::Down, InSegment(0)}, {P::Up, InSegment(0)}}, {0}, 0},
        {"released over another",
         {{P::Down, InSegment(1)}, {P::Move, InSegment(2)}, {P::Up, InSegment(2)}},
         {},
         0},
        {"released outside", {{P::Down, InSegment(1)}, {P::Up, wxPoint(200, 5)}}, {}, 0},
        {"pressed outside, released outside",
         {{P::Down, wxPoint(200, 5)}, {P::Up, wxPoint(210, 5)}},
         {-1},
         0},
        {"right button", {{P::RightDown, InSegment(1)}, {P::RightUp, InSegment(1)}}, {}, 0},
        {"capture lost", {{P::Down, InSegment(1)}, {P::LoseCapture}, {P::Up, InSegment(1)}}, {}, 0},
        {"disabled while pressed",
         {{P::Down, InSegment(1)}, {P::Disable}, {P::Enable}, {P::Up, InSegment(1)}},
         {},
         0},
    };
    for (const Sequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        // Every sequence starts from segment 0 with nothing recorded, so the entries do not depend
        // on each other.
        bar->SetSelection(0);
        reported.clear();
        Play(bar, sequence.steps);
        // The event carries the selection, which stays when the released segment is none.
        std::vector<int> expected = sequence.events;
        // -1 becomes the starting selection 0, so "pressed outside, released outside" expects one
        // event carrying 0.
        for (int& e : expected)
            e = e < 0 ? 0 : e;
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(bar->GetSelection(), sequence.selection);
        // Every path must end with the mouse released, including a lost capture and a disable
        // while pressed.
        EXPECT_FALSE(bar->HasCapture());
    }
}

TEST_F(RadioButtonBarTest, ValueInterfaceSelectsAndAlwaysNotifies)
{
    DynamicControlInterface& values = *bar;
    const std::int32_t two = 2, outside = 7;
    // The name passed is not checked here; 7 lies past the three segments, yet an event carrying
    // the kept selection 2 is still sent.
    values.SetValue("any", ControlValueType::Int, &two);
    values.SetValue("any", ControlValueType::Int, &outside);
    EXPECT_EQ(reported, (std::vector<int>{2, 2}));
    std::int32_t read = -1;
    EXPECT_TRUE(values.GetValue("", ControlValueType::Int, &read));
    EXPECT_EQ(read, 2);
    bool untouched = false;
    // Only Int is answered; asking for a Bool fails.
    EXPECT_FALSE(values.GetValue("", ControlValueType::Bool, &untouched));
    bar->SetSelection(1);
    EXPECT_EQ(reported.size(), 2u) << "SetSelection sends nothing";
}

TEST_F(RadioButtonBarTest, SizeAndLook)
{
    // 81 = 3 × 27; the maximum equals the size, so a sizer cannot stretch the bar.
    EXPECT_EQ(bar->GetSize(), wxSize(81, 18));
    EXPECT_EQ(bar->GetMaxSize(), wxSize(81, 18));
    frame->SetBackgroundColour(wxColour(200, 0, 0));
    const wxImage normal = PaintControl(*bar);
    EXPECT_EQ(PixelAt(normal, 0, 0), wxColour(200, 0, 0)) << "rounded corners show the panel";
    EXPECT_EQ(PixelAt(normal, 80, 17), wxColour(200, 0, 0));
    // The selected segment's skin differs from the others'.
    EXPECT_NE(PixelAt(normal, 27 + 2, 3), PixelAt(normal, 2 + 2, 3));
    // Hovering segment 2 changes its skin; x 54 = 2 × 27 is that segment's left edge.
    SendMouse(bar, wxEVT_MOTION, InSegment(2));
    const wxImage hovered = PaintControl(*bar);
    EXPECT_NE(PixelAt(hovered, 54 + 2, 3), PixelAt(normal, 54 + 2, 3));

    // Icons are centred in their segments, the selected one's picture on the selected segment.
    EXPECT_EQ(PixelAt(normal, 13, 9), *wxWHITE);
    // Segment 1 spans x 27 to 53 and is not selected, so its centre shows the black normal icon.
    EXPECT_EQ(PixelAt(normal, 27 + 13, 9), *wxBLACK);

    wxBitmap one[1] = {Icon(*wxBLACK)};
    // One segment takes one bitmap for each state and is 27 pixels wide.
    auto* single = new RadioButtonBar(frame, wxID_ANY, 1, one, one, wxArrayString{});
    EXPECT_EQ(single->GetSize(), wxSize(27, 18));
}

} // namespace
