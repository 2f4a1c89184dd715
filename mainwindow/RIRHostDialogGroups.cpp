/*
 * Groups or ungroups the selected control points of the current filter entry as one undo step
 * each. Each handler commits the history before and after the change, applies a plan built from a
 * snapshot of every point's id, group, selection and active state, then refreshes the point list
 * and refits the column.
 */
#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointGroups.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "widgets/containers/FoldPanel.h"

void RIRHostDialog::OnGroupControlPoints(wxCommandEvent&)
{
    // The first commit closes any pending edit so the grouping lands in its own undo step.
    history.Commit();
    GroupSelectedControlPoints();
    controlPointArea->RefreshControlPointList();
    controlPointColumn->Refit();
    history.Commit();
}

void RIRHostDialog::OnUngroupControlPoints(wxCommandEvent&)
{
    history.Commit();
    UngroupSelectedControlPoints();
    controlPointArea->RefreshControlPointList();
    controlPointColumn->Refit();
    history.Commit();
}

// The head keeps its values and its selection; every other point of the group takes the head's
// values and is deselected.
void RIRHostDialog::GroupSelectedControlPoints()
{
    const std::optional<GroupingPlan> plan = PlanGrouping(DescribeGroups());
    // No plan means there is nothing to group; the store and selection stay untouched.
    if (!plan)
        return;
    WriteGrouping(*store, history, filterEntry, *plan);
    for (const std::int32_t id : plan->points)
        if (PreviewChildGenericControlPoint* point = FindControlPointById(id);
            point != nullptr && id != plan->head)
            point->Deselect();
    UpdateControlPointControls();
    InvalidatePreviews(true);
}

void RIRHostDialog::UngroupSelectedControlPoints()
{
    WriteGroupChanges(*store, history, filterEntry, PlanUngrouping(DescribeGroups()));
    UpdateControlPointControls();
    InvalidatePreviews(true);
}
