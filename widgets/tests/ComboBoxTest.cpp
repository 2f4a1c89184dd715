/*
 * Drives a ComboBox and its popup list through the ComboTest fixture, using keys sent to the
 * popup's control, pointer moves and releases over rows, typed letters, requested sizes, and
 * destroying a parent while the list is open. Events() returns the ints of the wxEVT_COMBOBOX
 * events posted since its last call, after running pending events. Open() shows the list and
 * forgets what was posted before, so each check sees only what its own steps caused.
 */
#include "widgets/tests/ComboTest.h"

#include <functional>
#include <vector>

#include <wx/panel.h>

#include "widgets/containers/ComboBox.h"
#include "widgets/containers/ComboBoxPopup.h"
#include "widgets/containers/IconicComboBox.h"

namespace
{
// Indices of the non-empty entries in the fixture's list. The empty strings at 2 and 5 are
// separators between three groups.
enum
{
    A = 0,
    B = 1,
    C = 3,
    D = 4,
    E = 6,
    F = 7
};

class ComboBoxTest : public ComboTest
{
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        // The initial value "E" makes index 6 the committed selection, and B is then disabled.
        Watch(new ComboBox(host, 9, "E", Items({"A", "B", "", "C", "D", "", "E", "F"}), 0, false,
                           wxPoint(10, 10), wxSize(120, -1)));
        combo->EnableItem(B, false);
        popup = Popup();
    }

    // While the list is open, navigation keys go to the popup's inner control rather than to the
    // combo box itself.
    void Key(int code) { SendKey(popup->GetControl(), wxEVT_KEY_DOWN, code); }

    ComboBoxPopup* popup = nullptr;
};
} // namespace

TEST_F(ComboBoxTest, KeysWalkGroupsAndSkipSeparators)
{
    EXPECT_EQ(combo->GetSelection(), E);
    Open();
    EXPECT_EQ(combo->GetCurrentLine(), E);
    // Page keys move one group at a time: from E to C, then to A. Each move posts the new current
    // line.
    Key(WXK_PAGEUP);
    EXPECT_EQ(combo->GetCurrentLine(), C);
    Key(WXK_PAGEUP);
    EXPECT_EQ(combo->GetCurrentLine(), A);
    EXPECT_EQ(Events(), (std::vector<int>{C, A}));
    // Paging forward from A goes C, E, then F, the last item. F is not the start of a group.
    for (int expected : {C, E, F})
    {
        Key(WXK_PAGEDOWN);
        EXPECT_EQ(combo->GetCurrentLine(), expected);
    }
    Key(WXK_PAGEUP);
    Key(WXK_PAGEUP);
    Key(WXK_PAGEUP);
    EXPECT_EQ(combo->GetCurrentLine(), A);
    // Drops the events posted by the paging above.
    Events();

    // Down from A lands on the disabled B: it becomes the current line but posts nothing.
    Key(WXK_DOWN);
    EXPECT_EQ(combo->GetCurrentLine(), B);
    EXPECT_TRUE(Events().empty()) << "a disabled item sends nothing";
    // Return on the disabled line closes the list, keeps E, and posts E again.
    Key(WXK_RETURN);
    EXPECT_FALSE(combo->IsPopupShown());
    EXPECT_EQ(combo->GetSelection(), E) << "a disabled item cannot be committed";
    EXPECT_EQ(Events(), std::vector<int>{E}) << "closing announces the committed item again";
}

TEST_F(ComboBoxTest, HoverAnnouncesAndClicksCommit)
{
    Open();
    // Moving over rows posts each row as it is entered. Escape then closes the list, keeps E and
    // posts it.
    SendMouse(popup->GetControl(), wxEVT_MOTION, RowCentre(C));
    SendMouse(popup->GetControl(), wxEVT_MOTION, RowCentre(D));
    EXPECT_EQ(Events(), (std::vector<int>{C, D}));
    Key(WXK_ESCAPE);
    EXPECT_FALSE(combo->IsPopupShown());
    EXPECT_EQ(Events(), std::vector<int>{E});
    EXPECT_EQ(combo->GetSelection(), E);

    Open();
    SendMouse(popup->GetControl(), wxEVT_MOTION, RowCentre(C));
    Events();
    // A left release on a row commits it, posting the committed E first and then C.
    SendMouse(popup->GetControl(), wxEVT_LEFT_UP, RowCentre(C));
    EXPECT_EQ(Events(), (std::vector<int>{E, C})) << "the old item first, then the new one";
    EXPECT_EQ(combo->GetSelection(), C);
    EXPECT_EQ(combo->GetValue(), "C");
}

TEST_F(ComboBoxTest, TypedLettersAndEmptyListsChangeNothing)
{
    Open();
    // Typed letters do not search the open list, and a character sent to the closed combo box does
    // not change the selection.
    SendKey(popup->GetControl(), wxEVT_CHAR, 'C');
    SendKey(popup->GetControl(), wxEVT_KEY_DOWN, 'C');
    EXPECT_EQ(combo->GetCurrentLine(), E);
    combo->HidePopup();
    Events();
    SendKey(combo, wxEVT_CHAR, 'A');
    EXPECT_EQ(combo->GetSelection(), E);
    EXPECT_TRUE(Events().empty());

    auto* empty = new ComboBox(host, wxID_ANY, "", wxArrayString(), 0, false);
    int sent = 0;
    empty->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++sent; });
    // SendKey returns false for each paging and arrow key on a combo box with no items, and
    // nothing is posted.
    for (int key : {WXK_PAGEUP, WXK_PAGEDOWN, WXK_LEFT, WXK_RIGHT})
        EXPECT_FALSE(SendKey(empty, wxEVT_KEY_DOWN, key)) << key;
    RunPendingEvents();
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(empty->GetSelection(), wxNOT_FOUND);
}

TEST_F(ComboBoxTest, KeepsItsSkinHeightAndShowsEveryRow)
{
    // Both appearances keep a fixed skin height (18 or 19) whatever size is asked for at
    // construction or later.
    for (int appearance : {0, 1})
    {
        auto* box = new ComboBox(host, wxID_ANY, "A", Items({"A"}), appearance, true, wxDefaultPosition,
                                 wxSize(100, 40));
        box->SetSize(100, 30);
        EXPECT_EQ(box->GetSize().y, appearance == 1 ? 19 : 18);
        EXPECT_EQ(box->GetBestSize().y, appearance == 1 ? 19 : 18);
    }

    wxArrayString thirty;
    for (int i = 0; i < 30; ++i)
        thirty.Add(wxString::Format("Item %d", i));
    auto* tall = new ComboBox(host, wxID_ANY, "Item 0", thirty, 0, true);
    // The sum of every row height. The open list must be exactly this tall, so all 30 rows are
    // visible without scrolling.
    int rows = 0;
    for (int i = 0; i < 30; ++i)
        rows += tall->OnMeasureItem(i);
    tall->ShowPopup();
    RunPendingEvents();
    auto* tallPopup = static_cast<ComboBoxPopup*>(tall->GetPopupControl());
    EXPECT_EQ(tallPopup->GetControl()->GetClientSize().y, rows);
    EXPECT_EQ(tallPopup->GetVisibleRowsBegin(), 0u);
    EXPECT_EQ(tallPopup->GetVisibleRowsEnd(), 30u);
    tall->HidePopup();
}

// A combo box that goes with its list open, as when its window closes on a key or a stop, closes
// the list first and gives the mouse back, whatever kind of combo box it is.
TEST_F(ComboTest, GoingWithItsListOpenClosesTheListFirst)
{
    // A plain and an iconic combo box, each made inside its own panel, so that destroying the
    // panel takes the combo box with it.
    const std::function<ComboBox*(wxWindow*)> kinds[] = {
        [](wxWindow* parent) {
            return new ComboBox(parent, wxID_ANY, "A", Items({"A", "", "B"}), 1, true);
        },
        [](wxWindow* parent) {
            return new IconicComboBox(parent, wxID_ANY, "A", Items({"A", "", "B"}), 0, true);
        },
    };
    for (const auto& make : kinds)
    {
        auto* window = new wxPanel(host, wxID_ANY);
        Watch(make(window));
        Open();
        ASSERT_TRUE(combo->IsPopupShown());
        window->Destroy();
        // The combo box went with its panel, so the fixture's pointer is cleared.
        combo = nullptr;
        // Lets the deferred destruction run before checking that no window still holds the mouse
        // capture.
        RunPendingEvents();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }
}
