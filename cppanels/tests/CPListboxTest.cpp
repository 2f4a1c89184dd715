// The control-point list on a real window: selection and boxes from mouse sequences, its layout,
// its value keys and its look.

#include "cppanels/CPListbox.h"

#include <functional>
#include <stdexcept>

#include <wx/tooltip.h>

#include "cppanels/CPListboxLayout.h"
#include "widgets/tests/HostedGuiTest.h"

namespace
{

// One command event as the list's parent saw it. The defaulted equality lets whole vectors of
// these be compared with EXPECT_EQ against the expected sequence.
struct Sent
{
    wxEventType type;
    wxString text;
    int value;
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages. Types other
// than the list-box and checkbox events print as "enter", which is the third type the fixture
// binds.
void PrintTo(const Sent& sent, std::ostream* out)
{
    const char* type = sent.type == wxEVT_LISTBOX    ? "selected"
                       : sent.type == wxEVT_CHECKBOX ? "checkbox"
                                                     : "enter";
    *out << "{" << type << " \"" << sent.text << "\" " << sent.value << "}";
}

// A selection report as these tests expect it: empty text and value 0, whichever row was chosen.
const Sent kSelected{wxEVT_LISTBOX, "", 0};

class CPListboxTest : public HostedGuiTest
{
public:
    void SetUp() override
    {
        HostedGuiTest::SetUp();
        // The width of 200 with no border is what every rectangle in the layout test is computed
        // from, so it is checked below before any test runs.
        list = new CPListbox(host, 77, wxPoint(0, 0), wxSize(200, 300), wxArrayString(), wxBORDER_NONE,
                             wxDefaultValidator, "CPListbox");
        // Each recorded event must carry the list's id 77. The lambda is bound on the host because
        // command events travel up from the list to its parent.
        const auto record = [this](wxCommandEvent& event)
        {
            EXPECT_EQ(event.GetId(), 77);
            sent.push_back({event.GetEventType(), event.GetString(), event.GetInt()});
        };
        host->Bind(wxEVT_LISTBOX, record);
        host->Bind(wxEVT_CHECKBOX, record);
        host->Bind(wxEVT_COMMAND_ENTER, record);
        // Lets the creation and sizing events settle, so that the client width read next is the
        // final one.
        RunPendingEvents();
        ASSERT_EQ(list->GetClientSize().x, 200);
    }

    // The row and box rectangles the tests read come from LayoutRows, so it runs once after all
    // rows are added.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
            list->AddControlPointRow();
        list->LayoutRows();
    }

    // Copies the toolkit's array into a std::vector so it can be compared with brace lists.
    std::vector<int> Selected() const
    {
        wxArrayInt rows;
        list->GetSelections(rows);
        return std::vector<int>(rows.begin(), rows.end());
    }

    // Each helper offsets into the middle of its rectangle: 18-high rows take +9, 10x10 boxes take
    // +5,+5 and the 13x14 header button takes +6,+7. A click therefore never lands on an edge.
    wxPoint Label(int row) const { return list->GetRowRect(row).GetPosition() + wxPoint(5, 9); }
    wxPoint Effect(int row) const { return list->GetRow(row).effectRect.GetPosition() + wxPoint(5, 5); }
    wxPoint Inking(int row) const { return list->GetRow(row).inkingRect.GetPosition() + wxPoint(5, 5); }
    wxPoint Header() const { return list->GetHeaderButtonRect().GetPosition() + wxPoint(6, 7); }

    // Sends only the press; every case below expects the list to act on button-down.
    void Click(const wxPoint& at, int modifiers = wxMOD_NONE)
    {
        SendMouse(list, wxEVT_LEFT_DOWN, at, true, modifiers);
    }

    CPListbox* list = nullptr;
    std::vector<Sent> sent;
};

TEST_F(CPListboxTest, RowsAtWidth200)
{
    AddRows(3);
    list->SetRowGroupMember(1, true);
    list->LayoutRows();

    const CPListboxRow& first = list->GetRow(0);
    // Left to right across 200 pixels: effect box at x 4–13, swatch at 20–24, label from 27 and
    // value at 160. The inking box sits at 181–190, leaving 9 pixels at the right edge. The -1
    // reset rectangle means this row has no reset box.
    EXPECT_EQ(first.effectRect, wxRect(4, 31, 10, 10));
    EXPECT_EQ(first.swatchRect, wxRect(20, 30, 5, 12));
    EXPECT_EQ(first.labelPos.x, 27);
    EXPECT_EQ(first.valuePos.x, 160);
    EXPECT_EQ(first.inkingRect, wxRect(181, 31, 10, 10));
    EXPECT_EQ(first.resetRect, wxRect(-1, -1, -1, -1));
    EXPECT_EQ(list->GetRowRect(0), wxRect(27, 27, 113, 18)); // x 27 to 139
    EXPECT_EQ(list->GetHeaderButtonRect(), wxRect(179, 8, 13, 14));
    EXPECT_EQ(CPListboxLayout::HeaderIconPosition(200), wxPoint(150, 9));

    // The member takes no room and no clicks: the row after it moves up by a row.
    EXPECT_EQ(list->GetRowRect(1).height, 0);
    // A member's boxes become -1 rectangles, so no hit test can land on them.
    EXPECT_EQ(list->GetRow(1).effectRect, wxRect(-1, -1, -1, -1));
    EXPECT_EQ(list->GetRow(1).inkingRect, wxRect(-1, -1, -1, -1));
    // Row 2 starts at y 45, which is 27 + 18, because row 1 has height 0.
    EXPECT_EQ(list->GetRowRect(2), wxRect(27, 45, 113, 18));
    // Min height is 2 + 26 + 18 × 2 = 64, counting only the two visible rows (0 and 2).
    EXPECT_EQ(list->GetMinSize(), wxSize(2, 2 + 62));
    AddRows(2);
    // Five rows with one hidden leave four visible, giving 2 + 26 + 72.
    EXPECT_EQ(list->GetMinSize(), wxSize(2, 2 + 26 + 18 * 4));
}

TEST_F(CPListboxTest, MouseSequencesSelectAndReport)
{
    using Setup = std::function<void(CPListboxTest&)>;
    // The click position is a function of the fixture because row rectangles exist only after the
    // case's setup has laid out the rows.
    struct Step
    {
        std::function<wxPoint(const CPListboxTest&)> at;
        int modifiers = wxMOD_NONE;
    };
    const auto label = [](int row) { return [row](const CPListboxTest& t) { return t.Label(row); }; };
    const auto effect = [](int row) { return [row](const CPListboxTest& t) { return t.Effect(row); }; };
    const auto inking = [](int row) { return [row](const CPListboxTest& t) { return t.Inking(row); }; };
    const auto header = [](const CPListboxTest& t) { return t.Header(); };
    const auto rows = [](int count) { return [count](CPListboxTest& t) { t.AddRows(count); }; };
    struct Case
    {
        const char* name;
        Setup setup;
        std::vector<Step> steps;
        std::vector<int> selected;
        std::vector<Sent> events;
    };
    // The Shift cases show the anchor at row 0 before any click, and at the last plain click after
    // one. In every case a click on an effect or inking box leaves the selection untouched and
    // reports its row, or the header's -1 or -2, as the event's value.
    const Case cases[] = {
        {"plain clicks keep one row", rows(6), {{label(1)}, {label(4)}}, {4}, {kSelected, kSelected}},
        {"Ctrl adds and removes",
         rows(6),
         {{label(1)}, {label(3), wxMOD_CONTROL}, {label(1), wxMOD_CONTROL}},
         {3},
         {kSelected, kSelected, kSelected}},
        {"Shift before any click starts at row 0",
         rows(6),
         {{label(2), wxMOD_SHIFT}},
         {0, 1, 2},
         {kSelected}},
        {"click 5, Shift+click 3",
         rows(6),
         {{label(5)}, {label(3), wxMOD_SHIFT}},
         {3, 4, 5},
         {kSelected, kSelected}},
        {"header button on an empty list", rows(0), {{header}}, {}, {{wxEVT_CHECKBOX, "Inking", -2}}},
        {"header button turns every inking on",
         [](CPListboxTest& t)
         {
             t.AddRows(2);
             t.list->SetRowInking(0, true);
         },
         {{header}},
         {},
         {{wxEVT_CHECKBOX, "Inking", -1}}},
        {"Ctrl on the effect box of a selection with one off",
         [](CPListboxTest& t)
         {
             t.AddRows(4);
             for (int row : {0, 1, 2})
                 t.list->SelectRow(row);
             t.list->SetRowEffectActive(1, false);
         },
         {{effect(0), wxMOD_CONTROL}},
         {0, 1, 2},
         {{wxEVT_CHECKBOX, "EffectActive", 1}}},
        {"plain click on a box toggles only its row",
         rows(3),
         {{inking(2)}, {effect(0)}},
         {},
         {{wxEVT_CHECKBOX, "Inking", 2}, {wxEVT_CHECKBOX, "EffectActive", 0}}},
        {"a hidden group member takes no click",
         [](CPListboxTest& t)
         {
             t.AddRows(3);
             t.list->SetRowGroupMember(1, true);
             // The layout has to run again after the member is marked, or row 2 would stay at its
             // old position. Label(0) + 18 then lands on row 2.
             t.list->LayoutRows();
         },
         {{[](const CPListboxTest& t) { return t.Label(0) + wxPoint(0, 18); }}},
         {2},
         {kSelected}},
        {"disabled inkings leave the header and inking boxes alone",
         [](CPListboxTest& t)
         {
             t.AddRows(2);
             const bool on = true;
             // The second argument names the kind of the pointee. Across these tests, 2 goes with
             // bool, 1 with int32, 10 with wxArrayString and 22 with TextPointerList.
             t.list->SetValue("disableInkings", 2, &on);
         },
         {{header}, {inking(0)}, {effect(1)}},
         {},
         {{wxEVT_CHECKBOX, "EffectActive", 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh list each time: the Shift anchor must not carry over.
        list->Destroy();
        list = new CPListbox(host, 77, wxPoint(0, 0), wxSize(200, 300), wxArrayString(), wxBORDER_NONE,
                             wxDefaultValidator, "CPListbox");
        c.setup(*this);
        // Clears what setup reported, so only the clicks' events are compared.
        sent.clear();
        // The click position is computed here, after setup, from the current layout.
        for (const Step& step : c.steps)
            Click(step.at(*this), step.modifiers);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(sent, c.events);
    }
}

TEST_F(CPListboxTest, HeaderButtonSwitchesEveryInkingOffWhenAllAreOn)
{
    AddRows(2);
    list->SetRowInking(0, true);
    list->SetRowInking(1, true);
    Click(Header());
    EXPECT_FALSE(list->GetRow(0).inking);
    EXPECT_FALSE(list->GetRow(1).inking);
    // With every inking on, the header turns them all off and reports -2, the same value an empty
    // list reports.
    EXPECT_EQ(sent, (std::vector<Sent>{{wxEVT_CHECKBOX, "Inking", -2}}));
}

TEST_F(CPListboxTest, MotionReportsTheRowUnderTheMouseAndLeavingReportsNone)
{
    AddRows(2);
    // Rows start at y 27 and are 18 high, so y 50 is over row 1. Of the three mouse events, only
    // two produce reports, and the second is a single -1.
    SendMouse(list, wxEVT_MOTION, wxPoint(190, 50));
    SendMouse(list, wxEVT_MOTION, wxPoint(100, 10));
    SendMouse(list, wxEVT_LEAVE_WINDOW, wxPoint(300, 10));
    EXPECT_EQ(sent, (std::vector<Sent>{{wxEVT_COMMAND_ENTER, "", 1}, {wxEVT_COMMAND_ENTER, "", -1}}));
}

TEST_F(CPListboxTest, ToolTipsFollowTheBoxesUnlessInkingsAreDisabled)
{
    AddRows(1);
    const auto tip = [this] { return list->GetToolTipText(); };
    // The header and effect boxes carry tips, while a label clears the tip.
    SendMouse(list, wxEVT_MOTION, Header());
    EXPECT_EQ(tip(), "Tooltip");
    SendMouse(list, wxEVT_MOTION, Label(0));
    EXPECT_EQ(tip(), "");
    SendMouse(list, wxEVT_MOTION, Effect(0));
    EXPECT_EQ(tip(), "Tooltip");

    const bool on = true;
    // Once inkings are disabled, neither the inking box nor the header shows a tip.
    list->SetValue("disableInkings", 2, &on);
    SendMouse(list, wxEVT_MOTION, Inking(0));
    EXPECT_EQ(tip(), "");
    SendMouse(list, wxEVT_MOTION, Header());
    EXPECT_EQ(tip(), "");
}

TEST_F(CPListboxTest, RefillMakesRowsFromPairsAndAnOddLastTextGetsAnEmptyValue)
{
    wxArrayString four;
    for (const char* text : {"Point %d", "25", "Point %d", "n/a"})
        four.Add(text);
    // Texts are taken in pairs of label and value. The %d in a label becomes the 1-based row
    // number, and a value that is not a number becomes -1 with its text kept.
    list->SetValue("refill", 10, &four);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetRow(0).label, "Point 1");
    EXPECT_EQ(list->GetRow(0).value, 25);
    EXPECT_EQ(list->GetRow(1).label, "Point 2");
    EXPECT_EQ(list->GetRow(1).value, -1);
    EXPECT_EQ(list->GetRow(1).valueText, "n/a");

    // The same list as text pointers, one text short.
    wxString texts[] = {"A %d", "7", "B %d"};
    wxString* items[] = {&texts[0], &texts[1], &texts[2]};
    // An odd count leaves the last label without a value text, so it gets -1 and an empty text.
    const TextPointerList three{3, 3, items};
    list->SetValue("refill", 22, &three);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetRow(0).value, 7);
    EXPECT_EQ(list->GetRow(1).label, "B 2");
    EXPECT_EQ(list->GetRow(1).value, -1);
    EXPECT_EQ(list->GetRow(1).valueText, "");
    // The refill lays out the rows itself: row 1 is at 27 + 18.
    EXPECT_EQ(list->GetRowRect(1).y, 45);
}

TEST_F(CPListboxTest, ValueKeys)
{
    AddRows(1);
    const std::int32_t zero = 0, one = 1, far = 7;
    list->SetValue("select", 1, &zero);
    list->SetValue("inking[0]", 1, &one);
    list->SetValue("effectOn[0]", 1, &zero);
    // Selecting row 7 of a one-row list leaves row 0's selection in place, as the read below
    // shows.
    list->SetValue("select", 1, &far);
    // The key without an index leaves row 0's inking on.
    list->SetValue("inking", 1, &zero);
    bool value = false;
    EXPECT_TRUE(list->GetValue("selected[0]", 2, &value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(list->GetValue("inking[0]", 2, &value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(list->GetValue("effectOn[0]", 2, &value));
    EXPECT_FALSE(value);
    list->SetValue("deselect", 1, &zero);
    EXPECT_FALSE(list->IsRowSelected(0));

    // Rejected keys: a non-numeric index, an index past the last row, a negative index, no index,
    // and the wrong case.
    for (const char* key : {"selected[x]", "selected[1]", "selected[-1]", "selected", "Selected[0]"})
        EXPECT_FALSE(list->GetValue(key, 2, &value)) << key;
    std::int32_t number = 0;
    // The right key with kind 1 instead of 2 also fails.
    EXPECT_FALSE(list->GetValue("selected[0]", 1, &number));
    // An unknown key throws instead of returning false.
    EXPECT_THROW(list->SetValue("x", 15, &number), std::runtime_error);
}

TEST_F(CPListboxTest, PaintsBandsSwatchesAndTheFrame)
{
    wxImage empty = PaintControl(*list);
    // With no rows, the band colour 36 fills the list area.
    EXPECT_EQ(PixelAt(empty, 100, 35), wxColour(36, 36, 36));

    AddRows(2);
    list->SetRowColour(1, wxColour(200, 10, 10));
    wxImage two = PaintControl(*list);
    EXPECT_EQ(PixelAt(two, 100, 28), wxColour(36, 36, 36));
    // Row 0's band (y 28) and row 1's band (y 46) alternate between 36 and 27.
    EXPECT_EQ(PixelAt(two, 100, 46), wxColour(27, 27, 27));
    // Row 1's swatch spans y 48–59 and x 20–24. Its inner pixel shows the set colour, while its
    // left column at x 20 does not.
    EXPECT_EQ(PixelAt(two, 22, 52), wxColour(200, 10, 10));
    EXPECT_EQ(PixelAt(two, 20, 52), wxColour(34, 34, 34));
    // Row 0 had no colour set and shows 0,255,150 in its swatch.
    EXPECT_EQ(PixelAt(two, 22, 34), wxColour(0, 255, 150));
}

// The frame's dark line covers the outline along the edges, also after growing.
TEST_F(CPListboxTest, TheFrameFollowsTheSize)
{
    const wxColour dark(16, 16, 16);
    // Checking a smaller size and then a larger one shows the frame is drawn from the current size
    // rather than the first.
    for (const wxSize size : {wxSize(150, 120), wxSize(200, 300)})
    {
        list->SetSize(size);
        const wxImage painted = PaintControl(*list);
        // Midpoints of each edge keep the checks away from the corners.
        const int midX = size.x / 2, midY = size.y / 2;
        const struct
        {
            wxPoint at;
            wxColour colour;
        } pixels[] = {{{0, midY}, dark},
                      {{1, midY}, wxColour(27, 27, 27)},
                      {{midX, 0}, dark},
                      {{size.x - 1, midY}, dark},
                      {{midX, size.y - 1}, dark}};
        for (const auto& pixel : pixels)
            EXPECT_EQ(PixelAt(painted, pixel.at.x, pixel.at.y), pixel.colour)
                << testing::PrintToString(size) << " " << testing::PrintToString(pixel.at);
    }
}

} // namespace
