// Skinned dialogs, the message box and the frame with its saved geometry, on the Xvfb screen.

#include "widgets/windows/DialogBase.h"
#include "widgets/windows/FrameBase.h"
#include "widgets/windows/FrameGeometry.h"
#include "widgets/windows/MessageDialog.h"
#include "widgets/windows/WindowSkin.h"

#include <functional>

#include <wx/fileconf.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "widgets/controls/CheckBox.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

// An empty DialogBase, 500 by 550 at (100, 100) with SkinKind as its style, so the tests see
// nothing but the skin's geometry, painting and dragging.
class PlainDialog : public DialogBase
{
public:
    explicit PlainDialog(wxWindow* parent, const wxString& title = "Settings")
    {
        Create(parent, wxID_ANY, wxNullBitmap, title, SkinKind, wxPoint(100, 100), wxSize(500, 550));
    }
};

using WindowsTest = GuiTest;

TEST_F(WindowsTest, DialogContentAndShape)
{
    PlainDialog dialog(frame);
    // The content sits 3 pixels in from the left, right and bottom edges and 26 below the top: 3 +
    // 494 + 3 = 500 wide, 26 + 521 + 3 = 550 high.
    EXPECT_EQ(dialog.GetContentRect(), wxRect(3, 26, 494, 521));
    const wxRegion shape = DialogSkin().Shape(wxSize(500, 550));
    const int h = 550, w = 500;
    // At both bottom corners the outermost row and column are cut away, while the pixel one step
    // in on both axes stays inside the shape.
    EXPECT_TRUE(shape.Contains(1, h - 2));
    EXPECT_FALSE(shape.Contains(0, h - 1));
    EXPECT_FALSE(shape.Contains(1, h - 1));
    EXPECT_FALSE(shape.Contains(0, h - 2));
    EXPECT_TRUE(shape.Contains(w - 2, h - 2));
    EXPECT_FALSE(shape.Contains(w - 1, h - 2));
    // Row 0 is cut away at least up to x 9 but is inside at x 250; row 1 already holds x 9, and
    // column 0 is inside by y 11.
    EXPECT_FALSE(shape.Contains(0, 0)) << "rounded top corners";
    EXPECT_FALSE(shape.Contains(9, 0));
    EXPECT_TRUE(shape.Contains(9, 1));
    EXPECT_TRUE(shape.Contains(w - 10, 1));
    EXPECT_TRUE(shape.Contains(250, 0));
    EXPECT_TRUE(shape.Contains(0, 11));
}

TEST_F(WindowsTest, DialogPaintsItsFrameAndTitle)
{
    PlainDialog titled(frame, "Settings");
    PlainDialog untitled(frame, "");
    const wxImage withTitle = PaintToImage(titled.GetSize(), [&](wxDC& dc) { titled.Draw(dc); });
    const wxImage withoutTitle = PaintToImage(untitled.GetSize(), [&](wxDC& dc) { untitled.Draw(dc); });
    EXPECT_EQ(PixelAt(withTitle, 250, 1), wxColour(0xFF, 0xFF, 0xFF)) << "title strip row 1";
    EXPECT_EQ(PixelAt(withTitle, 0, 100), wxColour(0xBD, 0xBD, 0xBD)) << "outer line of the left border";
    EXPECT_EQ(PixelAt(withTitle, 499, 100), wxColour(0xBD, 0xBD, 0xBD));
    EXPECT_EQ(PixelAt(withTitle, 250, 549), wxColour(0xBF, 0xC1, 0xC0)) << "bottom strip";
    // Counts dark pixels, red below 150, in the box where the title text goes; the untitled dialog
    // must have none there, so the ink in the titled one comes from its title.
    int titleInk = 0, untitledInk = 0;
    for (int y = 8; y < 20; ++y)
        for (int x = 21; x < 80; ++x)
        {
            titleInk += PixelAt(withTitle, x, y).Red() < 150;
            untitledInk += PixelAt(withoutTitle, x, y).Red() < 150;
        }
    EXPECT_GT(titleInk, 5);
    EXPECT_EQ(untitledInk, 0);
}

TEST_F(WindowsTest, OnlyATitleBarDragMovesTheDialog)
{
    PlainDialog dialog(frame);
    dialog.Show();
    RunPendingEvents();
    const wxPoint start = dialog.GetPosition();
    // In the title bar: the window follows the pointer.
    SendMouse(&dialog, wxEVT_LEFT_DOWN, wxPoint(100, 10));
    SendMouse(&dialog, wxEVT_MOTION, wxPoint(130, 30), true);
    EXPECT_EQ(dialog.GetPosition(), start + wxPoint(30, 20));
    SendMouse(&dialog, wxEVT_LEFT_UP, wxPoint(100, 10));
    EXPECT_FALSE(dialog.HasCapture());
    // Below it: nothing moves.
    SendMouse(&dialog, wxEVT_LEFT_DOWN, wxPoint(100, 200));
    SendMouse(&dialog, wxEVT_MOTION, wxPoint(150, 250), true);
    SendMouse(&dialog, wxEVT_LEFT_UP, wxPoint(150, 250));
    EXPECT_EQ(dialog.GetPosition(), start + wxPoint(30, 20));
    // A lost capture ends the drag.
    SendMouse(&dialog, wxEVT_LEFT_DOWN, wxPoint(100, 10));
    // The capture is released first, so the dialog holds none when it hears of the loss; the
    // motion after it must not move the window.
    dialog.ReleaseMouse();
    wxMouseCaptureLostEvent lost(dialog.GetId());
    dialog.GetEventHandler()->ProcessEvent(lost);
    SendMouse(&dialog, wxEVT_MOTION, wxPoint(150, 60), true);
    EXPECT_EQ(dialog.GetPosition(), start + wxPoint(30, 20));
}

// Shows the message box modally and answers it from inside the modal loop.
int Answer(MessageDialog& dialog, const std::function<void()>& answer)
{
    // Both calls are queued and run once ShowModal's loop handles events: first the answer, then a
    // fallback that ends a still-modal dialog with -1, so an answer that closes nothing fails on
    // its result rather than hanging.
    dialog.CallAfter(answer);
    // Should the answer not end the dialog, the test must not hang.
    dialog.CallAfter(
        [&dialog]
        {
            if (dialog.IsModal())
                dialog.EndModal(-1);
        });
    return dialog.ShowModal();
}

void Click(wxWindow* button)
{
    // An ASSERT here returns from Click only; the caller carries on, and a dialog left open is
    // ended by the fallback in Answer.
    ASSERT_NE(button, nullptr);
    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(3, 3));
}

TEST_F(WindowsTest, MessageBoxAnswers)
{
    // The order matters: ClickOk to ClickNo index ids below, and OnCancel to OnOk index focusIds
    // counted from OnCancel, so a new action must go where both lookups stay right.
    enum Action
    {
        ClickOk,
        ClickCancel,
        ClickYes,
        ClickNo,
        Enter,
        Escape,
        Space,
        // Enter with the focus on Cancel, No or OK
        OnCancel,
        OnNo,
        OnOk,
    };
    // set goes to MessageDialog unchanged. Across the table a ticked box turns a click or Space on
    // OK or Yes into wxID_YESTOALL, while Enter still answers wxID_OK or wxID_YES.
    struct Case
    {
        int set;
        Action action;
        bool ticked;
        int result;
    };
    // Space presses the default button, as a click does. Enter answers OK or Yes, a ticked box or not,
    // unless Cancel or No holds the focus.
    const Case cases[] = {
        {0, ClickOk, false, wxID_OK},       {0, Enter, false, wxID_OK},
        {0, Escape, false, wxID_CANCEL},    {1, ClickOk, true, wxID_YESTOALL},
        {1, ClickOk, false, wxID_OK},       {1, Enter, true, wxID_OK},
        {2, ClickOk, false, wxID_OK},       {2, ClickCancel, false, wxID_CANCEL},
        {2, Enter, false, wxID_OK},         {3, ClickCancel, true, wxID_CANCEL},
        {3, ClickOk, true, wxID_YESTOALL},  {3, Escape, true, wxID_CANCEL},
        {4, ClickYes, false, wxID_YES},     {4, ClickNo, false, wxID_NO},
        {4, Enter, false, wxID_YES},        {4, Escape, false, wxID_CANCEL},
        {5, ClickYes, true, wxID_YESTOALL}, {5, ClickNo, true, wxID_NO},
        {5, Enter, true, wxID_YES},         {5, ClickYes, false, wxID_YES},
        {0, Space, false, wxID_OK},         {3, Space, true, wxID_YESTOALL},
        {4, Space, false, wxID_YES},        {5, Space, false, wxID_YES},
        {2, OnCancel, false, wxID_CANCEL},  {3, OnCancel, true, wxID_CANCEL},
        {5, OnNo, true, wxID_NO},           {3, OnOk, true, wxID_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "set " << c.set << ", action " << c.action << ", ticked " << c.ticked);
        MessageDialog dialog(frame, "Question", "Delete the control point?", c.set);
        const int result =
            Answer(dialog,
                   [&]
                   {
                       if (c.ticked)
                       {
                           auto* box = static_cast<CheckBox*>(dialog.FindWindowByName("checkBox", &dialog));
                           ASSERT_NE(box, nullptr);
                           Click(box);
                           EXPECT_TRUE(box->GetValue());
                       }
                       const int ids[] = {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO};
                       // ids is indexed by the action itself, which works because ClickOk to
                       // ClickNo are the enum's first four values, 0 to 3.
                       if (c.action <= ClickNo)
                           Click(dialog.FindWindow(ids[c.action]));
                       else if (c.action >= OnCancel)
                       {
                           // What a press on the button, drawn off it before the release, leaves.
                           const int focusIds[] = {wxID_CANCEL, wxID_NO, wxID_OK};
                           wxWindow* button = dialog.FindWindow(focusIds[c.action - OnCancel]);
                           ASSERT_NE(button, nullptr);
                           button->SetFocus();
                           // Enter goes to the dialog as wxEVT_CHAR_HOOK, the event a top-level
                           // window gets before its focused control, with Cancel, No or OK holding
                           // the focus.
                           SendKey(&dialog, wxEVT_CHAR_HOOK, WXK_RETURN);
                       }
                       else
                           SendKey(&dialog, wxEVT_CHAR_HOOK,
                                   c.action == Enter    ? WXK_RETURN
                                   : c.action == Escape ? WXK_ESCAPE
                                                        : WXK_SPACE);
                   });
        // A result of -1 means the answer never closed the dialog and the fallback ended it.
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(WindowsTest, MessageBoxWrapsLongTextAndFramesItsContent)
{
    MessageDialog shortOne(frame, "Note", "Saved.", MessageDialog::Ok);
    wxString longText;
    // Forty copies of a 52-character sentence, 2,080 characters, far wider than any line the box
    // allows.
    for (int i = 0; i < 40; ++i)
        longText += "A long message that has to wrap over several lines. ";
    MessageDialog longOne(frame, "Note", longText, MessageDialog::Ok);
    // Wrapping shows as height: the long box must be more than 40 pixels taller, yet stay under
    // 600 wide.
    EXPECT_GT(longOne.GetSize().y, shortOne.GetSize().y + 40);
    EXPECT_LT(longOne.GetSize().x, 600) << "wrapped at the first layout's width, not laid out on one line";
    auto* text = static_cast<wxStaticText*>(longOne.FindWindowByName("staticText", &longOne));
    ASSERT_NE(text, nullptr);
    // The text must end inside the skin's content rectangle, right and bottom alike, so none of it
    // lies over the border.
    EXPECT_LE(text->GetRect().GetRight(), longOne.GetContentRect().GetRight());
    EXPECT_LE(text->GetRect().GetBottom(), longOne.GetContentRect().GetBottom());

    const wxImage painted = PaintToImage(shortOne.GetSize(), [&](wxDC& dc) { shortOne.Draw(dc); });
    const wxRect content = shortOne.GetContentRect();
    const wxColour dark(53, 53, 53), background(233, 233, 233);
    // The short box's content has a dark line along its top, left and right edges, and plain
    // background along its bottom row.
    EXPECT_EQ(PixelAt(painted, content.x + content.width / 2, content.y), dark);
    EXPECT_EQ(PixelAt(painted, content.x, content.y + 5), dark);
    EXPECT_EQ(PixelAt(painted, content.GetRight(), content.y + 5), dark);
    EXPECT_EQ(PixelAt(painted, content.x + 5, content.GetBottom()), background) << "no line at the bottom";
}

class TestFrame : public FrameBase
{
public:
    // A FrameBase 700 by 500 at (50, 60), with an optional icon.
    explicit TestFrame(const wxBitmap& icon = wxNullBitmap)
    {
        Create(icon, "Lumora", wxPoint(50, 60), wxSize(700, 500));
    }
};

// A repaint inside the content leaves the skin out: the skin must draw nothing there, and reach
// every box that crosses the content's edge.
TEST_F(WindowsTest, SkinsDrawNothingInsideTheContent)
{
    PlainDialog dialog(frame, "Settings");
    // Made with new and ended with Destroy, as top-level windows are, with a red icon for the
    // title bar to draw.
    auto* main = new TestFrame(SolidBitmap(wxSize(16, 16), wxColour(200, 30, 30)));
    // Magenta as the ground: any pixel inside the content that is not magenta was drawn by the
    // skin.
    const wxColour ground(255, 0, 255);
    struct Case
    {
        const char* name;
        const WindowSkin& skin;
        wxSize size;
        std::function<void(wxDC&)> draw;
    };
    const Case cases[] = {{"dialog", DialogSkin(), dialog.GetSize(), [&](wxDC& dc) { dialog.Draw(dc); }},
                          {"frame", FrameSkin(), main->GetSize(), [&](wxDC& dc) { main->Draw(dc); }}};
    for (const Case& c : cases)
    {
        const wxImage painted = PaintToImage(c.size, c.draw, ground);
        const wxRect content = c.skin.ContentRect(c.size);
        int inked = 0;
        for (int y = content.y; y <= content.GetBottom(); ++y)
            for (int x = content.x; x <= content.GetRight(); ++x)
                inked += PixelAt(painted, x, y) != ground;
        EXPECT_EQ(inked, 0) << c.name;
        // Reaches must answer false for the content itself and true for boxes crossing its top
        // edge by one row, or its right or bottom edge by four.
        EXPECT_FALSE(c.skin.Reaches(c.size, content)) << c.name;
        EXPECT_TRUE(c.skin.Reaches(c.size, wxRect(content.x, content.y - 1, 10, 10))) << c.name;
        EXPECT_TRUE(c.skin.Reaches(c.size, wxRect(content.GetRight() - 5, content.y, 10, 10))) << c.name;
        EXPECT_TRUE(c.skin.Reaches(c.size, wxRect(content.x, content.GetBottom() - 5, 10, 10))) << c.name;
    }
    main->Destroy();
}

TEST_F(WindowsTest, FrameIconClickSendsAboutAndDoesNotDrag)
{
    auto* main = new TestFrame(SolidBitmap(wxSize(16, 16), wxColour(200, 30, 30)));
    main->Show();
    RunPendingEvents();
    int about = 0;
    main->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { about += event.GetId() == wxID_ABOUT; });
    const wxPoint start = main->GetPosition();
    // Press and release on the icon, two pixels apart, count as one click and send a wxEVT_BUTTON
    // with wxID_ABOUT.
    SendMouse(main, wxEVT_LEFT_DOWN, wxPoint(20, 15));
    SendMouse(main, wxEVT_LEFT_UP, wxPoint(22, 14));
    EXPECT_EQ(about, 1);
    // A press on the icon released far away sends nothing, and its motion must not drag the frame.
    SendMouse(main, wxEVT_LEFT_DOWN, wxPoint(20, 15));
    SendMouse(main, wxEVT_MOTION, wxPoint(120, 40), true);
    SendMouse(main, wxEVT_LEFT_UP, wxPoint(120, 40));
    EXPECT_EQ(about, 1) << "released elsewhere";
    EXPECT_EQ(main->GetPosition(), start) << "a press on the icon never drags";
    // A press at x 200 in the title bar drags by (10, 5), and the normal rectangle moves with the
    // window.
    SendMouse(main, wxEVT_LEFT_DOWN, wxPoint(200, 15));
    SendMouse(main, wxEVT_MOTION, wxPoint(210, 20), true);
    SendMouse(main, wxEVT_LEFT_UP, wxPoint(210, 20));
    EXPECT_EQ(main->GetPosition(), start + wxPoint(10, 5));
    EXPECT_EQ(main->GetNormalRect().GetPosition(), start + wxPoint(10, 5));
    // The frame's title bar is 30 pixels against the dialog's 26; the other borders are 3: 30 +
    // 467 + 3 = 500.
    EXPECT_EQ(main->GetContentRect(), wxRect(3, 30, 694, 467));

    bool closed = false;
    // The handler records whether the close can be vetoed and skips so default closing still runs;
    // wxID_EXIT must close without a veto.
    main->Bind(wxEVT_CLOSE_WINDOW,
               [&](wxCloseEvent& event)
               {
                   closed = !event.CanVeto();
                   event.Skip();
               });
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    main->GetEventHandler()->ProcessEvent(exit);
    EXPECT_TRUE(closed);
    RunPendingEvents();
}

TEST_F(WindowsTest, FrameGeometryRoundTripsThroughTheConfiguration)
{
    // XDG_CONFIG_HOME points into the private folder the test support creates, so the file stays
    // inside the run's own folders.
    const wxString path = wxString::FromUTF8(std::getenv("XDG_CONFIG_HOME")) + "/geometry.conf";
    // The screen is whatever the display has: a rectangle well inside it comes back as it was.
    const DisplayLayout display = CurrentDisplayLayout();
    const wxRect work = display.workArea;
    // An eighth of the work area in and half of it in size, well inside the display, so it must
    // come back unchanged.
    const wxRect saved(work.x + work.width / 8, work.y + work.height / 8, work.width / 2, work.height / 2);
    auto* main = new TestFrame;
    main->SetSize(saved);
    {
        // This configuration lives only within the braces and is flushed, so the second one reads
        // the same file afresh.
        wxFileConfig config("Lumora", "Qor Software", path);
        // DialogState is set beforehand so the check below can see SaveGeometry overwrite it with
        // false.
        config.Write("DialogState", true);
        main->SaveGeometry(config, "");
        bool state = true;
        EXPECT_TRUE(config.Read("DialogState", &state));
        EXPECT_FALSE(state) << "an existing state is written back as false";
        config.Flush();
    }
    wxFileConfig config("Lumora", "Qor Software", path);
    EXPECT_EQ(config.ReadLong("DisplayWidth", 0), display.primary.x);
    EXPECT_EQ(config.ReadLong("DisplayHeight", 0), display.primary.y);
    int x = 0, y = 0, width = 0, height = 0;
    main->RestoreGeometry(config, "", wxSize(300, 200), 0.8, 0.8, &x, &y, &width, &height);
    EXPECT_EQ(wxRect(x, y, width, height), saved);
    // Nothing stored: four fifths of the display's width, in its middle.
    main->RestoreGeometry(config, "Other", wxSize(300, 200), 0.8, 0.8, &x, nullptr, &width, nullptr);
    EXPECT_EQ(width, int(display.primary.x * 0.8));
    EXPECT_EQ(x, (display.primary.x - width) / 2);
    main->Destroy();
}

} // namespace
