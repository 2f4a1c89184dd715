#pragma once

#include <functional>
#include <optional>

#include <wx/event.h>
#include <wx/string.h>

#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// The decisions of the window's control router, apart from the window so that they can be
// checked without one. Controls report by their registered name: filter parameters begin with
// a filter entry name holding "::" ("qor::Pinx.Inking"), view controls with "WUX_3_0".

struct FilterParameterName
{
    wxString filter;    // the text before the first "."
    wxString parameter; // the text after it
};

// Set only for a name holding both "::" and ".".
std::optional<FilterParameterName> SplitFilterParameterName(const wxString& name);

// What a filter control's event becomes, the first that matches in this order.
enum class FilterControlRoute
{
    PreviewTool,        // window id 1001: a tool of the preview reports
    ControlPointButton, // a button click
    DetailsSlider,      // a slider's value notification
    Toggle,             // a check box click
    CommandEnter,       // a posted command
    ListSelection,
    Twirler,        // a twirler opened or closed
    GenericInteger, // any other: the event's integer written under the name
};

inline constexpr int PreviewToolId = 1001;

FilterControlRoute ChooseFilterRoute(int windowId, wxEventType type);

// A control without a handler of its own: its integer is written under its name, without
// notifying controls. The old and new integers, for the filter's parameter-changed entry; a
// parameter that did not exist (or held another type) counts as 0.
struct GenericIntegerChange
{
    ParamObjectPtr oldValue;
    ParamObjectPtr newValue;
};
GenericIntegerChange WriteGenericInteger(DynamicParameters& store, const wxString& name, std::int32_t value);

// The first part of the names of the view's controls, under which the preview area is built.
inline constexpr const char* ViewControlPrefix = "WUX_3_0";

// For "WUX_3_0.Ctrl<...>.View<...>.<rest>" the rest; nothing for any other name.
std::optional<wxString> ViewControlRest(const wxString& name);

// The highlighted row of an on-image point after Up or Down: rows -1 (size) to lastRow, Up
// wrapping from -1 to lastRow and Down from lastRow to -1, skipping unavailable rows. The size
// row is always available, so the walk ends.
int NextHighlightedRow(int row, bool up, int lastRow, const std::function<bool(int)>& available);

// What the window's character hook does with a key; modifiers are wxMOD_ flags.
enum class HookKey
{
    Escape,
    Enter,
    Delete, // Backspace too
    ZoomIn,
    ZoomOut,
    Up,
    Down,
    Right,
    Left,
    Tab,   // without Shift
    Other, // continues to its target
};
HookKey ClassifyHookKey(int keyCode, int modifiers);
