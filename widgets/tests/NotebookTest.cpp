/*
 * Tests Notebook with each of its three selector windows, and a ComboBox picking pages by user
 * input. RecordingSelector sits between the notebook and the real selector, forwarding every call
 * and logging selected indexes and added labels. A test can then check what the notebook asked of
 * its selector as well as what the selector shows, while page events are kept as PageEvent values
 * and a changing handler can veto.
 */
#include "widgets/tests/HostedGuiTest.h"

#include <functional>
#include <vector>

#include <wx/notebook.h>

#include "widgets/containers/ComboBox.h"
#include "widgets/containers/HorizontalRoundEdgeControl.h"
#include "widgets/containers/IconicComboBox.h"
#include "widgets/containers/Notebook.h"

namespace
{
// Passes every call on to the real selector and remembers it.
struct RecordingSelector : NotebookControlInterface
{
    explicit RecordingSelector(NotebookControlInterface* real) : real(real) {}
    void SelectTab(int index) override
    {
        selected.push_back(index);
        real->SelectTab(index);
    }
    void AddTab(const wxString& label) override
    {
        added.push_back(label);
        real->AddTab(label);
    }
    // Not recorded, since only tab adds and selections are checked.
    void SetNotebook(NotebookInterface* notebook) override { real->SetNotebook(notebook); }

    NotebookControlInterface* real;
    std::vector<int> selected;
    std::vector<wxString> added;
};

struct PageEvent
{
    wxEventType type;
    // The new selection and the one before it, as the event reports them.
    int selection, old;
    bool operator==(const PageEvent&) const = default;
};

struct SelectorKind
{
    const char* name;
    // Makes the selector window; `shown` reads which entry it marks.
    std::function<NotebookControlInterface*(wxWindow* parent)> make;
    std::function<int(NotebookControlInterface*)> shown;
};

// One entry per selector type; each `shown` casts back to the class its `make` created.
const SelectorKind kSelectors[] = {
    {"tab strip",
     [](wxWindow* parent) -> NotebookControlInterface*
     { return new HorizontalRoundEdgeControl(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 21)); },
     [](NotebookControlInterface* s) { return static_cast<HorizontalRoundEdgeControl*>(s)->GetSelection(); }},
    {"combo box",
     [](wxWindow* parent) -> NotebookControlInterface*
     { return new ComboBox(parent, wxID_ANY, "", wxArrayString(), 1, true); },
     [](NotebookControlInterface* s) { return static_cast<ComboBox*>(s)->GetSelection(); }},
    {"iconic combo box",
     [](wxWindow* parent) -> NotebookControlInterface*
     { return new IconicComboBox(parent, wxID_ANY, "", wxArrayString(), 0, true); },
     [](NotebookControlInterface* s) { return static_cast<IconicComboBox*>(s)->GetSelection(); }},
};
} // namespace

using NotebookTest = HostedGuiTest;

TEST_F(NotebookTest, KeepsPagesAndSelectorInStepThroughVetoes)
{
    for (const SelectorKind& kind : kSelectors)
    {
        SCOPED_TRACE(kind.name);
        auto* panel = new wxPanel(host, wxID_ANY);
        NotebookControlInterface* real = kind.make(panel);
        RecordingSelector selector(real);
        // The notebook keeps a pointer to the recorder on the stack, which must outlive the
        // notebook; the end of the loop sees to that.
        auto* notebook = new Notebook(panel, &selector, 7);
        std::vector<PageEvent> events;
        bool veto = false;
        notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING,
                       [&](wxBookCtrlEvent& e)
                       {
                           events.push_back({e.GetEventType(), e.GetSelection(), e.GetOldSelection()});
                           if (veto)
                               e.Veto();
                       });
        notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                       [&](wxBookCtrlEvent& e) {
                           events.push_back({e.GetEventType(), e.GetSelection(), e.GetOldSelection()});
                       });
        std::vector<wxWindow*> pages;
        for (const char* label : {"One", "Two", "Three"})
        {
            // Pages start under the host; AddPage moves them under the notebook, and only the
            // first, passed true, becomes the selection.
            pages.push_back(new wxPanel(host, wxID_ANY));
            notebook->AddPage(pages.back(), label, pages.size() == 1);
        }
        EXPECT_EQ(selector.added.size(), 3u);
        // Adding the selected first page tells the selector to show entry 0 without sending page
        // events.
        EXPECT_EQ(selector.selected, std::vector<int>{0});
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(pages[0]->GetParent(), notebook);
        EXPECT_TRUE(pages[0]->IsShown());
        EXPECT_FALSE(pages[1]->IsShown());
        EXPECT_EQ(kind.shown(real), 0);

        // Under a veto, SelectPage and SetSelection each send a changing event and leave the first
        // page shown and marked in the selector.
        veto = true;
        notebook->SelectPage(1);
        EXPECT_EQ(notebook->GetSelection(), 0);
        EXPECT_TRUE(pages[0]->IsShown());
        EXPECT_EQ(selector.selected.back(), 0);
        notebook->SetSelection(2);
        EXPECT_EQ(selector.selected.back(), 0) << "the selector shows the page actually shown";
        EXPECT_EQ(kind.shown(real), 0);
        EXPECT_EQ(events.size(), 2u) << "two changing events, no changed event";

        veto = false;
        events.clear();
        // Selecting the page already shown, or an index outside 0 to 2, sends no event.
        for (int index : {0, -1, 3})
            notebook->SelectPage(index);
        EXPECT_TRUE(events.empty());
        notebook->SetSelection(2);
        // The changing and changed events both carry new index 2 and old index 0, in that order.
        const std::vector<PageEvent> expected = {{wxEVT_NOTEBOOK_PAGE_CHANGING, 2, 0},
                                                 {wxEVT_NOTEBOOK_PAGE_CHANGED, 2, 0}};
        EXPECT_EQ(events, expected);
        EXPECT_TRUE(pages[2]->IsShown());
        EXPECT_FALSE(pages[0]->IsShown());
        EXPECT_EQ(selector.selected.back(), 2);
        EXPECT_EQ(kind.shown(real), 2);
        // Destroy only schedules deletion; running pending events deletes the panel and notebook
        // while the recorder they point at is still in scope.
        panel->Destroy();
        RunPendingEvents();
    }
}

TEST_F(NotebookTest, AComboBoxPicksPagesOfItsContainer)
{
    auto* combo = new ComboBox(host, wxID_ANY, "", wxArrayString(), 1, true);
    auto* notebook = new Notebook(host, combo, wxID_ANY);
    std::vector<wxWindow*> pages;
    for (const char* label : {"One", "Two", "Three"})
    {
        // Here the pages are made under the notebook itself, and the combo box gets one entry per
        // added page.
        pages.push_back(new wxPanel(notebook, wxID_ANY));
        notebook->AddPage(pages.back(), label, pages.size() == 1);
    }
    EXPECT_EQ(combo->GetCount(), 3u);
    int events = 0;
    combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++events; });

    // Selecting through the combo box switches the notebook's page as well.
    combo->Select(2);
    EXPECT_EQ(notebook->GetSelection(), 2);
    EXPECT_EQ(combo->GetSelection(), 2);
    RunPendingEvents();
    EXPECT_EQ(events, 0) << "a programmatic selection posts nothing";

    // The user picks the second item in the list.
    combo->ShowPopup();
    RunPendingEvents();
    wxWindow* list = combo->GetPopupControl()->GetControl();
    // The target point lies halfway down the second row, just below the first row's height.
    const int firstRow = combo->OnMeasureItem(0);
    SendMouse(list, wxEVT_MOTION, wxPoint(20, firstRow + combo->OnMeasureItem(1) / 2));
    // A motion and a release over the row pick it as a click in the open list would, and the
    // notebook follows.
    SendMouse(list, wxEVT_LEFT_UP, wxPoint(20, firstRow + combo->OnMeasureItem(1) / 2));
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_TRUE(pages[1]->IsShown());
    EXPECT_FALSE(pages[2]->IsShown());
}
