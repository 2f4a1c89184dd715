#pragma once

#include <wx/event.h>

#include "mainwindow/MainWindowParts.h"

class ViewCommands;
class WindowFinish;

// The keys the main window's hook sees before any control does: Escape, Enter, Delete, the zoom
// keys, the arrows and Tab; and the keyboard focus kept inside the window.
class MainWindowKeys
{
public:
    // Enter is OK and Escape Cancel, through the finish.
    MainWindowKeys(MainWindowParts parts, ViewCommands& view, WindowFinish& finish);

    void OnCharHook(wxKeyEvent& event);
    // A control that is disabled or hidden while it has the focus leaves the window without one,
    // and then no key reaches the hook: the preview takes the focus back.
    void KeepKeyboardFocus(wxIdleEvent& event);

private:
    // Up or Down among the details sliders, or on the active point; false when neither applies.
    bool OnArrowKey(const wxKeyEvent& event);

    MainWindowParts parts_;
    ViewCommands& view_;
    WindowFinish& finish_;
};
