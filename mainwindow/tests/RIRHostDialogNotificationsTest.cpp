// The on-image points' notifications through the real object lists, the preview and the pending
// queue, and the one undo step each user operation leaves.
#include "mainwindow/tests/HostDialogPoints.h"
#include "params/PinxHandleParam.h"
#include "preview/ControlPointLayout.h"
#include "preview/Preview.h"
#include "preview/PreviewChildEvent.h"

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
    // The committed steps, oldest first, each as its entries' names.
    std::vector<HistoryStep> Steps() const
    {
        ParameterHistory history = window->GetHistory();
        std::vector<HistoryStep> steps;
        for (HistoryStep step = history.Undo(); !step.empty(); step = history.Undo())
            steps.insert(steps.begin(), step);
        return steps;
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
    for (const wxString& name : {HandleName(F, 0), HandlePartName(F, 0, "CPPos"), HandlePartName(F, 0, "ImgSize"),
                                HandlePartName(F, 1, "ImgSize")})
        EXPECT_TRUE(Holds(steps[0], name)) << name;
    EXPECT_TRUE(window->GetHistory().GetOpenStep().empty());
}
} // namespace
