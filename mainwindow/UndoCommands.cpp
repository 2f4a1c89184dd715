/*
 * Undo and redo replay the step the history hands back into the parameter store and the control
 * points, then bring every view of them up to date. The refresh runs after each replay in the same
 * order for both directions, and it also runs when the step is empty.
 */
#include "mainwindow/UndoCommands.h"

#include <wx/toplevel.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/UndoReplay.h"
#include "params/DynamicParametersHostRIR.h"
#include "widgets/containers/FoldPanel.h"

UndoCommands::UndoCommands(UndoCommandParts parts) : parts_(std::move(parts)) {}

void UndoCommands::OnUndo(wxCommandEvent&)
{
    ApplyUndoStep(parts_.history.Undo(), parts_.store, parts_.points);
    RefreshAfterHistoryStep();
}

void UndoCommands::OnRedo(wxCommandEvent&)
{
    ApplyRedoStep(parts_.history.Redo(), parts_.store, parts_.points);
    RefreshAfterHistoryStep();
}

void UndoCommands::RefreshAfterHistoryStep()
{
    // The point list is rebuilt first, so that the column refit and the panel updates after it
    // measure the restored points.
    parts_.area->RefreshControlPointList();
    parts_.column->Refit();
    parts_.points.UpdateControlPointControls();
    parts_.points.RefreshControlPointPanels();
    // Laid out only once all panels have their new contents, so that changed sizes are placed in
    // one pass.
    parts_.frame.Layout();
    parts_.display.InvalidatePreviews(true);
}
