// The details display on a real window: its slider set from the configuration, focus movement,
// values, enabling and what it reports.

#include "cppanels/CPDetailsdisplay.h"

#include "cppanels/SliderFocusOrder.h"
#include "cppanels/tests/PanelTest.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/controls/IconicColourButton.h"
#include "widgets/controls/RadioButtonBar.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/TextualButton.h"

namespace
{

// Slider labels in index order; the first four make up the short set.
const char* const kLabels[] = {"Brightness", "Contrast", "Saturation", "Structure", "Shadow Adjustments",
                               "Warmth",     "Red",      "Green",      "Blue",      "Hue"};

class CPDetailsdisplayTest : public PanelTest
{
protected:
    CPDetailsdisplay* Make()
    {
        wxArrayString labels, shortLabels;
        for (int i = 0; i < 10; ++i)
            (i < 4 ? shortLabels : labels).Add(kLabels[i]);
        // After the loop, labels holds the six from "Shadow Adjustments" to "Hue" and shortLabels
        // holds "Brightness" to "Structure". Inserting the four in front gives all ten in kLabels
        // order.
        labels.insert(labels.begin(), shortLabels.begin(), shortLabels.end());
        auto* display = new CPDetailsdisplay(frame, 42, labels, shortLabels, &store, &sink, Handler(), &names,
                                             wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | 0x80,
                                             "qor::Pinx.Detailsdisplay", "qor::Pinx", "Detailsdisplay");
        // The fixed width of 260 and the best height keep the layout the same for every case.
        display->SetSize(260, display->GetBestSize().y);
        return display;
    }

    // Filled by the display with button ids and their dotted names; checked in the routing test.
    ControlIdNames names;
};

TEST_F(CPDetailsdisplayTest, SliderSetComesFromTheStoredState)
{
    const struct
    {
        const char* stored; // null: missing
        bool all;
    } cases[] = {{"0", false}, {"1", true}, {"2", false}, {"-1", false}, {nullptr, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // Each case starts from an empty configuration so no value carries over from the case
        // before.
        wxConfigBase::Get()->DeleteAll();
        if (c.stored)
            wxConfigBase::Get()->Write("CollapsedExpandedState", wxString(c.stored));
        CPDetailsdisplay* display = Make();
        EXPECT_EQ(display->IsAllSlidersShown(), c.all);
        EXPECT_EQ(display->GetSliderSetToggle()->GetSelection(), c.all ? 1 : 0);
        // Each display is destroyed before the next one is built from the configuration.
        display->Destroy();
    }
}

TEST_F(CPDetailsdisplayTest, TabSkipsSwitchedOffSlidersAndWraps)
{
    const auto available = [](int i) { return i != 5 && i != 6; };
    const struct
    {
        int from, last;
        bool forward;
        int to;
    } cases[] = {{3, 3, true, 0}, {0, 3, false, 3}, {4, 9, true, 7},
                 {9, 9, true, 0}, {7, 9, false, 4}, {0, 9, false, 9}};
    // Worked case: from 4 going forward, 5 and 6 are unavailable, so the step lands on 7; going
    // back from 7 lands on 4. With last 3, forward from 3 wraps to 0.
    for (const auto& c : cases)
        EXPECT_EQ(StepSliderIndex(c.from, c.last, c.forward, available), c.to)
            << c.from << (c.forward ? " forward" : " back");

    // The display steps within the set of the given slider, up to the last one shown.
    wxConfigBase::Get()->Write("CollapsedExpandedState", 1L);
    // The stored 1 makes the display start with all ten sliders shown.
    CPDetailsdisplay* display = Make();
    display->SetSliderActive(5, false);
    display->SetSliderActive(6, false);
    EXPECT_FALSE(display->IsSliderAvailable(5));
    EXPECT_TRUE(display->IsSliderAvailable(-1));
    EXPECT_EQ(display->SliderAfter(display->GetSlider(4, true), true), display->GetSlider(7, true));
    EXPECT_EQ(display->SliderAfter(display->GetSlider(7, true), false), display->GetSlider(4, true));
    // A window that is not a slider has no neighbour, so the result is null.
    EXPECT_EQ(display->SliderAfter(display->GetResetButton(), true), nullptr);
    // In the four-slider set, stepping wraps within 0 to 3.
    display->ShowSliderSet(0);
    EXPECT_EQ(display->SliderAfter(display->GetSlider(3, false), true), display->GetSlider(0, false));
    EXPECT_EQ(display->SliderAfter(display->GetSlider(0, false), false), display->GetSlider(3, false));
}

TEST_F(CPDetailsdisplayTest, ValuesReadBackFromTheShownSet)
{
    CPDetailsdisplay* display = Make();
    // Slot 0 holds the mode and slots 1 to 10 hold the sliders, so slider i reads back at i + 1.
    wxArrayString expected;
    expected.Add("Global");
    for (int i = 0; i < 10; ++i)
        expected.Add("0");
    EXPECT_EQ(display->GetValues(), expected);

    display->SetSliderValue(2, 12.7, false);
    display->SetSliderValue(7, -33.9, true);
    display->SetSliderValue(10, 5, true);
    // A value written only to the short set's slider 2 leaves the full set's slider 2 undefined,
    // read back as "X". The value -33.9 reads back as "-33", 12.7 shows as 12, and index 10, past
    // the last slider, changes nothing.
    expected[3] = "X";
    expected[8] = "-33";
    EXPECT_EQ(display->GetValues(), expected);
    EXPECT_EQ(display->GetSlider(2, false)->GetValue(), 12);
    EXPECT_FALSE(display->GetSlider(2, true)->IsValueDefined());

    display->SetGlobalMode(false);
    EXPECT_FALSE(display->IsGlobalMode());
    EXPECT_EQ(display->GetValues()[0], "Selective");
}

TEST_F(CPDetailsdisplayTest, DisablingInGlobalModeKeepsTheSlidersAndTurnsOffTheColourButtons)
{
    CPDetailsdisplay* display = Make();
    // In global mode the colour button is off even before any Enable call.
    EXPECT_FALSE(display->GetColourButton()->IsEnabled());
    display->Enable(false);
    EXPECT_TRUE(display->GetSlider(9, true)->IsEnabled());
    EXPECT_TRUE(display->GetSlider(0, false)->IsEnabled());
    EXPECT_TRUE(display->GetSliderSetToggle()->IsEnabled());
    EXPECT_TRUE(display->GetResetButton()->IsEnabled());
    EXPECT_FALSE(display->GetColourButton()->IsEnabled());
    EXPECT_FALSE(display->GetEyedropperButton()->IsEnabled());

    // In selective mode Enable(false) does reach the sliders and Reset, and Enable(true) turns the
    // colour button on.
    display->SetGlobalMode(false);
    display->Enable(false);
    EXPECT_FALSE(display->GetSlider(9, true)->IsEnabled());
    EXPECT_FALSE(display->GetResetButton()->IsEnabled());
    display->Enable(true);
    EXPECT_TRUE(display->GetColourButton()->IsEnabled());
}

TEST_F(CPDetailsdisplayTest, ReportsSliderSetsAndRoutesItsButtons)
{
    CPDetailsdisplay* display = Make();
    std::vector<std::pair<wxString, int>> sets;
    frame->Bind(wxEVT_BUTTON,
                [&](wxCommandEvent& event)
                {
                    if (event.GetId() == 42)
                        sets.emplace_back(event.GetString(), event.GetInt());
                });
    // Asking for the set already shown reports nothing. The switch to all reports -1, and a click
    // on the first of the two segments reports 0.
    display->SetAllSlidersShown(false);
    EXPECT_TRUE(sets.empty());
    display->SetAllSlidersShown(true);
    EXPECT_TRUE(display->IsAllSlidersShown());
    // Both the down and the up event are sent at the same point inside segment 0, so the toggle
    // sees a full click.
    SendMouse(display->GetSliderSetToggle(), wxEVT_LEFT_DOWN,
              RadioBarGeometry::SegmentRect(0, 2).GetPosition() + wxPoint(5, 5));
    SendMouse(display->GetSliderSetToggle(), wxEVT_LEFT_UP,
              RadioBarGeometry::SegmentRect(0, 2).GetPosition() + wxPoint(5, 5));
    EXPECT_FALSE(display->IsAllSlidersShown());
    EXPECT_EQ(sets, (std::vector<std::pair<wxString, int>>{{"qor::Pinx.Detailsdisplay", -1},
                                                           {"qor::Pinx.Detailsdisplay", 0}}));

    // The sliders carry the display's own id, and only the three buttons are entered in the name
    // map.
    EXPECT_EQ(display->GetSlider(0, true)->GetId(), 42);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names[display->GetColourButton()->GetId()], "qor::Pinx.Detailsdisplay.colorpicker");
    EXPECT_EQ(names[display->GetEyedropperButton()->GetId()], "qor::Pinx.Detailsdisplay.eyedropper");
    EXPECT_EQ(names[display->GetResetButton()->GetId()], "qor::Pinx.Detailsdisplay.BtnClearControlPoints");
    wxColour colour;
    EXPECT_TRUE(store.GetColor("qor::Pinx.Detailsdisplay.colorpicker", &colour));
    EXPECT_EQ(colour, wxColour(255, 0, 0));
    EXPECT_EQ(store.GetControl("qor::Pinx.Detailsdisplay.colorpicker"), display->GetColourButton());
    EXPECT_EQ(store.GetControl("qor::Pinx.Detailsdisplay.eyedropper"), display->GetEyedropperButton());

    // Selective mode with the display enabled, so Reset and the eyedropper respond to the clicks.
    display->SetGlobalMode(false);
    display->Enable(true);
    for (BaseButton* button :
         std::initializer_list<BaseButton*>{display->GetResetButton(), display->GetEyedropperButton()})
    {
        SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(3, 3));
        SendMouse(button, wxEVT_LEFT_UP, wxPoint(3, 3));
    }
    // ASSERT stops the test before the indexing below if fewer than two events were routed.
    ASSERT_EQ(sink.routed.size(), 2u);
    EXPECT_EQ(sink.routed[0].text, "BtnClearControlPoints");
    EXPECT_EQ(sink.routed[1].text, "eyedropper");
}

TEST_F(CPDetailsdisplayTest, SlidersReportTheirParameterName)
{
    CPDetailsdisplay* display = Make();
    std::vector<wxString> strings;
    frame->Bind(wxEVT_SLIDER, [&](wxCommandEvent& event) { strings.push_back(event.GetString()); });
    Slider* hue = display->GetSlider(9, true);
    hue->SetValue(40, true, true);
    // The reported string puts the slider's label between the display's prefix and its own name.
    EXPECT_EQ(strings, std::vector<wxString>{"qor::Pinx.Hue.Detailsdisplay"});
}

} // namespace
