#pragma once

#include <wx/event.h>

class ControlPointOperations;
class DynamicParametersHostRIR;
class FoldPanel;
class ImageDisplay;
class ParameterHistory;
class RIRHostFilterControlPointArea;
class wxTopLevelWindow;

// What undo and redo work through: the window's, which outlive them.
struct UndoCommandParts
{
    wxTopLevelWindow& frame;
    DynamicParametersHostRIR& store;
    ParameterHistory& history;
    RIRHostFilterControlPointArea* area = nullptr;
    FoldPanel* column = nullptr;
    ControlPointOperations& points;
    ImageDisplay& display;
};

// Undo and redo of the history's steps. The points bring points back and take them away, so that
// the on-image points follow their parameters.
class UndoCommands
{
public:
    explicit UndoCommands(UndoCommandParts parts);

    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);

private:
    // Also after an empty step: the list, the details and the previews show the store as it is.
    void RefreshAfterHistoryStep();

    UndoCommandParts parts_;
};
