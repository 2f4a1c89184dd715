// Keys, commands and the controls' routing of the main window, on a real image with the engine's
// filter in a real registry.
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlEventRouter.h"
#include "mainwindow/tests/HostDialogPoints.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/controls/Slider.h"

namespace
{
// Fixture over the points test support. ActivatePoint returns the point it prepared, so a case can
// read its focus row back after sending a key.
class RIRHostDialogRoutingTest : public HostDialogPointsTest
{
protected:
    // The point the keys work on: selected, active, and the given row highlighted.
    PreviewChildGenericControlPoint* ActivatePoint(int id, int row)
    {
        // Selection, active state and focus row are all set, so that a key sent to the preview
        // acts on this point and on this row. The cases below also pass the rows -1 and -2.
        PreviewChildGenericControlPoint* point = Point(id);
        point->Select(true);
        point->SetActiveState(true);
        point->SetFocusRow(row);
        return point;
    }
};

// Returns the navigator's first direct child that is an IconicButton, or null when it has none.
// The Escape test asserts that the result is not null; the pin test clicks the result without
// checking it.
IconicButton* PinButton(Navigator* navigator)
{
    for (wxWindow* child : navigator->GetChildren())
        if (auto* button = dynamic_cast<IconicButton*>(child))
            return button;
    return nullptr;
}

// Sends a press and then a release at the fixed point (3, 3), so the button's size is never read.
// Only the press passes true.
void Click(wxWindow* button)
{
    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(3, 3), true);
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(3, 3));
}

// Escape has three outcomes, in order. It first disarms the add tool, then ends the pin's pick of
// a lock point, and only when no tool is armed does it cancel the window.
TEST_F(RIRHostDialogRoutingTest, EscapeEndsAnArmedToolAndOtherwiseCancels)
{
    OpenImage();
    wxConfigBase::Get()->Write("Zoom", 1); // the navigator starts as loupe, with its pin
    // Build comes after the Zoom setting is written, so the window is built with that setting
    // already in place.
    Build(1, registry.get());
    Preview* preview = window->GetPreview();
    Navigator* navigator = TestView(window).GetNavigator();

    // Command 1021 arms the add button: the store's flag turns true and the preview's custom tool
    // becomes active.
    Command(wxEVT_MENU, 1021);
    bool armed = false;
    // The call's result and the flag are checked apart. The call must succeed, and the flag
    // carries the button's state.
    EXPECT_TRUE(store.GetBool("qor::Pinx.BtnAddOrreryCP", &armed));
    EXPECT_TRUE(armed);
    EXPECT_TRUE(preview->Tools().IsCustomToolActive());
    EXPECT_TRUE(Key(WXK_ESCAPE));
    EXPECT_FALSE(preview->Tools().IsCustomToolActive());
    EXPECT_TRUE(store.GetBool("qor::Pinx.BtnAddOrreryCP", &armed));
    EXPECT_FALSE(armed); // the add button pops out
    // The Escape that was spent on the tool must not also close the window.
    EXPECT_TRUE(window->IsShown());

    IconicButton* pin = PinButton(navigator);
    ASSERT_NE(pin, nullptr);
    // Clicking the pin starts picking a lock point, which also arms a custom tool on the main
    // preview.
    Click(pin);
    EXPECT_TRUE(navigator->IsPickingLockPoint());
    EXPECT_TRUE(preview->Tools().IsCustomToolActive());
    EXPECT_TRUE(Key(WXK_ESCAPE));
    EXPECT_FALSE(navigator->IsPickingLockPoint());
    EXPECT_FALSE(navigator->IsLoupeLocked());
    EXPECT_FALSE(preview->Tools().IsCustomToolActive());
    // The end code is still Open, so this Escape was also taken by the tool and not by the window.
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Open);

    // Without a tool Escape cancels: the window closes and writes nothing.
    EXPECT_TRUE(Key(WXK_ESCAPE));
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Cancelled);
    // The window is not gone right after Escape, so the test waits until the fixture's pointer
    // becomes null.
    EXPECT_TRUE(WaitUntil([this] { return window == nullptr; }));
}

TEST_F(RIRHostDialogRoutingTest, EnterGoesToTheTextFieldThatTakesItAndIsOkElsewhere)
{
    OpenImage();
    Build(1, registry.get());
    // Slider 1 of the details display feeds GlobalContrast, as the store check below shows.
    Slider* contrast = TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(1, false);
    contrast->SetFocusFromKbd();
    // Typing '2' and then '0' as characters puts 20 into the field before Enter arrives.
    for (const int key : {'2', '0'})
        SendKey(contrast, wxEVT_CHAR, key);
    EXPECT_TRUE(Key(WXK_RETURN, wxMOD_NONE, contrast)); // taken by the field
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), 20.0);
    // The window stays open because the field consumed the key.
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Open);

    // Where nothing takes it, Enter is OK.
    EXPECT_TRUE(Key(WXK_RETURN, wxMOD_NONE, window->GetPreview()));
    // Written is the end code of the OK path, against Cancelled for Escape.
    EXPECT_EQ(TestView(window).GetFinish().GetEndCode(), FinishSequence::Written);
    EXPECT_TRUE(WaitUntil([this] { return window == nullptr; }));
}

TEST_F(RIRHostDialogRoutingTest, UpAndDownWalkTheActivePointsRowsAndWrap)
{
    OpenWideImage();
    StorePoints(1);
    Build(1, registry.get());
    // The row walk below is checked only in this layout, where not all sliders are shown.
    ASSERT_FALSE(TestView(window).GetControlPointArea()->IsAllSlidersShown());
    struct Case
    {
        int row;
        int key;
        int next;
    };
    // The rows wrap through -1. Down from 3 gives -1, Up from -1 gives 3, Down from -1 gives 0,
    // and Up from 0 gives -1, so -1 sits between the last row and the first.
    for (const Case& c :
         {Case{3, WXK_DOWN, -1}, Case{-1, WXK_UP, 3}, Case{-1, WXK_DOWN, 0}, Case{0, WXK_UP, -1}})
    {
        PreviewChildGenericControlPoint* point = ActivatePoint(0, c.row);
        EXPECT_TRUE(Key(c.key, wxMOD_NONE, window->GetPreview()));
        EXPECT_EQ(point->GetFocusRow(), c.next) << c.row << " " << c.key;
    }
    // Walking the rows changes no value, so no undo step is recorded.
    EXPECT_EQ(TestView(window).GetHistory().GetStepCount(), 0u);

    // Elsewhere Up and Down move between the details sliders; other keys and windows let them pass.
    wxWindow* slider = TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(0, false);
    EXPECT_TRUE(Key(WXK_DOWN, wxMOD_NONE, slider));
    EXPECT_FALSE(Key(WXK_RIGHT, wxMOD_NONE, slider));
    // The button panel does not take Down, unlike a details slider.
    EXPECT_FALSE(Key(WXK_DOWN, wxMOD_NONE, TestView(window).GetButtonPanel()));
}

TEST_F(RIRHostDialogRoutingTest, ArrowsOnThePointStepItsValueOrMoveItEachInOneUndoStep)
{
    OpenWideImage();
    StorePoints(2);
    // Point 0 starts with hue 175 and Structure 10.7, so each step shows up as a change.
    PinxHandle hue = Handle(0);
    hue.hue = 175.0f;
    store.SetHandle(HandleName(F, 0), hue);
    store.SetDouble(HandlePartName(F, 0, "Structure"), 10.7);
    Build(1, registry.get());
    // The expected values add up from case to case. Shift+Right on row 9 lifts the hue from 175 to
    // 180. Plain Right on row 3 takes Structure from 10.7 to 11.0. Shift+Right on row -2 moves x
    // from 60 to 70 and keeps both earlier values.
    struct Case
    {
        int row;
        int key;
        int modifiers;
        float hue;
        double structure;
        std::int32_t x;
    };
    // Rows: 9 hue, 3 Structure, -2 none (the point moves).
    for (const Case& c :
         {Case{9, WXK_RIGHT, wxMOD_SHIFT, 180.0f, 10.7, 60}, Case{3, WXK_RIGHT, wxMOD_NONE, 180.0f, 11.0, 60},
          Case{-2, WXK_RIGHT, wxMOD_SHIFT, 180.0f, 11.0, 70}})
    {
        SCOPED_TRACE(c.row);
        // The step count is read before each key, so every case checks exactly one new undo step.
        const std::size_t steps = TestView(window).GetHistory().GetStepCount();
        // The point is activated again each round, so that the case's row is the focused one.
        ActivatePoint(0, c.row);
        EXPECT_TRUE(Key(c.key, c.modifiers, window->GetPreview()));
        EXPECT_EQ(Handle(0).hue, c.hue);
        EXPECT_EQ(store.GetDoubleValue("qor::Pinx.Handle[0].Structure"), c.structure);
        EXPECT_EQ(Handle(0).x, c.x);
        EXPECT_EQ(TestView(window).GetHistory().GetStepCount(), steps + 1);
    }
    EXPECT_EQ(Handle(1).hue, 0.0f); // not selected
}

TEST_F(RIRHostDialogRoutingTest, TabHidesTheSideElementsAndShowsThemAgain)
{
    OpenImage();
    Build(1, registry.get());
    // The window's own child that holds the given window.
    const auto holder = [this](wxWindow* inner)
    {
        // Climbs the parents until it reaches a direct child of the window.
        while (inner->GetParent() != window)
            inner = inner->GetParent();
        return inner;
    };
    wxWindow* columnSeparator = nullptr;
    // The column separator is the child named "separator" that is taller than it is wide. If
    // several children match, the last one is kept.
    for (wxWindow* child : window->GetChildren())
        if (child->GetName() == "separator" && child->GetSize().y > child->GetSize().x)
            columnSeparator = child;
    // Five side elements, in the order the `all` and `none` vectors compare.
    const std::vector<wxWindow*> sides = {
        window->FindWindow("FilterNamePanel"), holder(TestView(window).GetControlPointArea()),
        holder(TestView(window).GetNavigator()), columnSeparator, TestView(window).GetButtonPanel()};
    const auto sideShown = [&sides]
    {
        std::vector<bool> shown;
        for (const wxWindow* side : sides)
            shown.push_back(side->IsShown());
        return shown;
    };
    const std::vector<bool> all(5, true), none(5, false);
    EXPECT_EQ(sideShown(), all);
    // Shift+Tab is not taken and leaves every side shown.
    EXPECT_FALSE(Key(WXK_TAB, wxMOD_SHIFT));
    EXPECT_EQ(sideShown(), all);
    // Plain Tab hides all five at once, and a second Tab shows them all again.
    EXPECT_TRUE(Key(WXK_TAB));
    EXPECT_EQ(sideShown(), none);
    EXPECT_TRUE(Key(WXK_TAB));
    EXPECT_EQ(sideShown(), all);
}

TEST_F(RIRHostDialogRoutingTest, ModeKeysPickThePanelToolAndZFlipsTheZoomDirection)
{
    OpenImage();
    Build(1, registry.get());
    PreviewControlPanel* panel = TestView(window).GetControlPanel();
    struct Case
    {
        int command;
        int tool;
    };
    // Command 1012 alternates between tools 2 and 1 on each send, while 1011 and 1010 set tools 3
    // and 0 outright.
    for (const Case& c : {Case{1012, 2}, Case{1012, 1}, Case{1012, 2}, Case{1011, 3}, Case{1010, 0}})
    {
        Command(wxEVT_MENU, c.command);
        EXPECT_EQ(static_cast<int>(panel->GetTool()), c.tool) << c.command;
    }
}

// The pin's tool reports from the loupe as from the main preview: releasing it on the image locks
// the loupe there.
TEST_F(RIRHostDialogRoutingTest, ThePinToolReleasedOnTheImageLocksTheLoupe)
{
    OpenImage();
    wxConfigBase::Get()->Write("Zoom", 1);
    Build(1, registry.get());
    Navigator* navigator = TestView(window).GetNavigator();
    Click(PinButton(navigator));
    ASSERT_TRUE(navigator->IsPickingLockPoint());

    // The point travels as client data, so it must outlive the event. It does, because
    // ProcessEvent handles the event synchronously while `point` is still in scope.
    wxPoint point(40, 30);
    wxCommandEvent released(wxEVT_COMMAND_ENTER, 1002);
    released.SetInt(6);
    released.SetExtraLong(1);
    released.SetClientData(&point);
    released.SetString("WUX_3_0.Ctrl.View.Pin");
    // The event is processed directly rather than queued, so the checks right after it already see
    // its effect.
    window->GetEventHandler()->ProcessEvent(released);
    EXPECT_TRUE(navigator->IsLoupeLocked());
    // The loupe centre equals the released point exactly.
    EXPECT_EQ(navigator->GetLoupeCentre(), point);
    // Locking the loupe also ends the pick and disarms the tool.
    EXPECT_FALSE(window->GetPreview()->Tools().IsCustomToolActive());

    // A second click on the pin unlocks the loupe.
    Click(PinButton(navigator));
    EXPECT_FALSE(navigator->IsLoupeLocked());
}
TEST_F(RIRHostDialogRoutingTest, ControlWithPlusOrMinusZoomsAndThePlainKeyPassesOn)
{
    OpenWideImage();
    wxConfigBase::Get()->Write("ZoomDefault", 0L); // 100 %
    Build(1, registry.get());
    Preview* preview = window->GetPreview();
    const auto zoom = [preview]
    {
        int numerator = 0, denominator = 0;
        // GetZoom returns the zoom as a fraction, and the lambda turns it into one ratio for
        // comparison.
        preview->GetZoom(&numerator, &denominator);
        return static_cast<double>(numerator) / denominator;
    };
    const double start = zoom();
    // '=' without Control is not taken, and the zoom stays where it was.
    EXPECT_FALSE(Key('='));
    EXPECT_EQ(zoom(), start);
    EXPECT_TRUE(Key('=', wxMOD_CONTROL));
    EXPECT_GT(zoom(), start);
    EXPECT_TRUE(Key('-', wxMOD_CONTROL));
    // One step in and one step out return exactly to the starting zoom.
    EXPECT_EQ(zoom(), start);
}

// Control+P shows the original image and then the edited one again.
TEST_F(RIRHostDialogRoutingTest, ThePreviewKeySwitchesBetweenTheEditedAndTheOriginalImage)
{
    OpenImage();
    // With this default the preview starts in Effect, which the assertion below confirms before
    // toggling.
    wxConfigBase::Get()->Write("PreviewModeDefault", 1L);
    Build(1, registry.get());
    ASSERT_EQ(window->GetPreview()->GetViewMode(), PreviewViewMode::Effect);
    // Command 5109 switches between Effect and Original on each send.
    Command(wxEVT_MENU, 5109);
    EXPECT_EQ(window->GetPreview()->GetViewMode(), PreviewViewMode::Original);
    Command(wxEVT_MENU, 5109);
    EXPECT_EQ(window->GetPreview()->GetViewMode(), PreviewViewMode::Effect);
}

TEST_F(RIRHostDialogRoutingTest, LeavingFullScreenKeepsTheWindowAtLeastItsMinimum)
{
    OpenImage();
    Build(1, registry.get());
    // Command 5112 toggles full screen, so sending it twice returns the window to its normal
    // state.
    Command(wxEVT_MENU, 5112);
    EXPECT_TRUE(window->IsFullScreen());
    Command(wxEVT_MENU, 5112);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_GE(window->GetSize().x, 800);
    EXPECT_GE(window->GetSize().y, 600);
}
// A control without a handler of its own writes its integer under its name; names of no known
// filter and no view are ignored.
TEST_F(RIRHostDialogRoutingTest, AnUnhandledControlWritesItsIntegerAndUnknownNamesNothing)
{
    OpenImage();
    Build(1, registry.get());
    struct Case
    {
        const char* name;
        bool written;
    };
    // Only the name that carries the window's own filter prefix is written. The other filter's
    // name, the view name and the bare name all read back as 0.
    for (const Case& c : {Case{"qor::Pinx.Level", true}, Case{"other::Filter.Level", false},
                          Case{"WUX_3_0.Ctrl.View.Level", false}, Case{"Level", false}})
    {
        wxCommandEvent choice(wxEVT_CHOICE, 4321);
        choice.SetInt(3);
        // The name goes to the router as its own argument, beside the event.
        TestView(window).Routing()->RouteControlEvent(choice, c.name);
        EXPECT_EQ(store.GetIntValue(c.name), c.written ? 3 : 0) << c.name;
    }
    // Writing a control's integer records no undo step.
    EXPECT_TRUE(Steps().empty());
}
} // namespace
