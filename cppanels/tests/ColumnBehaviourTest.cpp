// The column over a real object list of on-image control points: rows from the points, the
// details display from the selection or the global values, and the list's selection on the image.

#include <map>
#include <memory>

#include "adjustments/SliderDefinitions.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "cppanels/tests/PanelTest.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/IconicColourButton.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/TextualButton.h"

namespace
{

class ColumnBehaviourTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        SetSizeDefinitionMaximum(1000.0);
        setMap["bv.orrery"] = GetSliderDefinitions();
        column = new RIRHostFilterControlPointArea(frame, -1, "qor::Pinx", &store, &list, &sink, Handler(),
                                                   &names, "ControlPointArea");
        column->SetSize(300, 900);
    }

    void TearDown() override
    {
        // The column leaves the list when it goes; the points go with the list.
        column->Destroy();
        PanelTest::TearDown();
        list.Clear();
    }

    PreviewChildGenericControlPoint* AddPoint(int groupId = -1)
    {
        auto* point = new PreviewChildGenericControlPoint(&list, wxRect(0, 0, 1000, 700), wxFont(),
                                                          wxPoint(10, 10), setMap, "bv.orrery");
        point->SetId(int(list.GetCount()) - 1);
        point->SetGroupId(groupId);
        return point;
    }

    void SetSelective(bool selective)
    {
        store.SetInt("qor::Pinx.Detailsdisplay.DetailsGlobalSelective", selective ? 1 : 0);
        column->SetGlobalSelectiveText(!selective);
    }

    CPDetailsdisplay& Details() const { return *column->GetDetailsDisplay(); }
    CPListbox& Rows() const { return *column->GetControlPointList(); }

    void ClickRow(int row, int modifiers = wxMOD_NONE)
    {
        SendMouse(&Rows(), wxEVT_LEFT_DOWN, Rows().GetRowRect(row).GetPosition() + wxPoint(5, 9), true,
                  modifiers);
    }

    // Counts the paints of each window asked for, from the toolkit's next drawing on. The counts
    // outlive the test's body: the windows go later.
    class Paints
    {
    public:
        explicit Paints(std::initializer_list<wxWindow*> windows)
        {
            for (wxWindow* window : windows)
                window->Bind(wxEVT_PAINT,
                             [counts = counts_, window](wxPaintEvent& event)
                             {
                                 ++(*counts)[window];
                                 event.Skip();
                             });
        }
        int Of(wxWindow* window) { return (*counts_)[window]; }
        void Reset() { counts_->clear(); }

    private:
        std::shared_ptr<std::map<wxWindow*, int>> counts_ = std::make_shared<std::map<wxWindow*, int>>();
    };

    // A window beside the column: once a repaint of it is drawn, so is every repaint asked for
    // before it, all being drawn in one pass of the frame.
    wxWindow* MakeMarker(wxPoint position = wxDefaultPosition, wxSize size = wxSize(20, 20))
    {
        if (position == wxDefaultPosition)
            position = wxPoint(column->GetSize().x + 10, 10);
        auto* marker = new wxWindow(frame, wxID_ANY, position, size);
        marker->SetBackgroundStyle(wxBG_STYLE_PAINT);
        marker->Bind(wxEVT_PAINT, [](wxPaintEvent&) {});
        return marker;
    }

    // Handles events until the marker's repaint, asked for now, is drawn.
    bool DrawPending(wxWindow* marker, Paints& paints)
    {
        const int before = paints.Of(marker);
        marker->Refresh();
        return RunPendingEventsUntil([&] { return paints.Of(marker) > before; });
    }

    PreviewChildObjectList list{0, "qor::Pinx"};
    PreviewChildGenericControlPoint::SliderSetMap setMap;
    RIRHostFilterControlPointArea* column = nullptr;
    ControlIdNames names;
};

TEST_F(ColumnBehaviourTest, RowsShowSizeColourAndSwitchesOfThePoints)
{
    column->RefreshControlPointList();
    EXPECT_EQ(Rows().GetRowCount(), 0);
    EXPECT_FALSE(Rows().IsEnabled());
    EXPECT_FALSE(column->GetDeleteButton()->IsEnabled());
    EXPECT_TRUE(Details().GetSlider(0, true)->IsEnabled());

    const double sizes[] = {0.004, 0.125, 0.5};
    for (double size : sizes)
        AddPoint()->SetRelativeSize(size);
    PinxHandle handle{};
    handle.inking = 1;
    store.SetHandle("qor::Pinx.Handle[1]", handle);
    store.SetColor("qor::Pinx.UserColor[2]", wxColour(10, 20, 30));
    list.begin().operator*()->Select(true);
    column->RefreshControlPointList();

    ASSERT_EQ(Rows().GetRowCount(), 3);
    EXPECT_TRUE(Rows().IsEnabled());
    EXPECT_EQ(Rows().GetRow(0).value, 1);
    EXPECT_EQ(Rows().GetRow(1).value, 13);
    EXPECT_EQ(Rows().GetRow(2).value, 50);
    EXPECT_FALSE(Rows().GetRow(0).colour.IsOk());
    EXPECT_EQ(Rows().GetRow(2).colour, wxColour(10, 20, 30));
    EXPECT_TRUE(Rows().GetRow(1).inking);
    EXPECT_FALSE(Rows().GetRow(1).effectActive);
    EXPECT_TRUE(Rows().IsRowSelected(0));
    EXPECT_TRUE(column->GetDeleteButton()->IsEnabled());
    EXPECT_TRUE(column->GetDuplicateButton()->IsEnabled());
}

TEST_F(ColumnBehaviourTest, SelectedPointsWithDifferentValuesShowAnUndefinedSlider)
{
    SetSelective(true);
    PreviewChildGenericControlPoint* a = AddPoint();
    PreviewChildGenericControlPoint* b = AddPoint();
    PreviewChildGenericControlPoint* c = AddPoint();
    a->SetValue("brightness", 10);
    b->SetValue("brightness", 20);
    a->SetValue("contrast", 12.7);
    b->SetValue("contrast", 12.0);
    c->SetValue("contrast", 12.7);
    a->Select(true);
    b->Select(true);

    const wxArrayString values = Details().GetValues();
    EXPECT_EQ(values[1], "X");  // brightness 10 and 20
    EXPECT_EQ(values[2], "12"); // 12.7 and 12.0
    EXPECT_EQ(Details().GetSlider(0, true)->GetValue(), 10);
    // While the user drags brightness it stays defined.
    column->UpdateDetailsDisplay("brightness");
    EXPECT_EQ(Details().GetValues()[1], "10");

    c->Select(true);
    EXPECT_EQ(Details().GetValues()[2], "X"); // 12.7 differs from 12
}

TEST_F(ColumnBehaviourTest, SwitchesAndGlobalValuesComeFromTheStore)
{
    store.SetInt("qor::Pinx.MuteRed", 2);
    store.SetInt("qor::Pinx.MuteBlue", 0);
    store.SetDouble("qor::Pinx.GlobalHue", -45.5);
    column->UpdateDetailsDisplay(wxString());
    EXPECT_FALSE(Details().IsSliderAvailable(6));
    EXPECT_FALSE(Details().IsSliderAvailable(8));
    EXPECT_TRUE(Details().IsSliderAvailable(9));
    EXPECT_EQ(Details().GetValues()[10], "-45");

    // Selective with nothing selected: values stay, switches reload.
    SetSelective(true);
    store.SetDouble("qor::Pinx.GlobalHue", 30);
    store.SetInt("qor::Pinx.MuteRed", 1);
    column->UpdateDetailsDisplay(wxString());
    EXPECT_EQ(Details().GetValues()[10], "-45");
    EXPECT_TRUE(Details().IsSliderAvailable(6));
}

TEST_F(ColumnBehaviourTest, ChoosingAGroupMembersRowSelectsTheWholeGroup)
{
    SetSelective(true);
    AddPoint(0); // head
    AddPoint();
    AddPoint(0);
    AddPoint(0);
    column->RefreshControlPointList();
    // The members' rows are hidden; choose member 2's row through the list itself.
    const std::int32_t row = 2;
    Rows().SetValue("select", 1, &row);
    wxCommandEvent selected(wxEVT_LISTBOX, Rows().GetId());
    Rows().GetEventHandler()->ProcessEvent(selected);

    std::vector<bool> onImage;
    for (auto it = list.begin(); it != list.end(); ++it)
        onImage.push_back((*it)->IsSelected());
    EXPECT_EQ(onImage, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(column->GetDeleteButton()->IsEnabled());

    Rows().SelectRow(-1);
    Rows().GetEventHandler()->ProcessEvent(selected);
    onImage.clear();
    for (auto it = list.begin(); it != list.end(); ++it)
        onImage.push_back((*it)->IsSelected());
    EXPECT_EQ(onImage, (std::vector<bool>(4, false)));
    EXPECT_FALSE(column->GetDeleteButton()->IsEnabled());
}

TEST_F(ColumnBehaviourTest, TheColumnsOwnSelectionDoesNotComeBackIntoTheList)
{
    AddPoint();
    AddPoint();
    AddPoint();
    column->RefreshControlPointList();
    // A Shift-click selects rows 0 to 2 before any point is selected: selecting point 0 must not
    // copy the image's still unselected points 1 and 2 back into the list mid-walk.
    ClickRow(2, wxMOD_SHIFT);
    for (auto it = list.begin(); it != list.end(); ++it)
        EXPECT_TRUE((*it)->IsSelected());
    EXPECT_TRUE(Rows().IsRowSelected(2));
}

TEST_F(ColumnBehaviourTest, SliderSetFollowsExpandedPointsOnlyInSelectiveMode)
{
    PreviewChildGenericControlPoint* point = AddPoint();
    point->SetExpanded(true);
    column->RefreshControlPointList();

    point->Select(true); // global mode
    EXPECT_FALSE(Details().IsAllSlidersShown());
    point->Select(false);

    SetSelective(true);
    point->Select(true);
    EXPECT_TRUE(Details().IsAllSlidersShown());
    point->SetExpanded(false);
    list.SendEvent(point, new PreviewChildEvent(PreviewChildEventType::InteractionEnded));
    EXPECT_FALSE(Details().IsAllSlidersShown());
}

TEST_F(ColumnBehaviourTest, ValueEventsReloadTheDetails)
{
    SetSelective(true);
    PreviewChildGenericControlPoint* a = AddPoint();
    PreviewChildGenericControlPoint* b = AddPoint();
    a->Select(true);
    b->Select(true);
    a->SetValue("hue", 40);
    b->SetValue("hue", 50);
    list.NotifyValue(a, "hue", 40, 0);
    EXPECT_EQ(Details().GetValues()[10], "40");
    list.NotifyValue(a, "brightness", 0, 0);
    EXPECT_EQ(Details().GetValues()[10], "X");
}

// A filtered result rebuilds the rows and reloads the details each time: what did not change is
// not drawn again, what changed still is.
TEST_F(ColumnBehaviourTest, ARebuildRepaintsOnlyTheControlsThatChanged)
{
    AddPoint()->Select(true);
    store.SetColor("qor::Pinx.UserColor[0]", wxColour(10, 20, 30));
    column->ExpandControlPointList();
    Details().SetAllSlidersShown(true);
    column->RefreshControlPointList();
    column->UpdateDetailsDisplay(wxString());
    Slider* red = Details().GetSlider(6, true);
    IconicColourButton* swatch = Details().GetColourButton();
    wxWindow* marker = MakeMarker();
    // Nothing here asks the corner at the frame's origin to repaint: when it paints, the display
    // showed the frame again (another test's window on the shared display went), and the round
    // tells nothing. Windows without a manager open at the origin, so such a showing reaches it.
    wxWindow* witness = MakeMarker(wxPoint(0, 0), wxSize(2, 2));
    Paints paints{marker, witness, &Rows(), &Details(), red, swatch};
    ASSERT_TRUE(DrawPending(marker, paints));

    const wxColour shown(255, 0, 0);
    bool undisturbed = false;
    for (int round = 0; round < 5 && !undisturbed; ++round)
    {
        paints.Reset();
        column->RefreshControlPointList();
        column->UpdateDetailsDisplay(wxString());
        swatch->SetValue(wxString(), 7, &shown);
        ASSERT_TRUE(DrawPending(marker, paints));
        undisturbed = paints.Of(witness) == 0;
    }
    ASSERT_TRUE(undisturbed);
    // The column's own ground shows again where the toolkit's labels are laid out anew.
    for (wxWindow* window : std::initializer_list<wxWindow*>{&Rows(), &Details(), red, swatch})
        EXPECT_EQ(paints.Of(window), 0) << window->GetClassInfo()->GetClassName();

    // A new colour of the point, a switch turned off, a new swatch colour.
    store.SetColor("qor::Pinx.UserColor[0]", wxColour(200, 20, 30));
    column->RefreshControlPointList();
    store.SetInt("qor::Pinx.MuteRed", 0);
    column->UpdateDetailsDisplay(wxString());
    const wxColour picked(1, 2, 3);
    swatch->SetValue(wxString(), 7, &picked);
    ASSERT_TRUE(DrawPending(marker, paints));
    EXPECT_GT(paints.Of(&Rows()), 0);
    EXPECT_GT(paints.Of(red), 0);
    EXPECT_GT(paints.Of(swatch), 0);
    const wxRect shownSwatch = Rows().GetRow(0).swatchRect;
    EXPECT_EQ(PixelAt(PaintControl(Rows()), shownSwatch.x + shownSwatch.width / 2,
                      shownSwatch.y + shownSwatch.height / 2),
              wxColour(200, 20, 30));
}

} // namespace
