/*
 * Runs AskQuestion and ShowError against real message dialogs, answering each one from inside its
 * modal loop. AnswerNextBox queues the answer to run once the box is open and counts each box it
 * handles in shown. The "do not show again" choice is stored in the application config under the
 * key passed in. SetUp wipes the config, and each case below wipes it again before asking.
 */
#include <functional>

#include <gtest/gtest.h>
#include <wx/config.h>

#include "mainwindow/MessageBoxes.h"
#include "mainwindow/tests/ModalAnswer.h"

namespace
{
class MessageBoxesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        wxConfigBase::Get()->DeleteAll();
    }

    // The answer must be queued before the call that shows the box, since that call blocks in the
    // box's modal loop until the box is answered.
    void AnswerNextBox(const std::function<void(MessageDialog&)>& answer) { ::AnswerNextBox(&shown, answer); }
    static void Click(wxWindow* button) { ClickWindow(button); }
    static void Tick(MessageDialog& dialog) { Click(dialog.FindWindowByName("checkBox", &dialog)); }
    // Reading with a fallback tells an unwritten key, which reads as the fallback, apart from a
    // stored false.
    bool Stored(bool fallback) { return wxConfigBase::Get()->ReadBool("ShowWarningDelCP", fallback); }

    int shown = 0;
};

TEST_F(MessageBoxesTest, TheQuestionIsAskedOnlyWhenAskedForAndNotSwitchedOff)
{
    // With asking off, no box is shown and the answer is Yes. The same holds when the stored flag
    // is false, and shown stays 0 even after pending events run.
    EXPECT_EQ(AskQuestion(frame, "Delete?", "ShowWarningDelCP", false), wxID_YES);
    wxConfigBase::Get()->Write("ShowWarningDelCP", false);
    EXPECT_EQ(AskQuestion(frame, "Delete?", "ShowWarningDelCP", true), wxID_YES);
    RunPendingEvents();
    EXPECT_EQ(shown, 0);
}

TEST_F(MessageBoxesTest, TheAnswerAndTheNotAgainBox)
{
    // Only a ticked box answered with Yes stores false; a tick with No leaves the key unwritten,
    // so Stored(true) still reads true.
    const struct
    {
        bool tick;
        int button;
        int result;
        bool storedFalse;
    } cases[] = {
        {false, wxID_YES, wxID_YES, false},
        {false, wxID_NO, wxID_NO, false},
        {true, wxID_NO, wxID_NO, false}, // not again with No: asked again next time
        {true, wxID_YES, wxID_YES, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tick " << c.tick << ", button " << c.button);
        wxConfigBase::Get()->DeleteAll();
        AnswerNextBox(
            [&](MessageDialog& dialog)
            {
                if (c.tick)
                    Tick(dialog);
                Click(dialog.FindWindow(c.button));
            });
        EXPECT_EQ(AskQuestion(frame, "Delete?", "ShowWarningDelCP", true), c.result);
        EXPECT_EQ(Stored(true), !c.storedFalse);
    }
    // Each of the four cases showed exactly one box.
    EXPECT_EQ(shown, 4);
}

TEST_F(MessageBoxesTest, WithoutAKeyTheBoxHasNoNotAgainAndTheErrorBoxOnlyOk)
{
    bool hasBox = true;
    AnswerNextBox(
        [&](MessageDialog& dialog)
        {
            // With an empty key, the box has no checkbox to tick.
            hasBox = dialog.FindWindowByName("checkBox", &dialog) != nullptr;
            Click(dialog.FindWindow(wxID_YES));
        });
    EXPECT_EQ(AskQuestion(frame, "Go on?", "", true), wxID_YES);
    EXPECT_FALSE(hasBox);

    bool onlyOk = false;
    AnswerNextBox(
        [&](MessageDialog& dialog)
        {
            // The error box offers OK and no Yes.
            onlyOk = dialog.FindWindow(wxID_YES) == nullptr && dialog.FindWindow(wxID_OK) != nullptr;
            Click(dialog.FindWindow(wxID_OK));
        });
    ShowError(frame, "The file could not be read.");
    EXPECT_TRUE(onlyOk);
    EXPECT_EQ(shown, 2);
}
// Addresses, file names and paths reach the boxes from outside: each '&' in them is shown, not
// taken for a mnemonic.
TEST_F(MessageBoxesTest, TextsFromOutsideAreShownAsTheyAre)
{
    // Ampersands appear at the start, in runs, inside words and at the very end; the label text
    // read back must match the input byte for byte in UTF-8.
    const wxString texts[] = {
        "https://www.qor-software.com/welcome/help.php?&lc=us&bid=0202&get=guides",
        "The file R&D/Tom & Jerry.jpg could not be opened.",
        "&&& at the start, the end &",
    };
    for (const wxString& text : texts)
    {
        SCOPED_TRACE(text);
        wxString shown;
        AnswerNextBox(
            [&](MessageDialog& dialog)
            {
                auto* label = dynamic_cast<wxControl*>(wxWindow::FindWindowByName("staticText", &dialog));
                ASSERT_NE(label, nullptr);
                shown = label->GetLabelText();
                Click(dialog.FindWindow(wxID_OK));
            });
        ShowError(frame, text);
        EXPECT_EQ(shown.utf8_string(), text.utf8_string());
    }
}
} // namespace
