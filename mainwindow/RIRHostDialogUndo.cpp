#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/UndoReplay.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
// Undo and redo bring points back and take them away through the window, so that the on-image
// points follow their parameters.
class WindowReplayTarget final : public ControlPointReplayTarget
{
public:
    explicit WindowReplayTarget(RIRHostDialog& window) : window(window) {}

    void RecreateControlPoint(const RecreatedControlPoint& point, bool record) override
    {
        if (PreviewChildGenericControlPoint* created = window.CreateControlPoint(
                point.filterEntry, point.handle, point.structure, point.shadow, point.group, point.position,
                point.imageSize, point.index, record, point.control))
            window.ReturnToCurrentGroup(created);
    }
    void DeleteControlPoint(const wxString& filterEntry, std::int32_t index, bool record) override
    {
        window.DeleteControlPoint(filterEntry, index, record);
    }

private:
    RIRHostDialog& window;
};
} // namespace

void RIRHostDialog::OnUndo(wxCommandEvent&)
{
    WindowReplayTarget target(*this);
    ApplyUndoStep(history.Undo(), *store, target);
    RefreshAfterHistoryStep();
}

void RIRHostDialog::OnRedo(wxCommandEvent&)
{
    WindowReplayTarget target(*this);
    ApplyRedoStep(history.Redo(), *store, target);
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

// A head moves with the selection without history, so a point that comes back may name a former
// head: it returns into the group that point is in now, or stays lone when it is in none.
void RIRHostDialog::ReturnToCurrentGroup(PreviewChildGenericControlPoint* point)
{
    const int group = point->GetGroupId();
    if (group == -1 || group == point->GetId())
        return;
    const PreviewChildGenericControlPoint* named = FindControlPointById(group);
    const int current = named == nullptr || named->IsUngrouped() ? -1 : named->GetGroupId();
    if (current != group)
        store->SetInt(HandlePartName(filterEntry, point->GetId(), "ParentCP"), current, true);
}
