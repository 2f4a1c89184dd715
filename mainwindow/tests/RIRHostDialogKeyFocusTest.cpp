// The window's keys after a button took the focus and then disabled itself, pressed on the X
// server as a user would.
#include <chrono>
#include <functional>

#include <wx/uiaction.h>

#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/PointCommandsTestSupport.h"

namespace
{
using RIRHostDialogKeyFocusTest = PointCommandsTest;

TEST_F(RIRHostDialogKeyFocusTest, KeysStillWorkAfterTheFocusedButtonDisabledItself)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        std::function<wxWindow*()> button;
        std::function<void()> click;
        int key;
        int modifiers;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Delete, then Ctrl+Z",
         {1},
         [this] { return TestView(window).GetControlPointArea()->GetDeleteButton(); },
         [this] { ClickDelete(); },
         'Z',
         wxMOD_CONTROL,
         [this] { return HandleCount() == 3; }},
        {"Group, then Ctrl+Shift+A",
         {0, 2},
         [this] { return TestView(window).GetControlPointArea()->GetGroupButton(); },
         [this] { Click(TestView(window).GetControlPointArea()->GetGroupButton()); },
         'A',
         wxMOD_CONTROL | wxMOD_SHIFT,
         [this] { return window->GetPreview()->Tools().IsCustomToolActive(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildWith({{10, 10}, {60, 60}, {110, 110}});
        wxConfigBase::Get()->Write("ShowWarningDelCP", false);
        Select(c.selected);
        wxUIActionSimulator input;
        // Without a window manager, raising gives the window the X focus; the pointer goes over it
        // too, for a server that sends the keys where the pointer is.
        window->Raise();
        input.MouseMove(window->GetPreview()->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
        ASSERT_TRUE(WaitUntil([this] { return window->IsActive(); }));
        wxWindow* button = c.button();
        button->SetFocus();
        ASSERT_TRUE(WaitUntil([button] { return wxWindow::FindFocus() == button; }));

        c.click();
        ASSERT_FALSE(button->IsEnabled());
        // A user's next key comes once the window has been idle, when the focus is back.
        EXPECT_TRUE(WaitUntil(
            []
            {
                const wxWindow* focus = wxWindow::FindFocus();
                return focus != nullptr && focus->IsEnabled() && focus->IsShown();
            }));
        input.Char(c.key, c.modifiers);
        EXPECT_TRUE(WaitUntil(c.done));
        delete window;
        window = nullptr;
    }
}

// A Save disables the preview while the writer runs. A focus given to it then never lands, yet the
// toolkit goes on naming it: a box shown over the window would hold no focus of its own. The
// preview takes the focus back once the Save has enabled it again.
TEST_F(RIRHostDialogKeyFocusTest, ADisabledPreviewIsNotGivenTheFocusAndTakesItBackOnceEnabled)
{
    BuildWith({{10, 10}, {60, 60}});
    wxUIActionSimulator input;
    window->Raise();
    input.MouseMove(window->GetPreview()->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
    ASSERT_TRUE(WaitUntil([this] { return window->IsActive(); }));
    wxWindow* button = TestView(window).GetControlPointArea()->GetAddButton();
    button->SetFocus();
    ASSERT_TRUE(WaitUntil([button] { return wxWindow::FindFocus() == button; }));

    Preview* preview = window->GetPreview();
    preview->Disable();
    button->Disable();
    // Idle time comes and goes while the writer would run.
    RunPendingEvents();
    EXPECT_FALSE(RunPendingEventsUntil([preview] { return wxWindow::FindFocus() == preview; },
                                       std::chrono::milliseconds(300)));

    preview->Enable();
    EXPECT_TRUE(WaitUntil([preview] { return wxWindow::FindFocus() == preview; }));
}
} // namespace
