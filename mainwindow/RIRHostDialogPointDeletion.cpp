#include "mainwindow/RIRHostDialog.h"

#include <stdexcept>

#include "mainwindow/ControlPointDeletion.h"
#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/MessageBoxes.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/loc/Localize.h"

void RIRHostDialog::ConfirmDeleteControlPoints(const wxString& filter)
{
    EndPlacementTool();
    const ControlPointList selected = GetSelectedControlPoints(filter);
    if (AskQuestion(this, Localize("@RIRHost.WarningsErrors.WarningDelCP"), "ShowWarningDelCP",
                    selected.size() > 1) == wxID_YES)
    {
        // No deleted point may stay a head, and no group may be left with one point.
        UngroupSelectedControlPoints();
        // Each id is read when its turn comes: the deletions before it renumbered the points.
        for (PreviewChildGenericControlPoint* point : selected)
            DeleteControlPoint(filter, point->GetId(), true);
        InvalidatePreviews(true);
    }
    controlPointColumn->Refit();
    UpdateControlPointControls();
}

// The points above the deleted one move down by one, with their parameters and group ids, so
// that ids stay 0 to count - 1.
void RIRHostDialog::DeleteControlPoint(const wxString& filter, int id, bool record)
{
    std::int32_t count = 0;
    store->GetInt(filter + ".HandleCount", &count);
    if (id < 0 || id >= count)
        return;
    EndPlacementTool();
    auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(store->GetControl(HandleName(filter, id)));
    PreviewChildObjectList* list = ObjectListOf(filter);
    if (point == nullptr || list == nullptr)
        return;
    if (point->GetId() != id)
        throw std::logic_error("a control point's id differs from the name of its parameters");
    if (point->IsGroup())
    {
        const ControlPointList members = GetGroupMembers(filter, point);
        if (!members.empty())
            MakeGroupHead(members.front());
    }
    list->Remove(point);
    if (record)
        CompleteControlPointParameters(*store, filter, id, RecordImageSize());
    RemoveControlPointParameters(filter, id, record);
    delete point;
    store->SetInt(filter + ".HandleCount", count - 1);
    for (int later = id + 1; later < count; ++later)
        RenumberControlPointParameters(filter, later, later - 1);
    LowerGroupIdsAbove(*store, history, filter, id, count - 1, record);
    for (PreviewChildGenericControlPoint* other : GetControlPoints(filter))
    {
        if (other->GetId() > id)
            other->SetId(other->GetId() - 1);
        if (other->GetGroupId() > id)
            other->SetGroupId(other->GetGroupId() - 1);
    }
    controlPointColumn->Refit();
    UpdateControlPointControls();
}
