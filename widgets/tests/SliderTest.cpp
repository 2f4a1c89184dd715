/*
 * Drives a real Slider inside a panel with synthetic mouse, key and focus events, and checks what
 * it reports to its parent, where its knob sits and what it paints. The fixture builds the panel
 * and records each slider, check box and navigation event as one line of text. Make builds one
 * slider per test or per loop pass and clears that record, and Discard destroys the slider before
 * the next pass. Expected change lines come from Change and ValueAt, which apply the pure mapping
 * to the slider's own track width, so they follow whatever width the layout gives the track.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/panel.h>

#include "widgets/controls/EditText.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderScale.h"
#include "widgets/tests/support/GuiTest.h"
#include "widgets/tests/support/SliderKnob.h"

namespace
{
constexpr int knobSize = 7;
const wxSize sliderSize(200, 40);

// What the parent heard, one line per event: "value extra ctrl string" for changes,
// "switch state" for the check box.
class SliderTest : public GuiTest
{
protected:
    // The slider's command events reach these handlers on the parent panel, and each handler turns
    // one event into one line of heard.
    void SetUp() override
    {
        GuiTest::SetUp();
        parent = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
        parent->SetFont(wxFont(wxFontInfo(8).FaceName("Liberation Sans")));
        parent->Bind(wxEVT_SLIDER,
                     [this](wxCommandEvent& event)
                     {
                         // The ctrl field is read as an int through the event's client data, so
                         // every change event is expected to carry one.
                         heard.push_back(
                             wxString::Format("%d %ld %d %s", event.GetInt(), event.GetExtraLong(),
                                              *static_cast<int*>(event.GetClientData()), event.GetString()));
                     });
        parent->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event)
                     { heard.push_back(wxString::Format("switch %d", event.GetInt())); });
        parent->Bind(wxEVT_NAVIGATION_KEY, [this](wxNavigationKeyEvent& event)
                     { heard.push_back(event.GetDirection() ? "navigate forward" : "navigate back"); });
    }

    // A capture the slider still holds is released before the base teardown, so no test ends with
    // the mouse grabbed.
    void TearDown() override
    {
        if (slider && slider->HasCapture())
            slider->ReleaseMouse();
        GuiTest::TearDown();
    }

    // Each slider is labelled Gain with the unit % and sends the event string gain. heard is
    // cleared afterwards, so nothing sent while building counts.
    Slider& Make(int kind, int minimum = -100, int value = 0, int maximum = 100)
    {
        slider = new Slider(parent, wxID_ANY, minimum, value, maximum, wxPoint(0, 0), sliderSize, "Gain",
                            wxNullBitmap, "%", false, knobSize, kind);
        slider->SetEventString("gain");
        heard.clear();
        return *slider;
    }

    // The slider is destroyed so that the next loop pass can make a fresh one in the same panel.
    void Discard()
    {
        slider->Destroy();
        slider = nullptr;
    }

    const wxRect& Track() const { return slider->GetSliderLayout().track; }
    wxPoint OnTrack(int offset) const { return wxPoint(Track().x + offset, Track().y); }
    // The knob is 2 * knobSize - 1 = 13 pixels wide, so x + 6 is its middle column.
    wxPoint KnobCentre() const
    {
        const wxRect& knob = slider->GetKnobRect();
        return wxPoint(knob.x + knobSize - 1, knob.y + knob.height / 2);
    }
    // This holds only for the default -100..100 range and a track of at least two pixels, where
    // the optional is set.
    int ValueAt(int offset) const { return *ValueFromKnobOffset(offset, -100, 100, Track().width); }
    wxString Change(int value, int extra, int ctrl = 0) const
    {
        return wxString::Format("%d %d %d gain", value, extra, ctrl);
    }

    // The fourth argument is true only for motion while the slider holds the capture.
    void Mouse(wxEventType type, const wxPoint& point, int modifiers = wxMOD_NONE)
    {
        // As on screen: a disabled window gets no mouse input.
        if (slider->IsEnabled())
            SendMouse(slider, type, point, type == wxEVT_MOTION && slider->HasCapture(), modifiers);
    }

    // ReleaseMouse alone raises no capture-lost event, so one is sent by hand to reach the
    // slider's handler as a real loss would.
    void LoseCapture()
    {
        if (slider->HasCapture())
            slider->ReleaseMouse();
        wxMouseCaptureLostEvent lost(slider->GetId());
        slider->GetEventHandler()->ProcessEvent(lost);
    }

    // Each character goes in as its own char event, so the slider sees every intermediate text.
    void Type(const wxString& text)
    {
        for (wxUniChar character : text)
            SendKey(slider, wxEVT_CHAR, character.GetValue());
    }

    wxPanel* parent = nullptr;
    Slider* slider = nullptr;
    // Holds one line per event, in arrival order, in the format built by the SetUp handlers.
    std::vector<wxString> heard;
};

using Heard = std::vector<wxString>;

TEST_F(SliderTest, TrackClickDragAndRelease)
{
    struct Case
    {
        const char* name;
        wxEventType down, up;
        int modifiers;
        int extra, ctrl;
    };
    // With the left button, extra is 0 on press and release and 1 during the drag, and the right
    // button adds 2 to both. ctrl is 1 when Ctrl is held.
    const Case cases[] = {
        {"left", wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxMOD_NONE, 0, 0},
        {"right", wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxMOD_NONE, 2, 0},
        {"left with Ctrl", wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxMOD_CONTROL, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Make(Slider::Plain);
        Mouse(c.down, OnTrack(10), c.modifiers);
        EXPECT_TRUE(slider->HasCapture());
        // The knob's centre follows the pointer from where it went.
        Mouse(wxEVT_MOTION, OnTrack(30), c.modifiers);
        // Moving 40 pixels off the track keeps the value at 30, so only the horizontal position
        // counts while dragging, and this motion still sends a drag line.
        Mouse(wxEVT_MOTION, OnTrack(30) + wxPoint(0, 40), c.modifiers);
        // The release one pixel further on reports the last dragged value, not the value at 31.
        Mouse(c.up, OnTrack(31), c.modifiers);
        EXPECT_FALSE(slider->HasCapture());
        EXPECT_EQ(heard,
                  (Heard{Change(ValueAt(10), c.extra, c.ctrl), Change(ValueAt(30), c.extra + 1, c.ctrl),
                         Change(ValueAt(30), c.extra + 1, c.ctrl), Change(ValueAt(30), c.extra, c.ctrl)}));
        EXPECT_EQ(slider->GetValue(), ValueAt(30));
        Discard();
    }
}

TEST_F(SliderTest, KnobPressesDoubleClickResetsAndBodyClicks)
{
    Make(Slider::Plain, -100, 50);
    // SetValueText sets the value that a double click on the knob returns to.
    ASSERT_TRUE(slider->SetValueText("0"));
    // A press on the knob itself sends nothing, and its release reports the current value of 50.
    Mouse(wxEVT_LEFT_DOWN, KnobCentre());
    EXPECT_EQ(heard, Heard{});
    Mouse(wxEVT_LEFT_UP, KnobCentre());
    Mouse(wxEVT_LEFT_DCLICK, KnobCentre());
    EXPECT_EQ(heard, (Heard{Change(50, 0), Change(0, 0)}));
    EXPECT_EQ(slider->GetValue(), 0);

    // A double click not armed by a click on the knob does nothing.
    heard.clear();
    // This call sends no change line, as the expectation below shows.
    slider->SetValue(40, false, true);
    Mouse(wxEVT_LEFT_DOWN, OnTrack(5));
    Mouse(wxEVT_LEFT_UP, OnTrack(5));
    Mouse(wxEVT_LEFT_DCLICK, KnobCentre());
    EXPECT_EQ(heard, (Heard{Change(ValueAt(5), 0), Change(ValueAt(5), 0)}));

    // The body below the track moves the knob too; the top margin does not.
    heard.clear();
    // y = 38 lies in the body below the track, and y = 2 lies in the top margin.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(Track().x + 100, sliderSize.y - 2));
    Mouse(wxEVT_LEFT_UP, wxPoint(Track().x + 100, sliderSize.y - 2));
    Mouse(wxEVT_LEFT_DOWN, wxPoint(Track().x + 150, 2));
    EXPECT_EQ(heard, (Heard{Change(ValueAt(100), 0), Change(ValueAt(100), 0)}));
    EXPECT_FALSE(slider->HasCapture());
}

TEST_F(SliderTest, AbandonedPressesSendNoFinalChange)
{
    // The press is lost to another window, or the slider is disabled under it.
    for (const bool disable : {false, true})
    {
        SCOPED_TRACE(disable ? "disabled" : "capture lost");
        Make(Slider::Plain);
        // The press and the drag send two lines. After the loss, later motion and the release are
        // ignored, so no release line with extra 0 follows.
        Mouse(wxEVT_LEFT_DOWN, OnTrack(10));
        Mouse(wxEVT_MOTION, OnTrack(20));
        if (disable)
            slider->Disable();
        else
            LoseCapture();
        EXPECT_FALSE(slider->HasCapture());
        slider->Enable();
        Mouse(wxEVT_MOTION, OnTrack(60));
        Mouse(wxEVT_LEFT_UP, OnTrack(60));
        EXPECT_EQ(heard, (Heard{Change(ValueAt(10), 0), Change(ValueAt(20), 1)}));
        Discard();
    }
}

TEST_F(SliderTest, DisablingDuringAFieldSelectionLetsTheMouseGo)
{
    Make(Slider::Plain);
    const wxRect& field = slider->GetValueField().GetRect();
    // A press in the value field starts editing and takes the capture for a text selection.
    Mouse(wxEVT_LEFT_DOWN, field.GetTopLeft() + wxPoint(2, 2));
    ASSERT_TRUE(slider->HasCapture());
    EXPECT_TRUE(slider->IsEditing());
    slider->Disable();
    EXPECT_FALSE(slider->HasCapture());
    EXPECT_FALSE(slider->GetValueField().IsDragging());
    EXPECT_EQ(heard, Heard{});
}

TEST_F(SliderTest, MutedSliderAnswersOnlyItsSwitch)
{
    // A WithSwitch slider starts switched off, so track clicks and keys leave the value at 0 and
    // send nothing.
    Make(Slider::WithSwitch);
    slider->SetSwitchToolTip("Mute");
    const SliderLayout& layout = slider->GetSliderLayout();
    Mouse(wxEVT_LEFT_DOWN, OnTrack(150));
    Mouse(wxEVT_LEFT_UP, OnTrack(150));
    SendKey(slider, wxEVT_CHAR, WXK_END);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(heard, Heard{});

    // The tooltip shows only while the pointer is over the switch box.
    Mouse(wxEVT_MOTION, layout.box.GetTopLeft() + wxPoint(3, 3));
    EXPECT_EQ(slider->GetToolTipText(), "Mute");
    Mouse(wxEVT_MOTION, OnTrack(150));
    EXPECT_EQ(slider->GetToolTipText(), "");

    // A muted slider shows a greyed knob and no value.
    const wxImage muted = PaintControl(*slider);
    const wxRect& knob = slider->GetKnobRect();
    const wxPoint inKnob(knob.x + knobSize - 3, knob.GetBottom() - 1);
    EXPECT_EQ(PixelAt(muted, inKnob.x, inKnob.y), wxColour(75, 75, 75));
    const wxRect& field = slider->GetValueField().GetRect();
    const wxColour fieldBackground = PixelAt(muted, field.x, field.y);
    // Every pixel of the field matching its top-left corner means nothing is drawn over the
    // background.
    for (int y = field.y; y < field.GetBottom(); ++y)
        for (int x = field.x; x < field.GetRight(); ++x)
            ASSERT_EQ(PixelAt(muted, x, y), fieldBackground) << x << "," << y;

    // Clicking the box switches the slider on and sends switch 1. The knob then takes its normal
    // colour and the track answers clicks. A click on the label switches it off again.
    Mouse(wxEVT_LEFT_DOWN, layout.box.GetTopLeft() + wxPoint(3, 3));
    Mouse(wxEVT_LEFT_UP, layout.box.GetTopLeft() + wxPoint(3, 3));
    EXPECT_TRUE(slider->IsActive());
    EXPECT_EQ(PixelAt(PaintControl(*slider), inKnob.x, inKnob.y), wxColour(154, 154, 154));
    Mouse(wxEVT_LEFT_DOWN, OnTrack(150));
    Mouse(wxEVT_LEFT_UP, OnTrack(150));
    Mouse(wxEVT_LEFT_DOWN, layout.label.GetTopLeft() + wxPoint(2, 2));
    Mouse(wxEVT_LEFT_UP, layout.label.GetTopLeft() + wxPoint(2, 2));
    EXPECT_FALSE(slider->IsActive());
    EXPECT_EQ(heard, (Heard{"switch 1", Change(ValueAt(150), 0), Change(ValueAt(150), 0), "switch 0"}));
}

TEST_F(SliderTest, Keys)
{
    Make(Slider::Plain);
    struct Step
    {
        int keyCode;
        int modifiers;
        int value;
    };
    // Page Up adds 20, Shift+Right adds 10, Up adds 1 and Shift+Down takes 10. End and Home jump
    // to the ends, and Right at 100 or Page Down at -100 change nothing.
    const Step steps[] = {
        {WXK_PAGEUP, wxMOD_NONE, 20}, {WXK_RIGHT, wxMOD_SHIFT, 30},     {WXK_UP, wxMOD_NONE, 31},
        {WXK_DOWN, wxMOD_SHIFT, 21},  {WXK_END, wxMOD_NONE, 100},       {WXK_RIGHT, wxMOD_NONE, 100},
        {WXK_HOME, wxMOD_NONE, -100}, {WXK_PAGEDOWN, wxMOD_NONE, -100},
    };
    Heard expected;
    for (const Step& step : steps)
    {
        // A line is expected only when the step moves the value, so keys pressed at an end send
        // nothing.
        const bool changes = step.value != slider->GetValue();
        SendKey(slider, wxEVT_CHAR, step.keyCode, step.modifiers);
        EXPECT_EQ(slider->GetValue(), step.value) << step.keyCode;
        if (changes)
            expected.push_back(Change(step.value, 0));
    }
    // Shift+Tab leaves the slider and reaches the parent as a backward navigation event.
    SendKey(slider, wxEVT_CHAR, WXK_TAB, wxMOD_SHIFT);
    expected.push_back("navigate back");
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(slider->GetValueField().GetText(), "-100");
}

TEST_F(SliderTest, TypedValues)
{
    Make(Slider::Plain);
    // Keyboard focus starts editing with the whole value text selected.
    slider->SetFocusFromKbd();
    ASSERT_TRUE(slider->IsEditing());
    const EditText& field = slider->GetValueField();
    EXPECT_EQ(field.GetSelectedText(), "0");

    // A lone minus sign is not a number yet, so it sends nothing.
    Type("-");
    EXPECT_EQ(field.GetText(), "-");
    EXPECT_EQ(heard, Heard{});
    // Erasing the sign brings the field back to 0, which sends the first change line.
    SendKey(slider, wxEVT_KEY_DOWN, WXK_BACK);
    EXPECT_EQ(field.GetText(), "0");
    SendKey(slider, wxEVT_KEY_DOWN, WXK_END);
    SendKey(slider, wxEVT_KEY_DOWN, WXK_HOME, wxMOD_SHIFT);
    // End then Shift+Home selects everything, so typing 15 replaces the text and sends 1 and then
    // 15. Another 0 makes 150, which is clamped to 100 and rewritten in the field.
    Type("15");
    Type("0");
    EXPECT_EQ(field.GetText(), "100");
    EXPECT_EQ(heard, (Heard{Change(0, 0), Change(1, 0), Change(15, 0), Change(100, 0)}));
    // Keys that edit the field do not step the value.
    SendKey(slider, wxEVT_KEY_DOWN, WXK_HOME);
    EXPECT_EQ(slider->GetValue(), 100);

    // Leaving the field ends editing and shows the value.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, slider->GetId());
    slider->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(slider->IsEditing());
    EXPECT_FALSE(field.HasFocus());
}

TEST_F(SliderTest, UndefinedValueShowsADashAndTheKnobAtTheDefault)
{
    Make(Slider::Plain, -100, 60);
    ASSERT_TRUE(slider->SetValueText("0"));
    // SetValueText refuses text that is outside the range or is not a number.
    EXPECT_FALSE(slider->SetValueText("101"));
    EXPECT_FALSE(slider->SetValueText("x"));
    // This is where the knob sits for the value 0 set above.
    const wxRect knobAtZero =
        SliderKnobRect(Track(), knobSize, KnobOffsetFromValue(0, -100, 100, Track().width));

    slider->SetValue(5, false, true);
    // Marking the value undefined shows a dash and draws the knob at the SetValueText value.
    // GetValue still returns 5 and nothing is sent.
    slider->SetValueDefined(false);
    EXPECT_EQ(slider->GetValueField().GetText(), "-");
    EXPECT_EQ(slider->GetKnobRect(), knobAtZero);
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_EQ(heard, Heard{});

    Mouse(wxEVT_LEFT_DOWN, KnobCentre());
    // A drag of three pixels makes the value defined again, and the field then shows it.
    Mouse(wxEVT_MOTION, KnobCentre() + wxPoint(3, 0));
    EXPECT_TRUE(slider->IsValueDefined());
    EXPECT_EQ(slider->GetValueField().GetText(), wxString::Format("%d", slider->GetValue()));
    Mouse(wxEVT_LEFT_UP, KnobCentre());
}

// A value set while the slider is disabled, by itself or through its parent as a window disables
// its controls during a load, puts the knob at the value: enabled again, a drag starts from there.
TEST_F(SliderTest, TheKnobSitsAtTheValueWhetherEnabledOrNot)
{
    for (const bool throughParent : {false, true})
    {
        SCOPED_TRACE(throughParent ? "parent disabled" : "slider disabled");
        Make(Slider::Plain);
        ASSERT_TRUE(slider->SetValueText("0"));
        // Either the slider itself or its parent panel is disabled while the value is set.
        wxWindow* disabled = throughParent ? static_cast<wxWindow*>(parent) : slider;
        disabled->Disable();
        slider->SetValue(50, false, true);
        EXPECT_EQ(DrawnKnobCentre(*slider), KnobCentreForValue(*slider)) << "disabled";
        disabled->Enable();
        EXPECT_EQ(KnobCentre().x, KnobCentreForValue(*slider));
        EXPECT_EQ(DrawnKnobCentre(*slider), KnobCentreForValue(*slider)) << "enabled";

        Mouse(wxEVT_LEFT_DOWN, KnobCentre());
        Mouse(wxEVT_MOTION, KnobCentre() + wxPoint(1, 0));
        Mouse(wxEVT_LEFT_UP, KnobCentre());
        // On the 188-pixel track each pixel is 200 / 187, about 1.07 units, so a one-pixel nudge
        // keeps the value within 2 of 50.
        EXPECT_NEAR(slider->GetValue(), 50, 2) << "a nudge of a pixel";
        Discard();
    }
}

// A repaint that meets any of the label draws it there; one beside it leaves it out.
TEST_F(SliderTest, RepaintsDrawTheLabelWhereverTheyMeetIt)
{
    Make(Slider::Plain);
    const wxRect label = slider->GetSliderLayout().label;
    // Pixels that differ from this ground after drawing count as label ink.
    const wxColour ground(255, 0, 255);
    const auto labelInk = [&](const wxRect& exposed)
    {
        const wxImage painted = PaintToImage(
            slider->GetClientSize(), [&](wxDC& dc) { slider->Draw(dc, exposed); }, ground);
        int ink = 0;
        for (int y = label.y; y <= label.GetBottom(); ++y)
            for (int x = label.x; x <= label.GetRight(); ++x)
                ink += PixelAt(painted, x, y) != ground;
        return ink;
    };
    const int whole = labelInk(wxRect(slider->GetClientSize()));
    ASSERT_GT(whole, 0);
    // A one-pixel exposure on the label's last column or bottom row must draw the whole label, not
    // just that pixel.
    EXPECT_EQ(labelInk(wxRect(label.GetRight(), label.y, 1, 1)), whole) << "its last column";
    EXPECT_EQ(labelInk(wxRect(label.x, label.GetBottom(), 1, 1)), whole) << "its bottom row";
    EXPECT_EQ(labelInk(wxRect(slider->GetKnobRect())), 0) << "the knob, away from the label";
}

TEST_F(SliderTest, DegenerateRangeOrTrackKeepsTheKnobAtTheStart)
{
    // An empty range, and a slider squeezed to a one-pixel track.
    for (const bool squeezed : {false, true})
    {
        SCOPED_TRACE(squeezed ? "one-pixel track" : "empty range");
        if (squeezed)
        {
            Make(Slider::Plain, -100, 30, 100);
            // A width of 2 * 7 - 1 = 13 leaves a track of 13 - 14 + 2 = 1 pixel.
            slider->SetSize(2 * knobSize - 1, sliderSize.y);
            ASSERT_EQ(Track().width, 1);
        }
        else
        {
            Make(Slider::Plain, 5, 5, 5);
        }
        const int value = slider->GetValue();
        // Knob x = track x - knobSize + 1 puts the knob's middle column on the track start.
        EXPECT_EQ(slider->GetKnobRect().x, Track().x - knobSize + 1);
        Mouse(wxEVT_LEFT_DOWN, OnTrack(0));
        Mouse(wxEVT_MOTION, OnTrack(40));
        Mouse(wxEVT_LEFT_UP, OnTrack(40));
        // Neither case has a mapping, so dragging changes neither the value nor the knob.
        EXPECT_EQ(slider->GetValue(), value);
        EXPECT_EQ(slider->GetKnobRect().x, Track().x - knobSize + 1);
        Discard();
    }
}

TEST_F(SliderTest, LayoutFollowsTheMeasuredTexts)
{
    for (const int kind : {int(Slider::Plain), int(Slider::WithSwitch)})
    {
        SCOPED_TRACE(kind);
        Make(kind);
        const wxSize label = slider->GetTextExtent("Gain");
        wxBitmap bitmap(1, 1);
        wxMemoryDC dc(bitmap);
        dc.SetFont(slider->GetFont());
        // The longer end value with its unit; the field's height is that of digits.
        const wxSize value(dc.GetTextExtent("-100%").x, dc.GetTextExtent("0123456789").y);
        const int w = sliderSize.x, s = knobSize;
        const bool withSwitch = kind == Slider::WithSwitch;
        // The top row is as tall as the tallest of the label, the value field plus 1, and the
        // 11-pixel switch when there is one. The track sits just below this row.
        const int row = std::max({label.y, value.y + 1, withSwitch ? 11 : 0});
        const SliderLayout& layout = slider->GetSliderLayout();

        // The value box is the text width plus 4 and ends at w - s + 3. The editable field is that
        // box less one pixel all round.
        EXPECT_EQ(layout.value, wxRect(w - (value.x + 4) - s + 3, 0, value.x + 4, value.y + 1));
        EXPECT_EQ(slider->GetValueField().GetRect(), wxRect(layout.value).Deflate(1));
        EXPECT_EQ(layout.track, wxRect(s - 1, row + 1, w - 2 * s + 2, 2));
        // With track width 188 and value 0, the offset is 100 * 187 / 200 = 93.5, truncated to 93
        // = (188 - 1) / 2. The knob therefore starts centred, two pixels below the track.
        EXPECT_EQ(slider->GetKnobRect(), wxRect(layout.track.x - s + 1 + (layout.track.width - 1) / 2,
                                                layout.track.y + 2, 2 * s - 1, s));
        if (withSwitch)
        {
            // The 10-pixel box is centred in the row, and the label starts 15 pixels after the
            // box's left edge.
            const int y = (row - 11) / 2 + 1;
            EXPECT_EQ(layout.box, wxRect(s - 1, y, 10, 10));
            EXPECT_EQ(layout.tick, wxRect(s + 1, y - 1, 9, 9));
            EXPECT_EQ(layout.label, wxRect(s - 1 + 11 + 4, (row - label.y) / 2, label.x, label.y));
        }
        else
        {
            EXPECT_EQ(layout.label, wxRect(s - 1, 1, label.x, label.y));
        }
        // The best size counts the field height plus 2 rather than plus 1, and the minimum size
        // equals it.
        const int bestRow = std::max({label.y, value.y + 2, withSwitch ? 11 : 0});
        const wxSize best((withSwitch ? 15 : 0) + label.x + value.x + 4 + 15 + 2 * s - 2, bestRow + 6 + s);
        EXPECT_EQ(slider->GetBestSize(), best);
        EXPECT_EQ(slider->GetMinSize(), best);
        Discard();
    }
}

TEST_F(SliderTest, ValuesThroughTheControlInterface)
{
    Make(Slider::WithSwitch);
    DynamicControlInterface& control = *slider;
    const std::int32_t value = 250;
    // Int values are clamped, so 250 gives 100 and one change line.
    control.SetValue("x", ControlValueType::Int, &value);
    EXPECT_EQ(slider->GetValue(), 100);
    const bool on = true;
    // Bool switches the slider on without a switch line, and Double is ignored, so heard holds
    // only the change.
    control.SetValue("", ControlValueType::Bool, &on);
    EXPECT_TRUE(slider->IsActive());
    const double ignored = 3.0;
    control.SetValue("", ControlValueType::Double, &ignored);
    EXPECT_EQ(heard, Heard{Change(100, 0)});

    std::int32_t readValue = 0;
    bool readOn = false;
    double untouched = 7.0;
    EXPECT_TRUE(control.GetValue("", ControlValueType::Int, &readValue));
    EXPECT_EQ(readValue, 100);
    EXPECT_TRUE(control.GetValue("", ControlValueType::Bool, &readOn));
    EXPECT_TRUE(readOn);
    // Reading an unsupported type fails and leaves the output as it was.
    EXPECT_FALSE(control.GetValue("", ControlValueType::Double, &untouched));
    EXPECT_EQ(untouched, 7.0);

    // A plain slider has no switch, so reading Bool fails.
    Make(Slider::Plain);
    EXPECT_FALSE(
        static_cast<DynamicControlInterface&>(*slider).GetValue("", ControlValueType::Bool, &readOn));
}
} // namespace
