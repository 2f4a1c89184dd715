// The main window's commands on whole control points and groups, over real on-image points.
#include "cppanels/CPDetailsdisplay.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/ModalAnswer.h"
#include "mainwindow/tests/PointCommandsTestSupport.h"
#include "preview/Navigator.h"
#include "widgets/controls/EditText.h"
#include "widgets/controls/RadioButtonBar.h"
#include "widgets/controls/Slider.h"
#include "widgets/windows/MessageDialog.h"

namespace
{
using Id = std::vector<int>;

// Adds two helpers to PointCommandsTest: one reads every stored point's group, and one writes
// small JPEG files for the tests that need a real image under the points.
class RIRHostDialogPointsTest : public PointCommandsTest
{
protected:
    // Reads the stored group of each id from 0 to HandleCount() - 1, so the vector's positions
    // match point ids; lone points show as -1, as in {3, 3, -1, 3, -1} after a duplication.
    std::vector<int> Groups() const
    {
        std::vector<int> groups;
        for (int id = 0; id < HandleCount(); ++id)
            groups.push_back(StoredGroup(id));
        return groups;
    }
    // A 200 x 150 JPEG; an empty colour makes it grey, one channel, in the fixture's pattern.
    std::string Image(const std::string& name, std::vector<std::uint8_t> colour = {})
    {
        fixtures::JpegFixture jpeg;
        jpeg.width = 200;
        jpeg.height = 150;
        // A colour of three bytes makes a three-channel image; an empty one keeps one channel and
        // leaves pixels empty, so the fixture's own grey pattern is written.
        jpeg.components = colour.empty() ? 1 : static_cast<int>(colour.size());
        // Appends the colour once per pixel, 200 * 150 = 30000 times, giving 90000 bytes for {220,
        // 120, 20}; with an empty colour the loop condition fails at once.
        for (std::uint32_t i = 0; !colour.empty() && i < jpeg.width * jpeg.height; ++i)
            jpeg.pixels.insert(jpeg.pixels.end(), colour.begin(), colour.end());
        const std::string path = scratch_.File(name);
        fixtures::WriteJpeg(path, jpeg);
        return path;
    }
};

// Each arming of the add tool places at most one point, and only for a press on the image itself.
TEST_F(RIRHostDialogPointsTest, TheAddToolPlacesOnePointPerArmingAndOnlyOnTheImage)
{
    BuildWith({});
    Preview* preview = window->GetPreview();

    // A second click on the add button releases and re-arms the tool.
    ClickAdd();
    // The first click arms the tool and the second releases and arms it again, so the button must
    // still read pressed afterwards.
    ClickAdd();
    EXPECT_TRUE(Pressed("BtnAddOrreryCP"));
    EXPECT_TRUE(preview->Tools().IsCustomToolActive());
    // The press alone creates the point and pops the button, before any release arrives.
    SendMouse(preview, wxEVT_LEFT_DOWN, OnImage(), true);
    RunPendingEvents();
    EXPECT_EQ(PointCount(), 1u);
    EXPECT_FALSE(Pressed("BtnAddOrreryCP")); // pops out with the press
    SendMouse(preview, wxEVT_LEFT_UP, OnImage());
    RunPendingEvents();
    EXPECT_FALSE(preview->Tools().IsCustomToolActive());
    // The tool ended with the release above, so this further press and release on the image must
    // leave the count at one.
    PressAndRelease(preview, OnImage()); // the tool placed its one point
    EXPECT_EQ(PointCount(), 1u);

    // Released outside the image: the tool ends without a point.
    ClickAdd();
    // Pressing and releasing beside the image ends the tool too, without creating anything.
    PressAndRelease(preview, OffImage());
    EXPECT_EQ(PointCount(), 1u);
    EXPECT_FALSE(Pressed("BtnAddOrreryCP"));
    EXPECT_FALSE(preview->Tools().IsCustomToolActive());

    // The loupe takes the tool under the button's name: its press places nothing, its release
    // ends the tool.
    Navigator* navigator = TestView(window).GetNavigator();
    // In loupe mode the add button's tool is also armed on the navigator's preview; a press 5
    // pixels inside its image area must not create a point.
    navigator->SetLoupeMode(true, true);
    ClickAdd();
    PressAndRelease(navigator->GetPreview(),
                    navigator->GetPreview()->GetImageArea().GetTopLeft() + wxPoint(5, 5));
    EXPECT_EQ(PointCount(), 1u);
    EXPECT_FALSE(Pressed("BtnAddOrreryCP"));

    // Ids stay 0 to count - 1 through deletions and additions.
    Select({0});
    // Duplicating point 0 gives ids 0 and 1; deleting 0 and adding one more must give 0 and 1
    // again, not 1 and 2.
    Run(RIRHostDialogId::Duplicate);
    Select({0});
    ClickDelete();
    ClickAdd();
    PressAndRelease(preview, OnImage());
    EXPECT_EQ(Ids(), (Id{0, 1}));
    EXPECT_EQ(HandleCount(), 2);
}

TEST_F(RIRHostDialogPointsTest, NewPointsTakeTheDefaultSizeAndPastesTheCopiedOne)
{
    struct Case
    {
        long choice;
        float size;
    };
    // The assertions below read this stored point back as brightness 10, contrast 20, hue 30 and
    // size 60, with no group.
    BuildWith({{40, 40, -1, 10.0f, 20.0f, 30.0f, 60.0f}});
    // Config choices 0, 1 and 2 give sizes 25, 50 and 75; the out-of-range choice 7 must fall back
    // to 25.
    for (const Case& c : {Case{0, 25.0f}, Case{1, 50.0f}, Case{2, 75.0f}, Case{7, 25.0f}})
    {
        // Written before each addition, so each new point is created under that case's setting.
        wxConfigBase::Get()->Write("CPSizeDefault", c.choice);
        TestView(window).Points()->Placement().AddControlPointAt("qor::Pinx", wxPoint(50, 60));
        const PinxHandle added = Handle(HandleCount() - 1);
        EXPECT_EQ(added.size, c.size) << c.choice;
        EXPECT_EQ(wxPoint(added.x, added.y), wxPoint(50, 60));
        EXPECT_EQ(added.brightness, 0.0f);
    }

    // The copy keeps the size and the values, never the place or the group.
    Select({0});
    // Copying point 0 fills the clipboard that the paste tool places from.
    Run(RIRHostDialogId::CopyPoint);
    TestView(window).Points()->Placement().PasteControlPointAt("qor::Pinx", wxPoint(70, 80));
    const PinxHandle pasted = Handle(HandleCount() - 1);
    EXPECT_EQ(pasted.size, 60.0f);
    EXPECT_EQ(pasted.brightness, 10.0f);
    EXPECT_EQ(pasted.contrast, 20.0f);
    EXPECT_EQ(pasted.hue, 30.0f);
    EXPECT_EQ(wxPoint(pasted.x, pasted.y), wxPoint(70, 80));
    // The paste keeps the copied size 60, not the default, but the point joins no group.
    EXPECT_EQ(StoredGroup(HandleCount() - 1), -1);
}

// Arming the paste tool used to leave the add button pressed behind it.
TEST_F(RIRHostDialogPointsTest, PasteWhileTheAddToolIsArmedPopsTheAddButton)
{
    BuildWith({{40, 40, -1, 10.0f}});
    // With an empty clipboard the paste command must arm no tool at all.
    Run(RIRHostDialogId::PastePoint); // nothing copied yet: nothing armed
    EXPECT_FALSE(window->GetPreview()->Tools().IsCustomToolActive());

    Select({0});
    Run(RIRHostDialogId::CopyPoint);
    ClickAdd();
    // Arming paste while add is armed must swap the buttons: add pops out and paste stays pressed.
    Run(RIRHostDialogId::PastePoint);
    EXPECT_FALSE(Pressed("BtnAddOrreryCP"));
    EXPECT_TRUE(Pressed("PasteOrreryCP"));
    PressAndRelease(window->GetPreview(), OnImage());
    ASSERT_EQ(PointCount(), 2u);
    EXPECT_EQ(Handle(1).brightness, 10.0f);
    EXPECT_FALSE(Pressed("PasteOrreryCP"));
    // The pasted point ends up as the only selected point.
    EXPECT_TRUE(Point(1)->IsSelected());
    EXPECT_FALSE(Point(0)->IsSelected());
}

TEST_F(RIRHostDialogPointsTest, DuplicatesGoRightAndDownWithinTheImageAndJoinTheGroup)
{
    // Points 0 and 1 form group 0 and point 2 is lone; the copies of 1 and 2 become ids 3 and 4.
    BuildWith({{100, 60, 0}, {190, 140, 0}, {10, 10}});
    Select({1, 2});
    Run(RIRHostDialogId::Duplicate);
    ASSERT_EQ(HandleCount(), 5);
    // The copies move 30 pixels right and down, as (10, 10) to (40, 40) shows; (190, 140) would
    // reach (220, 170), so it is held at (199, 149).
    EXPECT_EQ(wxPoint(Handle(3).x, Handle(3).y), wxPoint(199, 149)); // held at the edges
    EXPECT_EQ(wxPoint(Handle(4).x, Handle(4).y), wxPoint(40, 40));
    // Only the copies stay selected: the member's copy, selected without its head, leads the group.
    EXPECT_EQ(Groups(), (Id{3, 3, -1, 3, -1}));
    EXPECT_FALSE(Point(1)->IsSelected());
    EXPECT_TRUE(Point(3)->IsSelected());
    EXPECT_TRUE(Point(4)->IsSelected());
}

TEST_F(RIRHostDialogPointsTest, DeletingRenumbersTheLaterPointsAndTheirGroups)
{
    BuildWith({{10, 10}, {20, 20}, {30, 30, 2}, {40, 40, 2}});
    Select({1});
    // Select All selects every point, whatever was selected before.
    Run(RIRHostDialogId::SelectAll); // ends nothing armed, selects all
    EXPECT_EQ(TestView(window).Points()->GetSelectedControlPoints("qor::Pinx").size(), 4u);
    Select({1});
    // A single selected point is deleted without a confirmation box.
    ClickDelete(); // one point: no question
    EXPECT_EQ(HandleCount(), 3);
    EXPECT_EQ(Ids(), (Id{0, 1, 2}));
    EXPECT_EQ(Handle(1).x, 30);
    EXPECT_EQ(Handle(2).x, 40);
    // No stored parameter is left under the old name of index 3 once the later points move down.
    EXPECT_EQ(store.BeginWithPrefix(Name(3)), store.End());
    // The group headed by 2 becomes group 1, because its head moved from id 2 to id 1, and the
    // on-image point follows.
    EXPECT_EQ(Groups(), (Id{-1, 1, 1}));
    EXPECT_EQ(Point(2)->GetGroupId(), 1);
}

// What the details display shows for the selection: "-" where the selected points differ, a Reset
// tooltip that names what Reset works on, and the slider-set toggle lit on the set shown.
TEST_F(RIRHostDialogPointsTest, TheDetailsDisplayShowsDifferingValuesAsADashAndSaysWhatResetDoes)
{
    BuildWith({{10, 10, -1, 10.0f}, {120, 100, -1, 30.0f}});
    CPDetailsdisplay* details = TestView(window).GetControlPointArea()->GetDetailsDisplay();
    // Reads the value text of one slider in whichever slider set is shown now, compact or all.
    const auto shown = [details](int index)
    { return details->GetSlider(index, details->IsAllSlidersShown())->GetValueField().GetText(); };
    // The segment drawn brighter beside its icon.
    const auto lit = [details]
    {
        // Compares the red of one pixel in the first segment with one 3 pixels into the second,
        // both on row 9. It returns -1 when they match (nothing lit), 0 when the first is brighter
        // and 1 when the second is.
        const wxImage look = PaintControl(*details->GetSliderSetToggle());
        const int left = PixelAt(look, 3, 9).Red();
        const int right = PixelAt(look, RadioBarGeometry::SegmentRect(1, 2).x + 3, 9).Red();
        return left == right ? -1 : left > right ? 0 : 1;
    };
    for (const bool all : {false, true})
    {
        // With nothing selected the display is in global mode, and switching sets there must still
        // light the matching segment.
        TestView(window).GetControlPointArea()->ShowSliderSet(all);
        EXPECT_EQ(lit(), all ? 1 : 0) << "global mode, all sliders " << all;
    }
    const wxString selectedTip = Localize("@RIRHost.Toolbar.ResetButton.Tooltip");
    const wxString globalTip = Localize("@RIRHost.Toolbar.ResetButton.Tooltip_Global");
    // The two tooltips must differ, or the tooltip checks below could not tell the modes apart.
    ASSERT_NE(selectedTip, globalTip);
    EXPECT_EQ(details->GetResetButton()->GetToolTipText(), globalTip);

    Run(RIRHostDialogId::SelectAll);
    ASSERT_FALSE(details->IsGlobalMode());
    // Brightness 10 against 30 differs, so a dash is shown; the shared contrast 0 shows as a
    // number.
    EXPECT_EQ(shown(0), "-"); // brightness 10 and 30
    EXPECT_EQ(shown(1), "0"); // the same contrast
    EXPECT_EQ(details->GetResetButton()->GetToolTipText(), selectedTip);
    // Both built points are compact, so selecting them shows the compact set and lights segment 0.
    EXPECT_FALSE(details->IsAllSlidersShown()); // both points are compact
    EXPECT_EQ(lit(), 0);

    Select({1});
    EXPECT_EQ(shown(0), "30");
    EXPECT_EQ(details->GetResetButton()->GetToolTipText(), selectedTip);

    Select({});
    // Clearing the selection is not enough: the press and release beside the points is what puts
    // the display back into global mode.
    PressAndRelease(window->GetPreview(), OffImage()); // the follow-up of a click beside the points
    ASSERT_TRUE(details->IsGlobalMode());
    EXPECT_EQ(shown(0), "0");
    EXPECT_EQ(details->GetResetButton()->GetToolTipText(), globalTip);
}

TEST_F(RIRHostDialogPointsTest, DeleteKeysRemoveTheSelectedPointUnlessAnEditedFieldTakesThem)
{
    struct Case
    {
        const char* name;
        int key;
        bool inSliderField;
        int remaining;
    };
    // Backspace, Delete and keypad Delete each remove point 1. Delete typed into a slider's value
    // field goes to the field, so all three points remain.
    for (const Case& c : {Case{"Backspace", WXK_BACK, false, 2}, Case{"Delete", WXK_DELETE, false, 2},
                          Case{"keypad Delete", WXK_NUMPAD_DELETE, false, 2},
                          Case{"Delete in a slider's value field", WXK_DELETE, true, 3}})
    {
        SCOPED_TRACE(c.name);
        BuildWith({{10, 10}, {20, 20}, {30, 30}});
        Select({1});
        wxWindow* focus = window->GetPreview();
        if (c.inSliderField)
        {
            auto* details = dynamic_cast<CPDetailsdisplay*>(
                wxWindow::FindWindowByName("qor::Pinx.Detailsdisplay", window));
            ASSERT_NE(details, nullptr);
            Slider* brightness = details->GetSlider(0, details->IsAllSlidersShown());
            brightness->SetFocusFromKbd(); // editing its value
            focus = brightness;
        }
        // The key must be reported as handled in every case, both by the preview and by the edited
        // field.
        EXPECT_TRUE(Key(c.key, wxMOD_NONE, focus));
        RunPendingEvents();
        EXPECT_EQ(HandleCount(), c.remaining);
        if (c.remaining == 2)
        {
            EXPECT_EQ(Handle(1).x, 30);
            // One undo must bring back the deleted point at index 1 with its old x of 20, so the
            // deletion was a single history step.
            Run(RIRHostDialogId::Undo); // the deletion was one step
            EXPECT_EQ(HandleCount(), 3);
            EXPECT_EQ(Handle(1).x, 20);
        }
        // The window is torn down inside the loop and the stored count cleared, so each case
        // builds from an empty set of points.
        delete window;
        window = nullptr;
        store.SetInt("qor::Pinx.HandleCount", 0);
    }
}

TEST_F(RIRHostDialogPointsTest, DeletingSeveralPointsAsksUnlessSwitchedOff)
{
    struct Case
    {
        const char* name;
        bool showWarning;
        bool answerYes;
        bool tickNotAgain;
        int boxes;
        int remaining;
        bool warningAfter;
    };
    // AnswerNextBox counts here every message box it answers, so the expected boxes check whether
    // the question was asked.
    int boxes = 0;
    for (const Case& c : {Case{"No deletes nothing", true, false, false, 1, 3, true},
                          Case{"Yes with not again stores false", true, true, true, 1, 1, false},
                          Case{"switched off: no question", false, false, false, 0, 1, false}})
    {
        SCOPED_TRACE(c.name);
        BuildWith({{10, 10}, {20, 20}, {30, 30}});
        // This setting is read back after the deletion to check what the not-again box stored.
        wxConfigBase::Get()->Write("ShowWarningDelCP", c.showWarning);
        Select({0, 2});
        boxes = 0;
        AnswerNextBox(&boxes,
                      [&c](MessageDialog& box)
                      {
                          // Ticking the box named checkBox before answering is what must turn
                          // ShowWarningDelCP off.
                          if (c.tickNotAgain)
                              ClickWindow(box.FindWindowByName("checkBox", &box));
                          ClickWindow(box.FindWindow(c.answerYes ? wxID_YES : wxID_NO));
                      });
        ClickDelete();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(HandleCount(), c.remaining);
        // The default of true means a missing entry counts as still asking.
        EXPECT_EQ(wxConfigBase::Get()->ReadBool("ShowWarningDelCP", true), c.warningAfter);
        if (c.remaining == 1)
        {
            // Deleting 0 and 2 leaves the point that was at x 20, now as id 0.
            EXPECT_EQ(Handle(0).x, 20);
        }
        delete window;
        window = nullptr;
        store.SetInt("qor::Pinx.HandleCount", 0);
    }
}

TEST_F(RIRHostDialogPointsTest, GroupingNeedsALonePointAndTouchesAtMostOneGroup)
{
    struct Case
    {
        const char* name;
        std::vector<StoredPoint> points;
        Id selected;
        int active;
        Id groups; // after the command
        Id stillSelected;
    };
    // Two lone points with brightness 5 and 7, then a pair forming group 2 that is headed by point
    // 2.
    const std::vector<StoredPoint> lonesAndGroup{
        {10, 10, -1, 5.0f}, {20, 20, -1, 7.0f}, {30, 30, 2, 9.0f}, {40, 40, 2, 9.0f}};
    // Expected outcomes: with two lone points, the active one heads them and stays selected; a
    // lone point and a member take the member's whole group under the lone point; selected members
    // of groups whose heads are unselected lead those groups, leaving the lone point 4 out;
    // members alone change nothing.
    for (const Case& c :
         {Case{"two lone points, the second active", lonesAndGroup, {0, 1}, 1, {1, 1, 2, 2}, {1}},
          Case{"a lone point with a member", lonesAndGroup, {0, 3}, 0, {0, -1, 0, 0}, {0}},
          // The selected members lead their groups, whose heads were not selected.
          Case{"two groups",
               {{10, 10, 0}, {20, 20, 0}, {30, 30, 2}, {40, 40, 2}, {50, 50}},
               {1, 3, 4},
               4,
               {1, 1, 3, 3, -1},
               {1, 3, 4}},
          Case{"members only", lonesAndGroup, {2, 3}, 2, {-1, -1, 2, 2}, {2, 3}}})
    {
        SCOPED_TRACE(c.name);
        BuildWith(c.points);
        Select(c.selected);
        for (PreviewChildGenericControlPoint* point :
             TestView(window).Points()->GetControlPoints("qor::Pinx"))
            point->SetActiveState(point->GetId() == c.active);
        Run(RIRHostDialogId::Group);
        EXPECT_EQ(Groups(), c.groups);
        Id selected;
        for (PreviewChildGenericControlPoint* point :
             TestView(window).Points()->GetSelectedControlPoints("qor::Pinx"))
            selected.push_back(point->GetId());
        EXPECT_EQ(selected, c.stillSelected);
        // Picks the "a lone point with a member" case: the group members 2 and 3 take the new
        // head's brightness 5, while point 1, left out, keeps 7.
        if (c.groups[0] == 0 && c.name[0] == 'a')
        {
            // Everyone takes the lone head's values.
            for (int id = 1; id < 4; ++id)
                EXPECT_EQ(Handle(id).brightness, id == 1 ? 7.0f : 5.0f) << id;
        }
        delete window;
        window = nullptr;
    }
}

TEST_F(RIRHostDialogPointsTest, UngroupingLeavesTheRestHeadedByTheirFirstPoint)
{
    struct Case
    {
        const char* name;
        std::vector<StoredPoint> points;
        Id selected;
        Id groups;
    };
    for (const Case& c :
         {Case{"member 1 of 0, 1, 2", {{10, 10, 0}, {20, 20, 0}, {30, 30, 0}}, {1}, {0, -1, 0}},
          Case{"the head of a pair", {{10, 10, 0}, {20, 20, 0}}, {0}, {-1, -1}},
          Case{"the member of a pair", {{10, 10, 0}, {20, 20, 0}}, {1}, {-1, -1}}})
    {
        SCOPED_TRACE(c.name);
        BuildWith(c.points);
        Select(c.selected);
        Run(RIRHostDialogId::Ungroup);
        EXPECT_EQ(Groups(), c.groups);
        // The stored groups and the groups held by the on-image points must agree after
        // ungrouping.
        for (int id = 0; id < HandleCount(); ++id)
            EXPECT_EQ(Point(id)->GetGroupId(), c.groups[static_cast<std::size_t>(id)]) << id;
        delete window;
        window = nullptr;
    }
}

TEST_F(RIRHostDialogPointsTest, DeletingAHeadLeavesItsGroupToTheFirstRemainingMember)
{
    BuildWith({{10, 10, 0}, {20, 20, 0}, {30, 30, 0}});
    Select({0});
    ClickDelete();
    // After head 0 is deleted, the old points 1 and 2 become ids 0 and 1, and the group is headed
    // by the first of them.
    EXPECT_EQ(Groups(), (Id{0, 0}));
    EXPECT_EQ(Point(0)->GetGroupId(), 0);
    EXPECT_EQ(Point(1)->GetGroupId(), 0);
}

// The clipboard outlives the image: a point copied on one image is pasted on the next.
TEST_F(RIRHostDialogPointsTest, APointCopiedOnOneImageIsPastedOnTheNext)
{
    Start(2);
    // The assertions read these aggregate values back as size 60, hue 30, brightness 12 and
    // contrast 34, placed at (50, 40).
    const PinxHandle copied{3, 1, 50, 40, 60.0f, 30.0f, 0, 12.0f, 0, 34.0f, 0, 0, 0, 0, 0};
    ASSERT_NE(TestView(window).Points()->CreateControlPoint("qor::Pinx", copied, 0.0, 0.0, -1,
                                                            wxPoint(50, 40), wxPoint(200, 150), -1, true,
                                                            ControlHandle()),
              nullptr);
    Select({0});
    Run(RIRHostDialogId::CopyPoint);
    // Stepping to the next image starts with no points, while the clipboard still holds the copy.
    Step(RIRHostDialogId::Next);
    ASSERT_EQ(PointCount(), 0u);
    Run(RIRHostDialogId::PastePoint);
    PressAndRelease(window->GetPreview(), OnImage());
    ASSERT_EQ(PointCount(), 1u);
    const PinxHandle pasted = Handle(0);
    EXPECT_EQ(pasted.size, 60.0f);
    EXPECT_EQ(pasted.hue, 30.0f);
    EXPECT_EQ(pasted.brightness, 12.0f);
    EXPECT_EQ(pasted.contrast, 34.0f);
}

// A picked colour reaches the selected head; its members take the head's hue, saturation,
// brightness, warmth, red, green and blue, but keep their own contrast.
TEST_F(RIRHostDialogPointsTest, TheEyedropperOnAGreyImageStoresAGreyAndMembersKeepTheirContrast)
{
    // Both points share group 0; the member's contrast of 40 must survive the colour that is
    // picked for the head.
    BuildWith({{50, 50, 0, 10.0f, 10.0f, 30.0f}, {80, 80, 0, 0.0f, 40.0f, 0.0f}}, Image("grey.jpg"));
    Activate();
    // Waits until the worker is idle and a colour can be sampled, so the eyedropper has a result
    // to read.
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            ColourValue sample{};
            return !TestView(window).IsWorkerBusy() &&
                   TestView(window).Points()->SampleImageColour(wxPoint(20, 15), &sample, true);
        }));
    Select({0});
    Click(TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetEyedropperButton());
    // Read at the press: the swatch shows the points' own colours again once the worker reports.
    SendMouse(window->GetPreview(), wxEVT_LEFT_DOWN, OnImage(), true);

    wxColour picked;
    ASSERT_TRUE(store.GetColor("qor::Pinx.Detailsdisplay.colorpicker", &picked));
    ASSERT_TRUE(picked.IsOk());
    // On a grey image all three channels of the picked colour are equal.
    EXPECT_EQ(picked.Red(), picked.Green());
    EXPECT_EQ(picked.Green(), picked.Blue());
    const PinxHandle head = Handle(0);
    const PinxHandle member = Handle(1);
    EXPECT_EQ(member.hue, head.hue);
    EXPECT_EQ(member.brightness, head.brightness);
    // The member takes the head's colour values but keeps its own contrast, both in the store and
    // on the point.
    EXPECT_EQ(member.contrast, 40.0f);
    EXPECT_EQ(Point(1)->GetValueByName("contrast"), 40.0);
    SendMouse(window->GetPreview(), wxEVT_LEFT_UP, OnImage());
}

// The points sample in the colour model of the image on display, not in the one the window was
// built with: after a grey image, an orange one samples orange.
TEST_F(RIRHostDialogPointsTest, SamplesAfterAGreyImageTakeTheNextImagesColours)
{
    Open({Image("grey.jpg"), Image("orange.jpg", {220, 120, 20})});
    Build(2, registry.get());
    Activate();
    // The grey image must finish first, so that what the sample below reads belongs to the image
    // stepped to.
    ASSERT_TRUE(WaitUntil([this] { return !TestView(window).IsWorkerBusy(); }));
    Step(RIRHostDialogId::Next);

    ColourValue sample{};
    ASSERT_TRUE(WaitUntil(
        [this, &sample]
        {
            return !TestView(window).IsWorkerBusy() &&
                   TestView(window).Points()->SampleImageColour(wxPoint(20, 15), &sample, false);
        }));
    // The tolerance of 8 allows for JPEG compression on the orange {220, 120, 20} the file was
    // written with.
    EXPECT_NEAR(sample.rgb[0], 220, 8);
    EXPECT_NEAR(sample.rgb[1], 120, 8);
    EXPECT_NEAR(sample.rgb[2], 20, 8);
}

// The eyedropper stays armed, on the loupe too, until its tool is released.
TEST_F(RIRHostDialogPointsTest, TheEyedropperIsArmedUntilItsToolIsReleased)
{
    BuildWith({{50, 50}});
    TestView(window).GetNavigator()->SetLoupeMode(true, true);
    Select({0});
    Click(TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetEyedropperButton());
    // Arming the eyedropper arms a custom tool on both the main preview and the loupe.
    EXPECT_TRUE(window->GetPreview()->Tools().IsCustomToolActive());
    EXPECT_TRUE(TestView(window).GetNavigator()->GetPreview()->Tools().IsCustomToolActive());
    SendMouse(window->GetPreview(), wxEVT_LEFT_DOWN, OnImage(), true);
    RunPendingEvents();
    // A press alone does not end the eyedropper; only the release below does.
    EXPECT_TRUE(window->GetPreview()->Tools().IsCustomToolActive());
    SendMouse(window->GetPreview(), wxEVT_LEFT_UP, OnImage());
    RunPendingEvents();
    EXPECT_FALSE(window->GetPreview()->Tools().IsCustomToolActive());
}
} // namespace
