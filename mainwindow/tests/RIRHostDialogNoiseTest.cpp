// The main window leaves the toolkit nothing to complain about: not at its start, not while the
// column scrolls.
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/StderrCapture.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/containers/ScrollBar.h"

namespace
{
using RIRHostDialogNoiseTest = RIRHostDialogTest;

// Whatever the toolkit and GTK report as wrong.
bool HasComplaint(const std::string& text)
{
    // Any one of these marks anywhere in the captured text counts as a complaint; text without
    // them, including empty text, passes.
    for (const char* mark : {"ScreenToClient", "Gtk-CRITICAL", "Gtk-WARNING", "GLib-GObject-CRITICAL"})
        if (text.find(mark) != std::string::npos)
            return true;
    return false;
}

TEST_F(RIRHostDialogNoiseTest, TheStartIsQuiet)
{
    // The capture starts before the window is built, so whatever the build and its pending events
    // write is checked.
    StderrCapture capture;
    ASSERT_TRUE(capture.Ok());
    Start(1);
    RunPendingEvents();
    const std::string text = capture.Text();
    EXPECT_FALSE(HasComplaint(text)) << text;
}

TEST_F(RIRHostDialogNoiseTest, DraggingTheColumnsScrollBarIsQuiet)
{
    Start(1);
    window->SetSize(1280, 800);
    RunPendingEvents();
    FoldPanel* column = nullptr;
    // Walks up from the control point area to its nearest FoldPanel ancestor, the column that
    // scrolls; column stays null if there is none.
    for (wxWindow* up = TestView(window).GetControlPointArea(); up != nullptr && column == nullptr;
         up = up->GetParent())
        column = dynamic_cast<FoldPanel*>(up);
    ASSERT_NE(column, nullptr);
    ScrollBar* bar = column->GetScrollBar();
    ASSERT_TRUE(bar->IsShown()) << "the column needs its bar at 1280 x 800";

    wxWindow* framed = TestView(window).GetControlPointArea()->GetParent();
    const int top = framed->GetPosition().y;
    // The capture starts only after the resize and layout, so only the drag's output is judged.
    StderrCapture capture;
    ASSERT_TRUE(capture.Ok());
    // Five pixels below the thumb's top, so the press lands on the thumb itself.
    const int grip = bar->GetThumb().thumbPos + 5;
    SendMouse(bar, wxEVT_LEFT_DOWN, wxPoint(5, grip), true);
    // Ten moves of 20 pixels carry the grip 200 pixels down, where the release lands; events run
    // after each move.
    for (int step = 1; step <= 10; ++step)
    {
        SendMouse(bar, wxEVT_MOTION, wxPoint(5, grip + 20 * step), true);
        RunPendingEvents();
    }
    SendMouse(bar, wxEVT_LEFT_UP, wxPoint(5, grip + 200));
    RunPendingEvents();
    const int scrolled = column->GetScrollPos(wxVERTICAL);
    EXPECT_GT(scrolled, 0);
    // The framed panel moves up by exactly the scroll: with top 10 and scrolled 30 it ends at -20.
    EXPECT_EQ(framed->GetPosition().y, top - scrolled);
    const std::string text = capture.Text();
    EXPECT_FALSE(HasComplaint(text)) << text;
}
} // namespace
