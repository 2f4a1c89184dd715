#include "mainwindow/SettingsDialog.h"
#include "mainwindow/SettingsChoices.h"
#include "platform/config/CheckedConfig.h"
#include "widgets/containers/ComboBox.h"
#include "widgets/containers/RoundEdgeNotebookPanel.h"
#include "widgets/controls/StaticLayoutText.h"
#include "widgets/tests/support/GuiTest.h"
#include "widgets/windows/KeyboardFocus.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/process.h>
#include <wx/timer.h>

namespace
{
namespace fs = std::filesystem;

class SettingsDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        file = fs::temp_directory_path() / ("settings-dialog-" + std::to_string(getpid()) + ".conf");
        fs::remove(file);
        delete wxConfigBase::Set(new wxFileConfig(wxEmptyString, wxEmptyString, file.string(), wxEmptyString,
                                                  wxCONFIG_USE_LOCAL_FILE));
    }
    void TearDown() override
    {
        delete wxConfigBase::Set(nullptr);
        fs::remove(file);
        GuiTest::TearDown();
    }

    // Runs the dialog modally; the action runs inside its modal loop. A dialog the action leaves
    // open ends with -1 at the deadline.
    int Run(std::function<void(SettingsDialog&)> action)
    {
        SettingsDialog dialog(frame);
        dialog.CallAfter([&] { action(dialog); });
        wxTimer deadline;
        deadline.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) { dialog.EndModal(-1); });
        deadline.StartOnce(int(std::chrono::milliseconds(kPatience).count()));
        return dialog.ShowModal();
    }
    static void Click(wxWindow& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    static long Read(const char* key) { return wxConfigBase::Get()->ReadLong(key, -100); }
    template <class Control> static Control* Find(wxWindow& window)
    {
        for (wxWindow* child : window.GetChildren())
        {
            if (auto* control = dynamic_cast<Control*>(child))
                return control;
            if (auto* found = Find<Control>(*child))
                return found;
        }
        return nullptr;
    }
    // Gives the control the keyboard focus, as a click on it does; false when it never took it.
    static bool Focus(wxWindow* control)
    {
        if (control == nullptr)
            return false;
        control->SetFocus();
        return RunPendingEventsUntil([control] { return wxWindow::FindFocus() == control; });
    }

    fs::path file;
};

TEST_F(SettingsDialogTest, OkWritesEveryChoiceBackAsItsListEntry)
{
    auto* config = wxConfigBase::Get();
    config->Write("ZoomDefault", 5L);
    config->Write("PreviewModeDefault", 6L);
    config->Write("AppearanceDefault", 2L);
    config->Write("UpdateInterval", 7L);
    config->Write("CPSizeDefault", 9L);
    EXPECT_EQ(Run([](SettingsDialog& dialog) { Click(dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(Read("ZoomDefault"), 0);
    EXPECT_EQ(Read("PreviewModeDefault"), 4);
    EXPECT_EQ(Read("AppearanceDefault"), 2);
    EXPECT_EQ(Read("UpdateInterval"), 3);
    EXPECT_EQ(Read("CPSizeDefault"), 0);
    EXPECT_EQ(Read("ShowWarningDelCP"), -100) << "OK without Reset leaves the warnings";

    for (auto [stored, written] : {std::pair{7L, 8L}, {3L, 1L}})
    {
        config->Write("PreviewModeDefault", stored);
        Run([](SettingsDialog& dialog) { Click(dialog, wxID_OK); });
        EXPECT_EQ(Read("PreviewModeDefault"), written) << stored;
    }
}

// Return and keypad Enter press the button that holds the focus: Cancel ends the dialog writing
// nothing, "Reset defaults and warnings" resets and leaves it open. On any other control, as on a
// closed list where a window manager may leave the focus, they press OK.
TEST_F(SettingsDialogTest, EnterPressesTheFocusedButtonAndElseOk)
{
    constexpr int resetId = 1000;
    const struct
    {
        const char* focus;
        int key;
        int result; // when the dialog stays open, OK is clicked after the key
        bool written;
        bool reset;
    } cases[] = {
        {"list", WXK_RETURN, wxID_OK, true, false},
        {"list", WXK_NUMPAD_ENTER, wxID_OK, true, false},
        {"Cancel", WXK_RETURN, wxID_CANCEL, false, false},
        {"Cancel", WXK_NUMPAD_ENTER, wxID_CANCEL, false, false},
        {"Reset", WXK_RETURN, wxID_OK, true, true},
    };
    for (const auto& enter : cases)
    {
        SCOPED_TRACE(testing::Message() << enter.focus << ", key " << enter.key);
        wxConfigBase::Get()->DeleteAll();
        wxConfigBase::Get()->Write("ZoomDefault", 5L); // the first entry, not Reset's
        EXPECT_EQ(Run(
                      [&enter](SettingsDialog& dialog)
                      {
                          const std::string focus = enter.focus;
                          wxWindow* control = focus == "list"     ? Find<ComboBox>(dialog)
                                              : focus == "Cancel" ? dialog.FindWindow(wxID_CANCEL)
                                                                  : dialog.FindWindow(resetId);
                          ASSERT_TRUE(Focus(control));
                          EXPECT_TRUE(PressKeyOnServer(&dialog, enter.key));
                          if (!enter.reset)
                              return;
                          // The zoom list shows what Reset chose, "last used".
                          auto* list = Find<ComboBox>(dialog);
                          EXPECT_TRUE(RunPendingEventsUntil([&] { return list->GetSelection() == 3; }));
                          ASSERT_TRUE(dialog.IsModal()) << "Reset leaves the dialog open";
                          Click(dialog, wxID_OK);
                      }),
                  enter.result);
        EXPECT_EQ(Read("CPSizeDefault") != -100, enter.written) << "OK wrote the choices";
        EXPECT_EQ(Read("ShowWarningDelCP") != -100, enter.reset) << "Reset shows the warnings again";
    }
}

// Return while a list is open is the list's: it closes taking the choice, and the dialog stays open.
// The next Return is OK's.
TEST_F(SettingsDialogTest, ReturnOnAnOpenListTakesTheChoiceAndTheNextOneIsOk)
{
    wxConfigBase::Get()->Write("ZoomDefault", 5L);
    int chosen = -1;
    EXPECT_EQ(Run(
                  [&chosen](SettingsDialog& dialog)
                  {
                      auto* list = Find<ComboBox>(dialog);
                      ASSERT_TRUE(Focus(list));
                      const int before = list->GetSelection();
                      list->ShowPopup();
                      ASSERT_TRUE(RunPendingEventsUntil([&] { return HasOpenComboList(dialog); }));
                      ASSERT_TRUE(PressKeyOnServer(&dialog, WXK_DOWN));
                      ASSERT_TRUE(RunPendingEventsUntil([&] { return list->GetCurrentLine() != before; }));
                      chosen = list->GetCurrentLine();
                      ASSERT_TRUE(PressKeyOnServer(&dialog, WXK_RETURN));
                      ASSERT_TRUE(RunPendingEventsUntil([&] { return list->IsListHidden(); }));
                      EXPECT_EQ(list->GetSelection(), chosen);
                      ASSERT_TRUE(dialog.IsModal()) << "the dialog stays open";
                      EXPECT_TRUE(PressKeyOnServer(&dialog, WXK_RETURN));
                  }),
              wxID_OK);
    EXPECT_EQ(Read("ZoomDefault"), ZoomStored(chosen));
}

// Settings read from a file with faults are never written back, nor are those of a file that
// refuses its save: the dialog says that changes last for this session only, not that they apply
// from the next start, and OK leaves the file as it is.
TEST_F(SettingsDialogTest, SettingsFromAFileWithFaultsSayTheyLastForThisSessionOnly)
{
    const fs::path otherName = file.string() + ".other";
    const struct
    {
        const char* file;
        std::function<void()> refuse;
        const char* description; // the text's key, as shown without a text table
    } cases[] = {
        {"ZoomDefault=1\n", [] {}, "Description"},
        {"=1\nZoomDefault=1\n", [] {}, "SessionOnly"},
        {"ZoomDefault=2\n", [&] { fs::permissions(file, fs::perms(0444)); }, "SessionOnly"},
        {"ZoomDefault=3\n", [&] { fs::create_hard_link(file, otherName); }, "SessionOnly"},
    };
    for (const auto& settings : cases)
    {
        SCOPED_TRACE(settings.file);
        fs::remove(file);
        fs::remove(otherName);
        std::ofstream(file) << settings.file;
        settings.refuse();
        delete wxConfigBase::Set(
            platform::config::OpenCheckedConfig(file.string(), "", {}, {}).config.release());
        wxString description;
        Run(
            [&](SettingsDialog& dialog)
            {
                for (wxWindow* child : dialog.GetChildren())
                    if (dynamic_cast<StaticLayoutText*>(child) != nullptr)
                        description = child->GetLabel();
                Click(dialog, wxID_OK);
            });
        EXPECT_EQ(description, settings.description);
        std::ostringstream written;
        written << std::ifstream(file).rdbuf();
        if (description == "SessionOnly")
            EXPECT_EQ(written.str(), settings.file);
        else
            EXPECT_NE(written.str(), settings.file) << "OK writes the choices";
    }
    fs::remove(otherName);
}

TEST_F(SettingsDialogTest, ResetThenOkChoosesLastUsedAndShowsTheWarningsAgain)
{
    wxConfigBase::Get()->Write("UpdateInterval", 1L);
    wxConfigBase::Get()->Write("ShowWarningDelCP", false);
    Run(
        [](SettingsDialog& dialog)
        {
            Click(dialog, 1000);
            Click(dialog, wxID_OK);
        });
    for (const char* key : {"ZoomDefault", "PreviewModeDefault", "AppearanceDefault"})
        EXPECT_EQ(Read(key), -1) << key;
    EXPECT_EQ(Read("CPSizeDefault"), 0);
    EXPECT_EQ(Read("UpdateInterval"), 1);
    bool shown = false;
    EXPECT_TRUE(wxConfigBase::Get()->Read("ShowWarningDelCP", &shown) && shown);
    EXPECT_TRUE(wxConfigBase::Get()->Read("ShowWarningReset", &shown) && shown);
}

// Check now is disabled while the checker runs. The focus it held moves on at once, not when the
// dialog is next idle, so that a key typed right after the click still reaches the dialog.
TEST_F(SettingsDialogTest, AKeyTypedRightAfterCheckNowStillReachesTheDialog)
{
    constexpr int checkNowId = 1001;
    EXPECT_EQ(Run(
                  [](SettingsDialog& dialog)
                  {
                      wxWindow* checkNow = dialog.FindWindow(checkNowId);
                      ASSERT_NE(checkNow, nullptr);
                      Find<RoundEdgeNotebookPanel>(dialog)->SetSelection(1);
                      dialog.Raise();
                      checkNow->SetFocus();
                      ASSERT_TRUE(RunPendingEventsUntil(
                          [&] { return dialog.IsActive() && wxWindow::FindFocus() == checkNow; }));
                      Click(dialog, checkNowId);
                      EXPECT_FALSE(checkNow->IsEnabled());
                      EXPECT_FALSE(KeyboardFocusLost(dialog)) << "before the dialog is next idle";
                      EXPECT_TRUE(PressKeyOnServer(&dialog, WXK_ESCAPE));
                  }),
              wxID_CANCEL);
}

TEST_F(SettingsDialogTest, EscapeWritesNothingAndLetsTheCheckersEndReachOnlyTheParent)
{
    wxConfigBase::Get()->Write("ZoomDefault", 1L);
    EXPECT_EQ(Run(
                  [](SettingsDialog& dialog)
                  {
                      Click(dialog, 1000);
                      EXPECT_TRUE(PressKeyOnServer(&dialog, WXK_ESCAPE));
                  }),
              wxID_CANCEL);
    EXPECT_EQ(Read("ZoomDefault"), 1);
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("ShowWarningDelCP"));

    int parentEnds = 0;
    frame->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent&) { ++parentEnds; });
    wxProcessEvent ended(wxID_ANY, 1, 0);
    frame->GetEventHandler()->ProcessEvent(ended);
    EXPECT_EQ(parentEnds, 1);
}
} // namespace
