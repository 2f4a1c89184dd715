#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/UndoReplay.h"
#include "params/DynamicParametersHostRIR.h"
#include "widgets/containers/FoldPanel.h"

// The points bring points back and take them away, so that the on-image points follow their
// parameters.
void RIRHostDialog::OnUndo(wxCommandEvent&)
{
    ApplyUndoStep(history.Undo(), *store, *points_);
    RefreshAfterHistoryStep();
}

void RIRHostDialog::OnRedo(wxCommandEvent&)
{
    ApplyRedoStep(history.Redo(), *store, *points_);
    RefreshAfterHistoryStep();
}

// Also after an empty step: the list, the details and the previews show the store as it is.
void RIRHostDialog::RefreshAfterHistoryStep()
{
    controlPointArea->RefreshControlPointList();
    controlPointColumn->Refit();
    UpdateControlPointControls();
    RefreshControlPointPanels();
    Layout();
    InvalidatePreviews(true);
}
