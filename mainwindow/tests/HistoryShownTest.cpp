// What the window shows of the undo history beyond the store: after redo the list, the details
// and the preview show the redone state, and a right-button click on a slider is a step of its own.
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/PointCommandsTestSupport.h"
#include "widgets/controls/Slider.h"

namespace
{

class HistoryShownTest : public PointCommandsTest
{
protected:
    CPDetailsdisplay* Details() { return TestView(window).GetControlPointArea()->GetDetailsDisplay(); }
    Slider* Contrast() { return Details()->GetSlider(1, false); }
    int ListRows() { return TestView(window).GetControlPointArea()->GetControlPointList()->GetRowCount(); }

    // The preview as it paints itself once the window has settled.
    wxImage Drawn()
    {
        EXPECT_TRUE(WaitUntilSettled());
        Preview* preview = window->GetPreview();
        const wxSize size = preview->GetClientSize();
        return PaintToImage(size, [&](wxDC& dc) { preview->Painter().Draw(dc, wxRegion(wxRect(size))); });
    }

    static wxPoint TrackPoint(const Slider& slider, double fraction)
    {
        const wxRect track = slider.GetSliderLayout().track;
        return {track.x + static_cast<int>(fraction * track.width), track.y + track.height / 2};
    }
};

TEST_F(HistoryShownTest, AfterRedoTheListTheDetailsAndThePreviewShowTheRedoneState)
{
    BuildWith({{30, 30}});
    // Two steps: a second point, then the contrast of the image around it.
    ClickAdd();
    PressAndRelease(window->GetPreview(), OnImage());
    Select({});
    TestView(window).GetControlPointArea()->UpdateDetailsDisplay(wxString());
    Contrast()->SetValue(60, true, true);
    RunPendingEvents();
    ASSERT_EQ(ListRows(), 2);
    const wxImage edited = Drawn();

    Run(RIRHostDialogId::Undo);
    Run(RIRHostDialogId::Undo);
    ASSERT_EQ(ListRows(), 1);
    ASSERT_EQ(Contrast()->GetValue(), 0);
    const wxImage undone = Drawn();
    ASSERT_NE(
        std::vector<uint8_t>(undone.GetData(), undone.GetData() + undone.GetWidth() * undone.GetHeight() * 3),
        std::vector<uint8_t>(edited.GetData(),
                             edited.GetData() + edited.GetWidth() * edited.GetHeight() * 3));

    Run(RIRHostDialogId::Redo);
    Run(RIRHostDialogId::Redo);
    EXPECT_EQ(ListRows(), 2);
    EXPECT_EQ(Contrast()->GetValue(), 60);
    const wxImage redone = Drawn();
    ASSERT_EQ(redone.GetSize(), edited.GetSize());
    EXPECT_TRUE(std::equal(redone.GetData(), redone.GetData() + redone.GetWidth() * redone.GetHeight() * 3,
                           edited.GetData()));
}

TEST_F(HistoryShownTest, ARightButtonClickOnASliderIsAStepOfItsOwn)
{
    BuildWith({});
    Slider* contrast = Contrast();
    SendMouse(contrast, wxEVT_RIGHT_DOWN, TrackPoint(*contrast, 0.75));
    SendMouse(contrast, wxEVT_RIGHT_UP, TrackPoint(*contrast, 0.75));
    RunPendingEvents();
    const double rightClicked = store.GetDoubleValue("qor::Pinx.GlobalContrast");
    ASSERT_GT(rightClicked, 0.0);
    EXPECT_TRUE(TestView(window).GetHistory().GetOpenStep().empty());

    // A later click is undone alone.
    SendMouse(contrast, wxEVT_LEFT_DOWN, TrackPoint(*contrast, 0.6), true);
    SendMouse(contrast, wxEVT_LEFT_UP, TrackPoint(*contrast, 0.6));
    RunPendingEvents();
    ASSERT_NE(store.GetDoubleValue("qor::Pinx.GlobalContrast"), rightClicked);
    Run(RIRHostDialogId::Undo);
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.GlobalContrast"), rightClicked);
}

} // namespace
