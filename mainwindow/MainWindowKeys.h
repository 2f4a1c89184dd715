#pragma once

#include <wx/event.h>
#include <wx/string.h>

class ControlPointEdits;
class ControlPointOperations;
class ParameterHistory;
class Preview;
class PreviewControlPanel;
class RIRHostFilterControlPointArea;
class ViewCommands;
class WindowFinish;
class wxTopLevelWindow;

// What the window's keys work through: the window's, which outlive them.
struct MainWindowKeysParts
{
    wxTopLevelWindow& frame;
    ParameterHistory& history;
    wxString filterEntry;
    Preview* preview = nullptr;
    PreviewControlPanel* controlPanel = nullptr;
    RIRHostFilterControlPointArea* area = nullptr;
    ControlPointOperations& points;
    ControlPointEdits& edits;
};

// The keys the main window's hook sees before any control does: Escape, Enter, Delete, the zoom
// keys, the arrows and Tab; and the keyboard focus kept inside the window.
class MainWindowKeys
{
public:
    // Enter is OK and Escape Cancel, through the finish.
    MainWindowKeys(MainWindowKeysParts parts, ViewCommands& view, WindowFinish& finish);

    void OnCharHook(wxKeyEvent& event);
    // A control that is disabled or hidden while it has the focus leaves the window without one,
    // and then no key reaches the hook: the preview takes the focus back, once it is enabled.
    void KeepKeyboardFocus(wxIdleEvent& event);

private:
    // Up or Down among the details sliders, or on the active point; false when neither applies.
    bool OnArrowKey(const wxKeyEvent& event);

    MainWindowKeysParts parts_;
    ViewCommands& view_;
    WindowFinish& finish_;
};
