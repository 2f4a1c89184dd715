// Keys pressed on the X server reach a skinned dialog, whatever its parent did with the focus
// before it showed.

#include "widgets/windows/KeyboardFocus.h"
#include "widgets/windows/MessageDialog.h"

#include <chrono>

#include <wx/timer.h>

#include "widgets/tests/support/GuiTest.h"

namespace
{

using DialogKeysOnServerTest = GuiTest;

// The focus given to a control of the parent while the control is disabled, as a window that takes
// the focus back at idle time may do while a writer runs over it, never lands: the toolkit keeps
// naming that control as the focus after the message box is up, while the box's own controls have
// none. The box still answers every key.
TEST_F(DialogKeysOnServerTest, AMessageBoxAnswersKeysWhileTheToolkitNamesADisabledControlOfItsParent)
{
    struct Case
    {
        int key;
        int result;
    };
    const Case cases[] = {
        {WXK_RETURN, wxID_OK},
        {WXK_NUMPAD_ENTER, wxID_OK},
        {WXK_SPACE, wxID_OK},
        {WXK_ESCAPE, wxID_CANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        auto* preview = new wxWindow(frame, wxID_ANY, wxPoint(10, 10), wxSize(200, 150));
        preview->Disable();
        preview->SetFocus();
        MessageDialog dialog(frame, "Error", "These images were not saved.", MessageDialog::Ok);
        dialog.CallAfter(
            [&]
            {
                // The box's own controls lose the focus, as when the toolkit gives it none at its
                // showing; the parent's idle time then gives it to its disabled control.
                dialog.Raise();
                ASSERT_TRUE(RunPendingEventsUntil([&] { return dialog.IsActive(); }));
                wxWindow* ok = dialog.FindWindow(wxID_OK);
                ASSERT_NE(ok, nullptr);
                ok->Hide();
                preview->SetFocus();
                ok->Show();
                EXPECT_TRUE(PressKeyOnServer(&dialog, c.key));
            });
        wxTimer deadline;
        deadline.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) { dialog.EndModal(-1); });
        deadline.StartOnce(int(std::chrono::milliseconds(kPatience).count()));
        EXPECT_EQ(dialog.ShowModal(), c.result);
        preview->Destroy();
        RunPendingEvents();
    }
}

} // namespace
