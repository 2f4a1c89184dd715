// The main window's points between the preview and the store: creation at an index, stored points
// shown again, an image's settings applied and the effect switch.
#include <boost/make_shared.hpp>

#include "adjustments/AdjustmentIndex.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ImageRun.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/HostDialogPoints.h"
#include "mainwindow/tests/MainWindowTestView.h"

namespace
{
class RIRHostDialogPointAccessTest : public HostDialogPointsTest
{
protected:
    PreviewChildGenericControlPoint* Create(int index, const PinxHandle& handle)
    {
        return TestView(window).Points()->CreateControlPoint(
            F, handle, 0.5, 0.25, -1, wxPoint(handle.x, handle.y), wxPoint(600, 400), index, true, {});
    }
    static PinxHandle NewHandle()
    {
        PinxHandle handle{};
        handle.type = 4;
        handle.effectActive = 1;
        handle.x = 100;
        handle.y = 50;
        handle.size = 25.0f;
        handle.hue = 30.0f;
        return handle;
    }
};

TEST_F(RIRHostDialogPointAccessTest, PointsAreAppendedOrInsertedWithTheirParametersRenumbered)
{
    OpenWideImage();
    StorePoints(3);
    Build(1, registry.get());
    ASSERT_EQ(Ids(), (std::vector<int>{0, 1, 2}));

    // Index 4 of three points: nothing is made and nothing written.
    const std::size_t parameters = store.GetCount();
    EXPECT_EQ(Create(4, NewHandle()), nullptr);
    EXPECT_EQ(store.GetCount(), parameters);
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());

    // Inserting at 1 moves points 1 and 2 up, parameters and ids, and keeps them attached.
    PreviewChildGenericControlPoint* inserted = Create(1, NewHandle());
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetId(), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Point(1), inserted);
    EXPECT_EQ(store.GetIntValue(F + ".HandleCount"), 4);
    EXPECT_EQ(Handle(1).hue, 30.0f);
    EXPECT_EQ(Handle(2).brightness, 10.0f);
    EXPECT_EQ(Handle(3).brightness, 20.0f);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 3, "Structure")), 2.0);
    store.SetDouble(HandlePartName(F, 2, "Structure"), 7.0, true);
    EXPECT_EQ(Point(2)->GetValue(IndexOf(AdjustmentIndex::Structure)), 7.0);
    EXPECT_EQ(inserted->GetValue(IndexOf(AdjustmentIndex::Structure)), 0.5);
    EXPECT_EQ(inserted->GetValue(IndexOf(AdjustmentIndex::Shadow)), 0.25);
    EXPECT_TRUE(inserted->IsExpanded());
    EXPECT_FALSE(TestView(window).GetHistory().GetOpenStep().empty());

    // Appending gives the next id; every parameter of the new point is written and attached, also
    // through a holder that undo entries kept of a point that is gone.
    const ControlHandle kept = boost::make_shared<ControlHandleRecord>();
    PreviewChildGenericControlPoint* appended = TestView(window).Points()->CreateControlPoint(
        F, NewHandle(), 0.5, 0.25, -1, wxPoint(100, 50), wxPoint(600, 400), -1, true, kept);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(appended->GetId(), 4);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(store.GetIntValue(F + ".HandleCount"), 5);
    EXPECT_EQ(store.GetStringValue(HandlePartName(F, 4, "type")), "bv.orrery");
    EXPECT_EQ(store.GetIntValue(HandlePartName(F, 4, "ParentCP")), -1);
    wxPoint position, imageSize;
    EXPECT_TRUE(store.GetPoint(HandlePartName(F, 4, "CPPos"), &position));
    EXPECT_TRUE(store.GetPoint(HandlePartName(F, 4, "ImgSize"), &imageSize));
    EXPECT_EQ(position, wxPoint(100, 50));
    EXPECT_EQ(imageSize, wxPoint(600, 400));
    for (const char* part : {"Structure", "Shadow", "ParentCP", "CPPos", "ImgSize"})
        EXPECT_EQ(store.GetControl(HandlePartName(F, 4, part)), appended) << part;
    EXPECT_EQ(store.GetControl(HandleName(F, 4)), appended);
    EXPECT_EQ(kept->control, static_cast<DynamicControlInterface*>(appended));
}

// The handle keeps the position relative to the filter rectangle and the size in percent.
TEST_F(RIRHostDialogPointAccessTest, AStoredHandleIsPlacedInTheFilterRectangle)
{
    OpenWideImage();
    FilterRecord* record = host.Record();
    // 160 wide: the points' largest size is 144 pixels, of which a quarter is whole.
    record->filterRect = {10, 20, 150, 180}; // top, left, bottom, right
    if (record->bigCoords != nullptr)
        record->bigCoords->filterRect = {10, 20, 150, 180};
    Build(1, registry.get());
    PreviewChildGenericControlPoint* point = Create(-1, NewHandle());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetPosition(), wxPoint(120, 60));
    EXPECT_DOUBLE_EQ(point->GetRelativeSize(), 0.25);

    // Moved on the image, it is stored relative to the rectangle again.
    point->Select(true);
    point->SetPosition(wxPoint(150, 70));
    TestView(window).Points()->StoreControlPoint(F, point);
    EXPECT_EQ(Handle(0).x, 130);
    EXPECT_EQ(Handle(0).y, 60);
    EXPECT_EQ(Handle(0).size, 25.0f);
}

TEST_F(RIRHostDialogPointAccessTest, AppliedSettingsShowPointsWithEffectsOnUnselectedOnGlobalValues)
{
    OpenWideImage();
    Build(1, registry.get());
    ASSERT_EQ(TestView(window).GetObjectList(0)->GetCount(), 0u);
    // The image's saved settings: two points and one of an unknown type, their effects off and
    // masks on.
    StorePoints(3);
    for (int k = 0; k < 3; ++k)
    {
        PinxHandle handle = Handle(k);
        handle.type = 3 + k;
        handle.effectActive = 0;
        handle.inking = 1;
        store.SetHandle(HandleName(F, k), handle);
    }
    store.SetInt(F + ".Detailsdisplay.DetailsGlobalSelective", 1);
    StoreImageSettings(store, *host.Images()[0]);
    store.SetInt(F + ".HandleCount", 0);

    TestView(window).ApplyImageSettings(1); // beyond the run: nothing
    EXPECT_EQ(TestView(window).GetObjectList(0)->GetCount(), 0u);
    TestView(window).ApplyImageSettings(0);
    RunPendingEvents();
    ASSERT_EQ(Ids(), (std::vector<int>{0, 1}));
    // Shown in the details display's form, whatever they were stored in.
    const bool all = TestView(window).GetControlPointArea()->IsAllSlidersShown();
    for (int k : {0, 1})
    {
        EXPECT_EQ(Point(k)->IsExpanded(), all) << k;
        EXPECT_EQ(Handle(k).type, all ? 4 : 3) << k;
    }
    EXPECT_EQ(Handle(2).type, 5);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(Handle(k).effectActive, 1) << k;
        EXPECT_EQ(Handle(k).inking, 0) << k;
    }
    EXPECT_EQ(store.GetIntValue(F + ".Detailsdisplay.DetailsGlobalSelective"), 0);
    EXPECT_TRUE(TestView(window).GetControlPointArea()->GetDetailsDisplay()->IsGlobalMode());

    // Applied again over shown points, they stay and lose their selection.
    Point(1)->Select(true);
    RunPendingEvents();
    EXPECT_FALSE(TestView(window).GetControlPointArea()->GetDetailsDisplay()->IsGlobalMode());
    TestView(window).ApplyImageSettings(0);
    RunPendingEvents();
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(TestView(window).Points()->GetSelectedControlPoints(F).empty());
    EXPECT_TRUE(TestView(window).GetControlPointArea()->GetDetailsDisplay()->IsGlobalMode());
}

// The effect switch turns every point off while any is on, else all on; it is no edit.
TEST_F(RIRHostDialogPointAccessTest, TheEffectSwitchIsNotUndoable)
{
    OpenWideImage();
    StorePoints(2);
    PinxHandle off = Handle(1);
    off.effectActive = 0;
    store.SetHandle(HandleName(F, 1), off);
    Build(1, registry.get());
    for (const int expected : {0, 1})
    {
        wxCommandEvent command(wxEVT_MENU, RIRHostDialogId::ToggleAllEffects);
        window->GetEventHandler()->ProcessEvent(command);
        EXPECT_EQ(Handle(0).effectActive, expected);
        EXPECT_EQ(Handle(1).effectActive, expected);
    }
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
    EXPECT_EQ(TestView(window).GetHistory().GetStepCount(), 0u);
}

// What the filter solved for a picked colour reaches the selected head's point, and its members
// take seven of the values but keep their contrast; none of it is an undo step. The filter may have
// solved the values itself by then, from the colour it measured under the point.
TEST_F(RIRHostDialogPointAccessTest, APickedColourReachesTheHeadAndItsMembers)
{
    OpenWideImage();
    StorePoints(3);
    for (int k : {0, 1})
        store.SetInt(HandlePartName(F, k, "ParentCP"), 0);
    PinxHandle member = Handle(1);
    member.contrast = 7.0f;
    store.SetHandle(HandleName(F, 1), member);
    Build(1, registry.get());
    Point(0)->Select(true);
    RunPendingEvents();
    // As the filter leaves the head after solving its values for the colour.
    PinxHandle solved = Handle(0);
    solved.hue = 30.0f;
    solved.red = 12.0f;
    solved.contrast = 5.0f;
    store.SetHandle(HandleName(F, 0), solved);
    store.SetColor(F + ".Detailsdisplay.colorpicker", wxColour(200, 40, 10));
    const ParamObjectPtr colour = store.CloneParameter(F + ".Detailsdisplay.colorpicker");
    TestView(window).Points()->OnFilterParameterChanged(colour, colour, "UserColor", F);

    const PinxHandle head = Handle(0);
    EXPECT_NE(head.hue, 0.0f);
    EXPECT_EQ(Point(0)->GetValue(9), head.hue);
    EXPECT_EQ(Point(0)->GetValue(1), head.contrast);
    EXPECT_EQ(Point(1)->GetValue(wxString("hue")), head.hue);
    EXPECT_EQ(Handle(1).hue, head.hue);
    EXPECT_EQ(Handle(1).red, head.red);
    EXPECT_EQ(Handle(1).contrast, 7.0f);
    EXPECT_EQ(Handle(2).hue, 0.0f); // not in the group
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
}

TEST_F(RIRHostDialogPointAccessTest, LookupsByIdAndGroup)
{
    OpenWideImage();
    StorePoints(3);
    store.SetInt(HandlePartName(F, 1, "ParentCP"), 1);
    store.SetInt(HandlePartName(F, 2, "ParentCP"), 1);
    Build(1, registry.get());
    EXPECT_EQ(TestView(window).Points()->FindControlPointById(2), Point(2));
    EXPECT_EQ(TestView(window).Points()->FindControlPointObject(2), Point(2));
    EXPECT_EQ(TestView(window).Points()->FindControlPointObject(3), nullptr);
    EXPECT_EQ(TestView(window).Points()->FindControlPointObject(-1), nullptr);
    EXPECT_EQ(TestView(window).Points()->GetGroupMembers(F, Point(1)),
              (ControlPointOperations::ControlPointList{Point(2)}));
    EXPECT_TRUE(TestView(window).Points()->GetGroupMembers(F, Point(2)).empty()); // a member heads nothing
    EXPECT_EQ(TestView(window).Points()->GetAttachedObject(F, "bv.orrery"), Point(0)->GetDefinitions());
    EXPECT_EQ(TestView(window).Points()->GetAttachedObject(F, "none"), nullptr);

    // Selecting the member alone makes it the head, without an undo entry.
    Point(2)->Select(true);
    RunPendingEvents();
    for (int k : {1, 2})
    {
        EXPECT_EQ(Point(k)->GetGroupId(), 2) << k;
        EXPECT_EQ(store.GetIntValue(HandlePartName(F, k, "ParentCP")), 2) << k;
    }
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());
    EXPECT_EQ(TestView(window).Points()->GetSelectedControlPoints(F),
              (ControlPointOperations::ControlPointList{Point(2)}));
    TestView(window).Points()->DeselectAllControlPoints();
    EXPECT_TRUE(TestView(window).Points()->GetSelectedControlPoints(F).empty());
}

// A window built over an image already in works on that image at once: the filter object knows its
// size, and the whole-image result measures each point's colour there.
TEST_F(RIRHostDialogPointAccessTest, AWindowBuiltOverAnImageAlreadyInMeasuresThePointsColours)
{
    fixtures::JpegFixture jpeg;
    jpeg.width = 600;
    jpeg.height = 400;
    jpeg.pixels = {200, 40, 10}; // every pixel
    const std::string path = scratch_.File("uniform.jpg");
    fixtures::WriteJpeg(path, jpeg);
    Open({path});
    StorePoints(1);
    Build(1, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntilSettled());
    RunPendingEvents();

    EXPECT_EQ(registry->GetFilterObject(F)->GetImageSize(), wxSize(600, 400));
    wxColour measured;
    ASSERT_TRUE(store.GetColor(F + ".UserColor[0]", &measured));
    EXPECT_NEAR(measured.Red(), 200, 4);
    EXPECT_NEAR(measured.Green(), 40, 4);
    EXPECT_NEAR(measured.Blue(), 10, 4);
}
} // namespace
