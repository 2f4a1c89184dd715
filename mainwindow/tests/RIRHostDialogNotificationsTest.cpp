// The on-image points' notifications through the real object lists, the preview and the pending
// queue, and the one undo step each user operation leaves.
#include "adjustments/AdjustmentIndex.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/tests/HostDialogPoints.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "params/PinxHandleParam.h"
#include "preview/ControlPointLayout.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildEvent.h"
#include "widgets/controls/BigIconicButton.h"

namespace
{
class RIRHostDialogNotificationsTest : public HostDialogPointsTest
{
protected:
    // Where a point's marker is in the preview window.
    wxPoint MarkerOf(const PreviewChildGenericControlPoint* point) const
    {
        return point->ScreenPosition(Preview()->GetViewInfo(0)) + Preview()->GetImageArea().GetTopLeft();
    }
    ::Preview* Preview() const { return window->GetPreview(); }
    // Where the knob of the point's first value slider is in the preview window.
    wxPoint SliderKnobOf(const PreviewChildGenericControlPoint& point, const PreviewViewInfo& view) const
    {
        const wxPoint marker = point.ScreenPosition(view);
        for (int y = marker.y - 160; y <= marker.y + 160; ++y)
            for (int x = marker.x - 160; x <= marker.x + 160; ++x)
            {
                int index = -1;
                if (point.HitTestPart({x, y}, view, true, &index) == PartSliderKnob)
                    return wxPoint(x, y) + Preview()->GetImageArea().GetTopLeft();
            }
        ADD_FAILURE() << "no value slider shown";
        return marker;
    }
    // The wide image in three bands of colour, red, green and blue from the left, one under each of
    // the points StorePoints makes.
    void OpenBandedImage()
    {
        fixtures::JpegFixture jpeg;
        jpeg.width = 600;
        jpeg.height = 400;
        for (uint32_t x = 0; x < jpeg.width; ++x) // one row, repeated down the image
            for (uint32_t band = 0; band < 3; ++band)
                jpeg.pixels.push_back(x / 200 == band ? 200 : 30);
        const std::string path = scratch_.File("bands.jpg");
        fixtures::WriteJpeg(path, jpeg);
        Open({path});
    }
    void Press(wxPoint at, int modifiers = 0)
    {
        SendMouse(Preview(), wxEVT_MOTION, at, false, modifiers);
        SendMouse(Preview(), wxEVT_LEFT_DOWN, at, true, modifiers);
    }
    void Move(wxPoint at, int modifiers = 0) { SendMouse(Preview(), wxEVT_MOTION, at, true, modifiers); }
    void Release(wxPoint at, int modifiers = 0)
    {
        SendMouse(Preview(), wxEVT_LEFT_UP, at, false, modifiers);
        RunPendingEvents();
    }
    // A notification of the main preview, as the preview sends it.
    void Notify(int code, long extra, void* data)
    {
        wxCommandEvent event(wxEVT_COMMAND_ENTER, Preview()->GetId());
        event.SetEventObject(Preview());
        event.SetInt(code);
        event.SetExtraLong(extra);
        event.SetClientData(data);
        Preview()->GetEventHandler()->ProcessEvent(event);
    }
    static std::vector<wxString> Names(const HistoryStep& step)
    {
        std::vector<wxString> names;
        for (const ParameterHistoryEntry& entry : step)
            names.push_back(entry.GetName());
        return names;
    }
    static bool Holds(const HistoryStep& step, const wxString& name)
    {
        const std::vector<wxString> names = Names(step);
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(RIRHostDialogNotificationsTest, DraggingTwoSelectedPointsStoresBothInOneStep)
{
    OpenWideImage();
    StorePoints(2);
    Build(1, registry.get());
    Point(0)->Select(true);
    Point(1)->Select(true);
    RunPendingEvents();
    const wxPoint at = MarkerOf(Point(0));
    Press(at);
    Move(at + wxPoint(6, 4));
    Move(at + wxPoint(12, 8));
    Release(at + wxPoint(12, 8));

    const wxPoint moved = Point(0)->GetPosition();
    EXPECT_EQ(moved, wxPoint(72, 68));
    EXPECT_EQ(Handle(0).x, moved.x);
    EXPECT_EQ(Handle(0).y, moved.y);
    wxPoint position, imageSize;
    EXPECT_TRUE(store.GetPoint(HandlePartName(F, 0, "CPPos"), &position));
    EXPECT_EQ(position, moved);
    for (int k : {0, 1})
    {
        EXPECT_TRUE(store.GetPoint(HandlePartName(F, k, "ImgSize"), &imageSize));
        EXPECT_EQ(imageSize, wxPoint(600, 400));
    }
    EXPECT_EQ(Handle(1).x, 260);
    const std::vector<HistoryStep> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    for (const wxString& name : {HandleName(F, 0), HandlePartName(F, 0, "CPPos"),
                                 HandlePartName(F, 0, "ImgSize"), HandlePartName(F, 1, "ImgSize")})
        EXPECT_TRUE(Holds(steps[0], name)) << name;
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
}

// Head 0 and member 1 selected, member 2 not: an edit of the member is carried to member 2 only;
// the head, being selected, is stored with its own values.
TEST_F(RIRHostDialogNotificationsTest, AnEditedMemberLeadsTheUnselectedMembersButNotItsHead)
{
    OpenWideImage();
    StorePoints(3);
    for (int k : {0, 1, 2})
        store.SetInt(HandlePartName(F, k, "ParentCP"), 0);
    Build(1, registry.get());
    Point(0)->Select(true);
    Point(1)->Select(true);
    RunPendingEvents();
    Point(1)->SetValue(0, 55.0);
    Point(1)->SetValue(IndexOf(AdjustmentIndex::Structure), 3.0);
    PreviewChildObjectList* list = TestView(window).GetObjectList(0);
    list->NotifyUpdate(Point(1), nullptr, true, false, 0);
    list->NotifyUpdate(Point(1), nullptr, true, true, 0);
    RunPendingEvents();

    EXPECT_EQ(Handle(1).brightness, 55.0f);
    EXPECT_EQ(Handle(2).brightness, 55.0f);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 2, "Structure")), 3.0);
    EXPECT_EQ(Point(2)->GetValue(0), 55.0); // the member's point follows its parameters
    EXPECT_EQ(Handle(0).brightness, 0.0f);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 0, "Structure")), 0.0);
    EXPECT_EQ(Steps().size(), 1u);
}

// Each move of a shift-drag is its own step, measured from where the objects were when it began.
TEST_F(RIRHostDialogNotificationsTest, EveryShiftDragMoveIsAStepOfItsOwn)
{
    OpenWideImage();
    StorePoints(2);
    Build(1, registry.get());
    const wxPoint at = MarkerOf(Point(0));
    Press(at, wxMOD_SHIFT);
    Move(at + wxPoint(10, 0), wxMOD_SHIFT);
    Move(at + wxPoint(20, 5), wxMOD_SHIFT);
    Release(at + wxPoint(20, 5), wxMOD_SHIFT);

    EXPECT_TRUE(Point(0)->IsSelected());
    EXPECT_EQ(Point(0)->GetPosition(), wxPoint(80, 65));
    EXPECT_EQ(Handle(0).x, 80);
    EXPECT_EQ(Handle(0).y, 65);
    EXPECT_EQ(Handle(1).x, 260);
    const std::vector<HistoryStep> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    for (const HistoryStep& step : steps)
    {
        EXPECT_TRUE(Holds(step, HandleName(F, 0)));
        EXPECT_FALSE(Holds(step, HandleName(F, 1)));
    }
}

// Showing only the dragged point's mask is no edit: the users' inking comes back as it was, and
// the step records the handle with the inking it had, so undoing it shows no mask.
TEST_F(RIRHostDialogNotificationsTest, AControlSizeDragRecordsTheInkingTheUserSet)
{
    OpenWideImage();
    StorePoints(2);
    PinxHandle inked = Handle(0);
    inked.inking = 1;
    store.SetHandle(HandleName(F, 0), inked);
    Build(1, registry.get());
    Point(1)->Select(true);
    RunPendingEvents();
    const PreviewViewInfo view = Preview()->GetViewInfo(0);
    const wxPoint marker = Point(1)->ScreenPosition(view);
    const wxPoint knob = wxPoint(Point(1)->KnobCentreX(PartSizeKnob, marker, view), marker.y) +
                         Preview()->GetImageArea().GetTopLeft();
    Press(knob);
    Move(knob + wxPoint(8, 0), wxMOD_CONTROL);
    RunPendingEvents();
    EXPECT_EQ(Handle(0).inking, 0); // only the dragged point's mask shows
    EXPECT_EQ(Handle(1).inking, 1);
    Move(knob + wxPoint(16, 0), wxMOD_CONTROL);
    Release(knob + wxPoint(16, 0), wxMOD_CONTROL);

    EXPECT_GT(Handle(1).size, 10.0f);
    EXPECT_EQ(Handle(0).inking, 1);
    EXPECT_EQ(Handle(1).inking, 0);
    const std::vector<HistoryStep> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FALSE(Holds(steps[0], HandleName(F, 0)));
    for (const ParameterHistoryEntry& entry : steps[0])
        if (entry.GetName() == HandleName(F, 1))
            for (const ParamObjectPtr& value : {entry.GetOldValue(), entry.GetNewValue()})
            {
                const auto* handle = dynamic_cast<const ParamObjects::PinxHandleParam*>(value.get());
                ASSERT_NE(handle, nullptr);
                EXPECT_EQ(handle->GetValue()->inking, 0);
            }
}

// The copy an Alt-drag makes is dragged in the same step that creates it.
TEST_F(RIRHostDialogNotificationsTest, AnAltDragCopyJoinsTheDragsStep)
{
    OpenWideImage();
    StorePoints(1);
    Build(1, registry.get());
    const wxPoint at = MarkerOf(Point(0));
    Press(at, wxMOD_ALT);
    Move(at + wxPoint(20, 10), wxMOD_ALT);
    Release(at + wxPoint(20, 10), wxMOD_ALT);

    ASSERT_EQ(Ids(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Point(0)->GetPosition(), wxPoint(60, 60));
    EXPECT_EQ(Handle(0).x, 60);
    EXPECT_EQ(Point(1)->GetPosition(), wxPoint(80, 70));
    EXPECT_EQ(Handle(1).x, 80);
    EXPECT_EQ(Handle(1).brightness, Handle(0).brightness);
    EXPECT_EQ(store.GetIntValue(F + ".HandleCount"), 2);
    const std::vector<HistoryStep> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].front().GetKind(), ControlPointAdded);
    EXPECT_EQ(steps[0].front().GetName(), HandleName(F, 1));
    EXPECT_EQ(steps[0].back().GetKind(), ValueChanged);
}

// Lone points 0 and 1, head 2 with member 3.
TEST_F(RIRHostDialogNotificationsTest, TheSelectionDecidesGroupingTheActivePointAndTheDetailsMode)
{
    OpenBandedImage();
    StorePoints(4);
    store.SetInt(HandlePartName(F, 2, "ParentCP"), 2);
    store.SetInt(HandlePartName(F, 3, "ParentCP"), 2);
    Build(1, registry.get());
    // The worker measures each point's colour on its band.
    ASSERT_TRUE(WaitUntilSettled());
    RIRHostFilterControlPointArea* area = TestView(window).GetControlPointArea();
    struct Case
    {
        int select;
        bool group, ungroup;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.select);
        Point(c.select)->Select(true);
        RunPendingEvents();
        if (c.select == 0)
        {
            wxColour swatch, measured;
            EXPECT_TRUE(store.GetColor(F + ".Detailsdisplay.colorpicker", &swatch));
            EXPECT_TRUE(store.GetColor(F + ".UserColor[0]", &measured));
            EXPECT_EQ(swatch, measured);
        }
        EXPECT_EQ(area->GetGroupButton()->IsEnabled(), c.group);
        EXPECT_EQ(area->GetUngroupButton()->IsEnabled(), c.ungroup);
        EXPECT_FALSE(area->GetDetailsDisplay()->IsGlobalMode());
        EXPECT_EQ(store.GetIntValue(F + ".Detailsdisplay.DetailsGlobalSelective"), 1);
    }
    EXPECT_TRUE(Point(0)->IsActive());
    EXPECT_FALSE(Point(1)->IsActive());
    wxColour swatch;
    EXPECT_TRUE(store.GetColor(F + ".Detailsdisplay.colorpicker", &swatch));
    EXPECT_FALSE(swatch.IsOk()); // the selected points' colours differ

    // A click on the head without moving it selects its members; the next deselects them.
    for (const bool selected : {true, false})
    {
        Press(MarkerOf(Point(2)));
        Release(MarkerOf(Point(2)));
        EXPECT_EQ(Point(3)->IsSelected(), selected);
    }

    // A click beside every object deselects all: no point is active, the details show globals.
    Press(Preview()->GetImageArea().GetTopLeft() + wxPoint(300, 300));
    Release(Preview()->GetImageArea().GetTopLeft() + wxPoint(300, 300));
    EXPECT_TRUE(TestView(window).Points()->GetSelectedControlPoints(F).empty());
    EXPECT_FALSE(area->GetGroupButton()->IsEnabled());
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Point(k)->IsActive()) << k;
    EXPECT_TRUE(area->GetDetailsDisplay()->IsGlobalMode());
    EXPECT_EQ(store.GetIntValue(F + ".Detailsdisplay.DetailsGlobalSelective"), 0);
    EXPECT_EQ(TestView(window).GetHistory().GetStepCount(), 0u);
}

// Fit, or a fraction below 1/1, shows the loupe; 1/1 the navigator.
TEST_F(RIRHostDialogNotificationsTest, TheZoomChoosesLoupeOrNavigator)
{
    OpenWideImage();
    Build(1, registry.get());
    Preview()->ZoomTo100(0, 0);
    EXPECT_FALSE(TestView(window).GetNavigator()->IsLoupe());
    Preview()->ZoomStep(-1, 0, 0);
    EXPECT_TRUE(TestView(window).GetNavigator()->IsLoupe());
    Preview()->ZoomTo100(0, 0);
    EXPECT_FALSE(TestView(window).GetNavigator()->IsLoupe());
    Preview()->ZoomToFit();
    EXPECT_TRUE(TestView(window).GetNavigator()->IsLoupe());

    // A press beside every object locks the loupe there; the next lets it follow again.
    const wxPoint beside = Preview()->GetImageArea().GetTopLeft() + wxPoint(30, 30);
    for (const bool locked : {true, false})
    {
        SendMouse(Preview(), wxEVT_RIGHT_DOWN, beside);
        SendMouse(Preview(), wxEVT_RIGHT_UP, beside);
        EXPECT_EQ(TestView(window).GetNavigator()->IsLoupeLocked(), locked);
    }
}

// Events posted about a point that is deleted before the queue runs are dropped unused.
TEST_F(RIRHostDialogNotificationsTest, PostedEventsOfAPointDeletedMeanwhileAreDropped)
{
    OpenWideImage();
    StorePoints(2);
    Build(1, registry.get());
    PreviewChildGenericControlPoint* point = Point(1);
    point->Select(true);
    RunPendingEvents();
    PreviewChildObjectList* list = TestView(window).GetObjectList(0);
    // A shift-drag armed over both points.
    wxRect band(0, 0, 600, 400);
    Notify(3, 2, &band);
    point->SetPosition(wxPoint(300, 90));
    list->NotifyUpdate(point, nullptr, true, false, 0);
    list->NotifyGeometry(point, nullptr, true, false); // a Ctrl size drag would show its mask
    list->SendEvent(point, new PreviewChildEvent(PreviewChildEventType::ValueDragBegins, 0, 2));
    list->Remove(point);
    delete point;
    RunPendingEvents();
    EXPECT_EQ(Handle(1).x, 260);
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());

    // The shift-drag moves what is left.
    wxPoint offset(5, 5);
    Notify(8, 0, &offset);
    EXPECT_EQ(Handle(0).x, 65);
    EXPECT_EQ(Handle(0).inking, 0);
    EXPECT_EQ(TestView(window).GetHistory().GetStepCount(), 1u);
}

// A point's expand toggle sets every point's form and the details display's slider set; the form
// is no edit.
TEST_F(RIRHostDialogNotificationsTest, TheExpandToggleSetsEveryPointsForm)
{
    OpenWideImage();
    StorePoints(2);
    Build(1, registry.get());
    for (const bool expanded : {true, false})
    {
        TestView(window).GetObjectList(0)->SendEvent(
            Point(0), new PreviewChildEvent(PreviewChildEventType::ExpandToggled, 0, expanded ? 1 : 0));
        EXPECT_EQ(TestView(window).GetControlPointArea()->IsAllSlidersShown(), expanded);
        for (int k : {0, 1})
        {
            EXPECT_EQ(Point(k)->IsExpanded(), expanded) << k;
            EXPECT_EQ(Handle(k).type, expanded ? 4 : 3) << k;
        }
    }
    RunPendingEvents();
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
}
// Ctrl while one of a point's value sliders is dragged on the image shows only that point's mask,
// until Ctrl or the button is let go; Ctrl while the point itself is moved shows none.
TEST_F(RIRHostDialogNotificationsTest, CtrlShowsTheMaskOfASliderDragNeverOfAMove)
{
    OpenWideImage();
    StorePoints(2);
    Build(1, registry.get());
    Point(1)->Select(true);
    RunPendingEvents();
    const PreviewViewInfo view = Preview()->GetViewInfo(0);
    const wxPoint knob = SliderKnobOf(*Point(1), view);
    auto masked = [this] { return std::make_pair(Handle(0).inking, Handle(1).inking); };
    const std::pair<int, int> none(0, 0), onlySecond(0, 1);

    Press(knob);
    Move(knob + wxPoint(4, 0));
    RunPendingEvents();
    EXPECT_EQ(masked(), none);
    Move(knob + wxPoint(8, 0), wxMOD_CONTROL);
    RunPendingEvents();
    EXPECT_EQ(masked(), onlySecond);
    Move(knob + wxPoint(12, 0));
    RunPendingEvents();
    EXPECT_EQ(masked(), none) << "letting Ctrl go ends it";
    Move(knob + wxPoint(16, 0), wxMOD_CONTROL);
    RunPendingEvents();
    EXPECT_EQ(masked(), onlySecond);
    Release(knob + wxPoint(16, 0), wxMOD_CONTROL);
    EXPECT_EQ(masked(), none) << "the release ends it";
    EXPECT_EQ(Steps().size(), 1u);

    const wxPoint marker = MarkerOf(Point(1));
    Press(marker, wxMOD_CONTROL);
    Move(marker + wxPoint(10, 6), wxMOD_CONTROL);
    RunPendingEvents();
    EXPECT_EQ(masked(), none);
    Release(marker + wxPoint(10, 6), wxMOD_CONTROL);
    EXPECT_NE(Handle(1).x, 260);
    EXPECT_EQ(Steps().size(), 2u);
}

} // namespace
