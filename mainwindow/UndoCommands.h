#pragma once

#include <wx/event.h>

#include "mainwindow/MainWindowParts.h"

// Undo and redo of the history's steps. The points bring points back and take them away, so that
// the on-image points follow their parameters.
class UndoCommands
{
public:
    explicit UndoCommands(MainWindowParts parts);

    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);

private:
    // Also after an empty step: the list, the details and the previews show the store as it is.
    void RefreshAfterHistoryStep();

    MainWindowParts parts_;
};
