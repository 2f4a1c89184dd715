// What one user operation on the sliders, switches, toggles and curves leaves in the undo history.
#include <set>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/tests/HostDialogPoints.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "params/DoubleParam.h"
#include "widgets/controls/Slider.h"
#include "widgets/curves/LevelAndCurvesControl.h"

namespace
{
class RIRHostDialogEditsTest : public HostDialogPointsTest
{
protected:
    // StorePoints runs before Build, so the window is built with the points already in the store.
    void BuildWithPoints(int count)
    {
        OpenWideImage();
        StorePoints(count);
        Build(1, registry.get());
    }
    CPDetailsdisplay* Details() const { return TestView(window).GetControlPointArea()->GetDetailsDisplay(); }
    // The static_cast requires the entry to hold a DoubleParam; callers use it only on double
    // parameters such as GlobalContrast.
    static double Double(const ParamObjectPtr& value)
    {
        return static_cast<const ParamObjects::DoubleParam&>(*value).GetValue();
    }
};

// Returns the track point at a fraction of its width, vertically centred; a track at x 10 and
// width 200 with fraction 0.7 gives x 10 + 140 = 150.
wxPoint TrackPoint(const Slider& slider, double fraction)
{
    const wxRect track = slider.GetSliderLayout().track;
    return {track.x + static_cast<int>(fraction * track.width), track.y + track.height / 2};
}

TEST_F(RIRHostDialogEditsTest, AGlobalSliderClickIsOneStepOfTheValueThatChanged)
{
    OpenImage();
    Build(1, registry.get());
    // Setting 20 on slider 1 must record exactly one step with one entry, GlobalContrast from 0 to
    // 20, leave no open step and leave brightness at 0.
    Details()->GetSlider(1, false)->SetValue(20, true, true);
    const std::vector<HistoryStep> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(steps[0].size(), 1u);
    EXPECT_EQ(steps[0][0].GetName(), "qor::Pinx.GlobalContrast");
    EXPECT_EQ(Double(steps[0][0].GetOldValue()), 0.0);
    EXPECT_EQ(Double(steps[0][0].GetNewValue()), 20.0);
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalBrightness"), 0.0);
}

// The press that moves the knob is a step of its own; the drag's moves and the release are one more.
TEST_F(RIRHostDialogEditsTest, ALeftSliderDragIsAPressStepAndADragStep)
{
    OpenImage();
    Build(1, registry.get());
    Slider* contrast = Details()->GetSlider(1, false);
    SendMouse(contrast, wxEVT_LEFT_DOWN, TrackPoint(*contrast, 0.7), true);
    const double pressed = contrast->GetValue();
    SendMouse(contrast, wxEVT_MOTION, TrackPoint(*contrast, 0.8), true);
    SendMouse(contrast, wxEVT_MOTION, TrackPoint(*contrast, 0.9), true);
    SendMouse(contrast, wxEVT_LEFT_UP, TrackPoint(*contrast, 0.9));
    const double released = contrast->GetValue();
    ASSERT_GT(pressed, 0.0);
    ASSERT_GT(released, pressed);

    const std::vector<HistoryStep> steps = Steps();
    // The second step chains the drag: its first entry starts at the pressed value and its last
    // ends at the released one.
    ASSERT_EQ(steps.size(), 2u);
    ASSERT_EQ(steps[0].size(), 1u);
    EXPECT_EQ(Double(steps[0][0].GetNewValue()), pressed);
    ASSERT_EQ(steps[1].size(), 2u);
    EXPECT_EQ(Double(steps[1].front().GetOldValue()), pressed);
    EXPECT_EQ(Double(steps[1].back().GetNewValue()), released);
    for (const HistoryStep& step : steps)
        for (const ParameterHistoryEntry& entry : step)
            EXPECT_EQ(entry.GetName(), "qor::Pinx.GlobalContrast");
}

// Press, drag and release on the curve are one step, holding only the values that changed; the
// panel's reset is one more, and brings the defaults.
TEST_F(RIRHostDialogEditsTest, ACurveEditAndTheResetAreOneStepEachOfTheChangedValues)
{
    OpenImage();
    Build(1, registry.get());
    // The names of the entries of values that existed before the step.
    const auto changed = [](const HistoryStep& step)
    {
        std::set<wxString> names;
        for (const ParameterHistoryEntry& entry : step)
            if (entry.GetOldValue())
                names.insert(entry.GetName().AfterLast('.'));
        return names;
    };
    const std::set<wxString> firstPoint = {"CP_RGB[0]_x", "CP_RGB[0]_y", "Number_CP_RGB"};

    DragOnCurve({0.5f, 0.7f}, {0.5f, 0.8f}); // adds a point, then moves it
    ASSERT_EQ(store.GetIntValue("qor::Pinx.LevelsAndCurves.Number_CP_RGB"), 1);
    std::vector<HistoryStep> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    // The press made the slots; the drag then changed the new point's y.
    EXPECT_EQ(changed(steps[0]), (std::set<wxString>{"CP_RGB[0]_y", "Number_CP_RGB"}));

    // The second drag keeps x and changes only y, so its step holds a single entry.
    DragOnCurve({0.5f, 0.8f}, {0.5f, 0.6f});
    steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(changed(steps[1]), std::set<wxString>{"CP_RGB[0]_y"});
    EXPECT_EQ(steps[1].size(), 1u);

    wxCommandEvent reset(wxEVT_BUTTON, RIRHostFilterControlPointArea::resetCurvesId);
    TestView(window).GetControlPointArea()->GetEventHandler()->ProcessEvent(reset);
    // Lets any events the reset posted run before the history and the store are read.
    RunPendingEvents();
    steps = Steps();
    ASSERT_EQ(steps.size(), 3u);
    // The reset step holds exactly the three values of the one curve point, all of which existed
    // before, and the point count goes back to 0.
    EXPECT_EQ(changed(steps[2]), firstPoint);
    EXPECT_EQ(steps[2].size(), 3u);
    EXPECT_EQ(store.GetIntValue("qor::Pinx.LevelsAndCurves.Number_CP_RGB"), 0);
}

// Switches, toggles and the all-effects key are written at once and cannot be undone.
TEST_F(RIRHostDialogEditsTest, TogglesAndMuteSwitchesLeaveNoStep)
{
    BuildWithPoints(2);
    Command(wxEVT_MENU, 5113);
    // Slider 9 below is fetched from the all-sliders set, which this assertion requires to be
    // shown after the menu command.
    ASSERT_TRUE(TestView(window).GetControlPointArea()->IsAllSlidersShown());
    Slider* hue = Details()->GetSlider(9, true);
    const wxRect switchArea = hue->GetSliderLayout().switchArea;
    // The click lands 2 pixels inside the hue slider's switch area; only MuteHue flips, and each
    // point then counts one hidden value.
    SendMouse(hue, wxEVT_LEFT_DOWN, switchArea.GetPosition() + wxPoint(2, 2), true);
    SendMouse(hue, wxEVT_LEFT_UP, switchArea.GetPosition() + wxPoint(2, 2));
    EXPECT_EQ(store.GetIntValue("qor::Pinx.MuteHue"), 0);
    EXPECT_EQ(store.GetIntValue("qor::Pinx.MuteRed"), 1);
    // The cast result is used unchecked, so every object in list 0 must be a generic control
    // point.
    for (PreviewChildObject* object : *TestView(window).GetObjectList(0))
        EXPECT_EQ(dynamic_cast<PreviewChildGenericControlPoint*>(object)->CountHidden(), 1);

    CPListbox* list = TestView(window).GetControlPointArea()->GetControlPointList();
    struct Toggle
    {
        const char* kind;
        int row;
    };
    for (const Toggle& toggle : {Toggle{"Inking", -1}, Toggle{"EffectActive", 1}, Toggle{"Inking", 0}})
    {
        // Each checkbox event carries the toggle's kind in its string and the row in its int; the
        // expectations below fix what the three events leave on both points.
        wxCommandEvent event(wxEVT_CHECKBOX, list->GetId());
        event.SetString(toggle.kind);
        event.SetInt(toggle.row);
        list->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(Handle(0).inking, 0);
    EXPECT_EQ(Handle(1).inking, 1);
    EXPECT_EQ(Handle(0).effectActive, 1);
    EXPECT_EQ(Handle(1).effectActive, 0);

    Command(wxEVT_MENU, 1015);
    EXPECT_EQ(Handle(0).effectActive, Handle(1).effectActive); // all on or all off

    // No step may be recorded or left open by any of these writes.
    EXPECT_TRUE(Steps().empty());
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
}
} // namespace

// In selective mode a slider writes its value into every selected point and leaves the values the
// points differ in.
TEST_F(RIRHostDialogEditsTest, ASelectiveSliderWritesItsValueIntoEverySelectedPoint)
{
    BuildWithPoints(3); // brightness 0, 10 and 20
    store.SetInt("qor::Pinx.Detailsdisplay.DetailsGlobalSelective", 1);
    for (PreviewChildObject* point : *TestView(window).GetObjectList(0))
        point->Select(true);
    // Runs after the selective flag and the selection are set, so the slider below acts on the
    // selected points.
    TestView(window).GetControlPointArea()->UpdateDetailsDisplay(wxString());

    Details()->GetSlider(1, false)->SetValue(25, true, true);
    // Contrast 25 lands in all three points while brightness keeps each point's own value, 0, 10
    // and 20; the global contrast stays 0 and the edit is one step.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(Handle(k).contrast, 25.0f);
        EXPECT_EQ(Handle(k).brightness, 10.0f * k);
    }
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), 0.0);
    EXPECT_EQ(Steps().size(), 1u);
}

// A point whose type names no slider set of the filter still has its values held to the program's
// definitions.
TEST_F(RIRHostDialogEditsTest, ValuesAreClampedAlsoForAPointOfAnUnknownType)
{
    BuildWithPoints(1);
    store.SetString("qor::Pinx.Handle[0].type", "unknown");
    Point(0)->Select(true);
    // Value-initialised, so every other value is 0; 150 lies above brightness's limit of 100 and
    // -400 below hue's -180, and both are expected clamped to those limits.
    AdjustmentValues values{};
    values[0] = 150.0;  // brightness
    values[9] = -400.0; // hue
    TestView(window).Edits()->SetSelectedControlPointValues(values, 0, 0, 0.0f, 0, 0x1 | 0x80);
    EXPECT_EQ(Handle(0).brightness, 100.0f);
    EXPECT_EQ(Handle(0).hue, -180.0f);
}

TEST_F(RIRHostDialogEditsTest, ResetInSelectiveModeGivesTheSelectedPointsAndTheirGroupsFreshValues)
{
    OpenWideImage();
    StorePoints(3);
    // All three points get the same values, size 40 among them, and differ only in x: 60, 260 and
    // 460.
    for (int k = 0; k < 3; ++k)
        store.SetHandle(HandleName(F, k),
                        PinxHandle{3, 0, 60 + 200 * k, 60, 40.0f, 5, 5, 5, 5, 5, 5, 5, 5, 7, 0});
    store.SetInt("qor::Pinx.Handle[0].ParentCP", 0); // point 0 heads a group with member 1
    store.SetInt("qor::Pinx.Handle[1].ParentCP", 0);
    Build(1, registry.get());
    // Set before the reset; the reset points are expected to get size 75 instead of their 40.
    wxConfigBase::Get()->Write("CPSizeDefault", 2L);
    store.SetInt("qor::Pinx.Detailsdisplay.DetailsGlobalSelective", 1);
    TestView(window).GetControlPointArea()->ShowSliderSet(true);
    // Only point 0 is selected; point 1 is reset as a member of its group, and point 2, outside
    // both, keeps size 40.
    Point(0)->Select(true);

    TestView(window).Edits()->ResetDetailsValues();
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        const PinxHandle handle = Handle(k);
        EXPECT_EQ(handle.size, 75.0f);
        EXPECT_EQ(handle.type, 4);
        EXPECT_EQ(handle.effectActive, 1);
        EXPECT_EQ(handle.hue, 0.0f);
        EXPECT_EQ(handle.blue, 0.0f);
        EXPECT_EQ(handle.spare, 0);
    }
    EXPECT_EQ(Handle(2).size, 40.0f);
    EXPECT_FALSE(TestView(window).GetHistory().GetOpenStep().empty()); // closed by the button's handler
}

TEST_F(RIRHostDialogEditsTest, TheSwatchShowsTheSelectedPointsColourOnlyWhenTheyShareIt)
{
    BuildWithPoints(3);
    store.SetInt("qor::Pinx.Detailsdisplay.DetailsGlobalSelective", 1);
    const wxColour teal(20, 120, 130);
    store.SetColor("qor::Pinx.UserColor[0]", teal);
    store.SetColor("qor::Pinx.UserColor[1]", teal);
    store.SetColor("qor::Pinx.UserColor[2]", wxColour(200, 10, 10));
    struct Case
    {
        std::vector<int> selected;
        bool shown;
    };
    // Points 0 and 1 share teal, so the swatch shows teal; 0 and 2 differ, and an empty selection
    // has no colour, so in those cases the swatch colour must not be valid.
    for (const Case& c : {Case{{0, 1}, true}, Case{{0, 2}, false}, Case{{}, false}})
    {
        int id = 0;
        for (PreviewChildObject* point : *TestView(window).GetObjectList(0))
            point->Select(std::find(c.selected.begin(), c.selected.end(), id++) != c.selected.end());
        TestView(window).Edits()->UpdateColourPickerSwatch();
        wxColour swatch;
        store.GetColor("qor::Pinx.Detailsdisplay.colorpicker", &swatch);
        EXPECT_EQ(swatch.IsOk(), c.shown) << c.selected.size();
        EXPECT_TRUE(!c.shown || swatch == teal);
    }
}
