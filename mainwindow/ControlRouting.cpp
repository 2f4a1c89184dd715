/*
 * Pure helpers for the filter controls. They choose where a control event goes, split parameter
 * names, step the highlighted list row and sort keys into hook actions. Nothing here touches a
 * window. Each result depends only on its arguments, and on the store for WriteGenericInteger.
 */
#include "mainwindow/ControlRouting.h"

#include <wx/notebook.h>

#include <boost/make_shared.hpp>

#include "params/IntParam.h"

namespace
{
// The text after the first "." of a text beginning with the part; nothing otherwise.
std::optional<wxString> AfterPart(const wxString& text, const wxString& part)
{
    if (!text.StartsWith(part))
        return std::nullopt;
    // The split is at the first dot of the whole text, so "View.Ctrl.x" with part "View" gives
    // "Ctrl.x". Text without a dot gives an empty string.
    return text.AfterFirst('.');
}
} // namespace

std::optional<FilterParameterName> SplitFilterParameterName(const wxString& name)
{
    if (!name.Contains("::") || !name.Contains("."))
        return std::nullopt;
    // "Grp::Filter.Param.Sub" splits into "Grp::Filter" and "Param.Sub".
    return FilterParameterName{name.BeforeFirst('.'), name.AfterFirst('.')};
}

FilterControlRoute ChooseFilterRoute(int windowId, wxEventType type)
{
    // The preview tool's id wins over any event type.
    if (windowId == PreviewToolId)
        return FilterControlRoute::PreviewTool;
    if (type == wxEVT_BUTTON)
        return FilterControlRoute::ControlPointButton;
    if (type == wxEVT_SLIDER)
        return FilterControlRoute::DetailsSlider;
    if (type == wxEVT_CHECKBOX)
        return FilterControlRoute::Toggle;
    if (type == wxEVT_COMMAND_ENTER)
        return FilterControlRoute::CommandEnter;
    if (type == wxEVT_LISTBOX)
        return FilterControlRoute::ListSelection;
    if (type == wxEVT_NOTEBOOK_PAGE_CHANGED)
        return FilterControlRoute::Twirler;
    // Any other event type counts as a generic integer.
    return FilterControlRoute::GenericInteger;
}

GenericIntegerChange WriteGenericInteger(DynamicParameters& store, const wxString& name, std::int32_t value)
{
    std::int32_t old = 0;
    // The old value stays 0 when the name is absent.
    store.GetInt(name, &old);
    store.SetInt(name, value);
    return {boost::make_shared<ParamObjects::IntParam>(old),
            boost::make_shared<ParamObjects::IntParam>(value)};
}

std::optional<wxString> ViewControlRest(const wxString& name)
{
    // Each step requires the text to begin with its part and keeps what follows the first dot. A
    // name that fails any step gives nothing.
    const auto afterView = AfterPart(name, ViewControlPrefix);
    if (!afterView)
        return std::nullopt;
    const auto afterCtrl = AfterPart(*afterView, "Ctrl");
    if (!afterCtrl)
        return std::nullopt;
    return AfterPart(*afterCtrl, "View");
}

// Row -1 means no row. Going down past lastRow wraps to -1. Going up from -1 gives -2, which wraps
// to lastRow. The loop skips rows that are not available and stops at -1, so it ends even when no
// row is available.
int NextHighlightedRow(int row, bool up, int lastRow, const std::function<bool(int)>& available)
{
    do
    {
        if (up)
        {
            --row;
            if (row < -1 || row > lastRow)
                row = lastRow;
        }
        else
        {
            ++row;
            if (row > lastRow)
                row = -1;
        }
    } while (row != -1 && !available(row));
    return row;
}

HookKey ClassifyHookKey(int keyCode, int modifiers)
{
    // Zoom keys count only with Control held; Shift is ignored since '+' needs it on many layouts.
    const bool control = (modifiers & ~wxMOD_SHIFT) == wxMOD_CONTROL;
    switch (keyCode)
    {
    case WXK_ESCAPE:
        return HookKey::Escape;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return HookKey::Enter;
    case WXK_BACK:
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return HookKey::Delete;
    case '+':
    case '=':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        return control ? HookKey::ZoomIn : HookKey::Other;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        return control ? HookKey::ZoomOut : HookKey::Other;
    case WXK_UP:
        return HookKey::Up;
    case WXK_DOWN:
        return HookKey::Down;
    case WXK_RIGHT:
        return HookKey::Right;
    case WXK_LEFT:
        return HookKey::Left;
    case WXK_TAB:
        // Shift+Tab is left as Other.
        return (modifiers & wxMOD_SHIFT) != 0 ? HookKey::Other : HookKey::Tab;
    default:
        return HookKey::Other;
    }
}
