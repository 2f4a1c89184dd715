/*
 * Checks the pure routing helpers the main window applies to its controls. They split a filter
 * parameter name, choose a handler for a control event, write an integer parameter and report its
 * old and new values, strip the Ctrl and View parts of a view control's name, move the highlighted
 * list row and classify keys seen by the character hook. Each test is table-driven; only the
 * integer test keeps a store of its own.
 */
#include <set>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "mainwindow/ControlRouting.h"
#include "params/IntParam.h"

namespace
{
TEST(ControlRoutingTest, FilterNamesSplitAtTheirFirstDot)
{
    struct Case
    {
        const char* name;
        bool filter;
        const char* entry;
        const char* parameter;
    };
    // A filter-style name splits at its first dot, and the rest is kept whole even when it has
    // more dots; a bare filter name, "plain.name" and a view control name give nothing.
    for (const Case& c :
         {Case{"qor::Pinx.Inking", true, "qor::Pinx", "Inking"},
          Case{"qor::Pinx.Detailsdisplay.colorpicker", true, "qor::Pinx", "Detailsdisplay.colorpicker"},
          Case{"qor::Pinx", false, "", ""}, Case{"plain.name", false, "", ""},
          Case{"WUX_3_0.Ctrl.View.Pin", false, "", ""}})
    {
        const auto split = SplitFilterParameterName(c.name);
        ASSERT_EQ(split.has_value(), c.filter) << c.name;
        if (split)
        {
            EXPECT_EQ(split->filter, c.entry);
            EXPECT_EQ(split->parameter, c.parameter);
        }
    }
}

TEST(ControlRoutingTest, EventsChooseTheirHandlerFirstMatchWins)
{
    struct Case
    {
        int id;
        wxEventType type;
        FilterControlRoute route;
    };
    // PreviewToolId is matched before the generic button route; id 7 is any other id, and a text
    // enter and a choice event both take the integer route.
    const Case cases[] = {Case{PreviewToolId, wxEVT_BUTTON, FilterControlRoute::PreviewTool},
                          Case{7, wxEVT_BUTTON, FilterControlRoute::ControlPointButton},
                          Case{7, wxEVT_SLIDER, FilterControlRoute::DetailsSlider},
                          Case{7, wxEVT_CHECKBOX, FilterControlRoute::Toggle},
                          Case{7, wxEVT_COMMAND_ENTER, FilterControlRoute::CommandEnter},
                          Case{7, wxEVT_TEXT_ENTER, FilterControlRoute::GenericInteger},
                          Case{7, wxEVT_LISTBOX, FilterControlRoute::ListSelection},
                          Case{7, wxEVT_NOTEBOOK_PAGE_CHANGED, FilterControlRoute::Twirler},
                          Case{7, wxEVT_CHOICE, FilterControlRoute::GenericInteger}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseFilterRoute(c.id, c.type), c.route) << c.id << " " << c.type;
}

TEST(ControlRoutingTest, GenericIntegerReportsZeroForAMissingParameter)
{
    DynamicParameters store;
    store.SetInt("qor::Pinx.Level", 4);
    store.SetDouble("qor::Pinx.Ratio", 2.5);
    struct Case
    {
        const char* name;
        std::int32_t value;
        std::int32_t old;
    };
    // A missing name reports old value 0 and is created with the new value; a name holding a
    // double also reports 0, but its double keeps its value, as the checks after the loop show.
    for (const Case c :
         {Case{"qor::Pinx.Level", 7, 4}, Case{"qor::Pinx.New", 3, 0}, Case{"qor::Pinx.Ratio", 1, 0}})
    {
        const GenericIntegerChange change = WriteGenericInteger(store, c.name, c.value);
        // Reads the integer out of each returned parameter object through an IntParam cast.
        const auto integer = [](const ParamObjectPtr& param)
        { return static_cast<ParamObjects::IntParam&>(*param).GetValue(); };
        EXPECT_EQ(integer(change.oldValue), c.old) << c.name;
        EXPECT_EQ(integer(change.newValue), c.value) << c.name;
    }
    EXPECT_EQ(store.GetIntValue("qor::Pinx.New"), 3);
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.Ratio"), 2.5); // another type keeps its value
}

TEST(ControlRoutingTest, ViewNamesLoseTheirCtrlAndViewParts)
{
    struct Case
    {
        const char* name;
        const char* rest; // null: not a view control
    };
    // Only names under "WUX_3_0.Ctrl.View." give a rest; another middle part, a missing Ctrl or
    // another prefix gives nothing.
    for (const Case& c : {Case{"WUX_3_0.Ctrl.View.Pin", "Pin"}, Case{"WUX_3_0.Ctrl.View.PinTool", "PinTool"},
                          Case{"WUX_3_0.Ctrl.Other.Pin", nullptr}, Case{"WUX_3_0.View.Pin", nullptr},
                          Case{"qor::Pinx.Ctrl.View.Pin", nullptr}})
    {
        const auto rest = ViewControlRest(c.name);
        ASSERT_EQ(rest.has_value(), c.rest != nullptr) << c.name;
        if (rest)
        {
            EXPECT_EQ(*rest, c.rest) << c.name;
        }
    }
}

TEST(ControlRoutingTest, HighlightedRowWrapsAndSkipsUnavailableRows)
{
    struct Case
    {
        int row;
        bool up;
        int lastRow;
        std::set<int> unavailable;
        int expected;
    };
    // Traced cases: down from the last row gives -1; from -1, down starts at 0 and up starts at
    // lastRow; up from 0 gives -1; up from -1 with 9 and 8 unavailable lands on 7; down from 4
    // skips 5 and 6 to reach 7; down from 8 with 9 unavailable gives -1; up from 7 with lastRow 3
    // gives 3.
    for (const Case& c : {Case{3, false, 3, {}, -1}, Case{-1, false, 3, {}, 0}, Case{-1, true, 3, {}, 3},
                          Case{0, true, 9, {}, -1}, Case{-1, true, 9, {9, 8}, 7},
                          Case{4, false, 9, {5, 6}, 7}, Case{8, false, 9, {9}, -1}, Case{7, true, 3, {}, 3}})
    {
        const auto available = [&](int row) { return !c.unavailable.count(row); };
        EXPECT_EQ(NextHighlightedRow(c.row, c.up, c.lastRow, available), c.expected)
            << c.row << (c.up ? " up" : " down");
    }
}

TEST(ControlRoutingTest, TheCharacterHookActsOnItsKeysAndZoomsOnlyWithControl)
{
    struct Case
    {
        int key;
        int modifiers;
        HookKey action;
    };
    // Zooming needs Control: '=' and '+' zoom in and numpad minus zooms out, and adding Shift to
    // '+' still zooms in, but '-' with Alt added and '=' without Control give Other; numpad Enter,
    // Backspace and Tab act without modifiers, while Shift+Tab and a plain letter give Other.
    for (const Case& c :
         {Case{'=', wxMOD_CONTROL, HookKey::ZoomIn}, Case{'=', wxMOD_NONE, HookKey::Other},
          Case{'+', wxMOD_CONTROL | wxMOD_SHIFT, HookKey::ZoomIn},
          Case{WXK_NUMPAD_SUBTRACT, wxMOD_CONTROL, HookKey::ZoomOut},
          Case{'-', wxMOD_CONTROL | wxMOD_ALT, HookKey::Other},
          Case{WXK_NUMPAD_ENTER, wxMOD_NONE, HookKey::Enter}, Case{WXK_BACK, wxMOD_NONE, HookKey::Delete},
          Case{WXK_TAB, wxMOD_NONE, HookKey::Tab}, Case{WXK_TAB, wxMOD_SHIFT, HookKey::Other},
          Case{'q', wxMOD_NONE, HookKey::Other}})
        EXPECT_EQ(ClassifyHookKey(c.key, c.modifiers), c.action) << c.key << " " << c.modifiers;
}
} // namespace
