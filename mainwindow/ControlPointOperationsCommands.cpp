/*
 * Handles the current filter's list events after the window has posted them to itself, and selects
 * every point. OnPostedEvent branches on the event type: a control-geometry event or a modified
 * drag starts a mask preview over all of the filter's point ids, and a plain edit or drag ends it
 * and invalidates the previews. An update stores every selected point and refreshes its panel row,
 * the end of an interaction commits the history, and a value drag makes the dragged point the only
 * active one. Selection events and select-all both end in UpdateControlPointControls.
 */
#include "mainwindow/ControlPointOperations.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/PostedPreviewEvent.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"

void ControlPointOperations::SelectAllControlPoints()
{
    // Any placement in progress ends before the selection changes.
    tools_.EndPlacement();
    for (PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
        point->Select(true);
    if (parts_.preview != nullptr)
        parts_.preview->Refresh(true);
    UpdateControlPointControls();
}

// A posted record's child is used only while its list still holds it: it may have been deleted
// since the event was posted.
bool ControlPointOperations::OnPostedEvent(const PostedPreviewEvent& posted)
{
    // Events from another filter's list are ignored and report no selection change.
    if (posted.GetSource() == nullptr || posted.GetSource()->GetName() != parts_.filterEntry)
        return false;
    const PreviewChildEvent& childEvent = posted.GetEvent();
    const PreviewChildEventType type = childEvent.GetType();
    PreviewChildObject* child = posted.GetChild();
    auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(child);

    if (type == PreviewChildEventType::GeometryWithControl ||
        (type == PreviewChildEventType::Moved && childEvent.HasModifier()))
    {
        // With the zoom tool active, a control-drag starts no mask preview and the event reports
        // no selection change.
        if (parts_.preview != nullptr && parts_.preview->Tools().IsZoomToolActive())
            return false;
        if (type == PreviewChildEventType::Moved)
            tools_.ShowPointOnLoupe(child);
        // The mask preview starts only once per drag, since later events of the same drag find it
        // running; it gets the ids of every point in list order and, separately, the dragged
        // point's id.
        if (point != nullptr && !maskPreview_.IsRunning())
        {
            std::vector<int> ids;
            for (const PreviewChildGenericControlPoint* each : GetControlPoints(parts_.filterEntry))
                ids.push_back(each->GetId());
            maskPreview_.Start(parts_.store, parts_.filterEntry, ids, point->GetId());
        }
    }
    if (type == PreviewChildEventType::GeometryEdited ||
        (type == PreviewChildEventType::Moved && !childEvent.HasModifier()))
    {
        if (type == PreviewChildEventType::Moved)
            tools_.ShowPointOnLoupe(child);
        else
            tools_.ClearNavigatorTool();
        // The users' inking comes back even when the edited point is gone; showing the mask was
        // no edit, so neither is its end.
        if (!maskPreview_.End(parts_.store, parts_.filterEntry))
            return false;
        parts_.display.InvalidatePreviews(false);
    }
    const bool selectionChanged =
        type == PreviewChildEventType::Selected || type == PreviewChildEventType::Deselected;
    if (selectionChanged)
        UpdateControlPointControls();
    if (type == PreviewChildEventType::Update && point != nullptr)
    {
        const auto* update = dynamic_cast<const PreviewChildEventUpdate*>(&childEvent);
        if (update != nullptr && update->IsModified())
        {
            // An update to one point is written for every selected point, and a selected point
            // that has no colour yet samples the unfiltered image under it first.
            for (PreviewChildGenericControlPoint* selected : GetSelectedControlPoints(parts_.filterEntry))
            {
                if (!selected->HasColour())
                    selected->SetColourInfo(ColourUnder(selected->GetPosition()));
                StoreControlPoint(parts_.filterEntry, selected);
                parts_.area->UpdateControlPointRow(selected);
            }
            parts_.display.InvalidatePreviews(false);
        }
    }
    // The edits recorded during the interaction are committed to the history when it ends.
    if (type == PreviewChildEventType::InteractionEnded)
        parts_.history.Commit();
    if (type == PreviewChildEventType::ValueDragBegins && point != nullptr)
    {
        // Only one point stays active: the previous active point is cleared before the dragged one
        // is set, and the row under the drag takes the focus.
        if (PreviewChildGenericControlPoint* active = GetActiveControlPoint())
            active->SetActiveState(false);
        point->SetActiveState(true);
        point->SetFocusRow(childEvent.GetValue());
        if (parts_.preview != nullptr)
            parts_.preview->Refresh(true);
    }
    // Only Selected and Deselected count as a selection change; every other event returns false,
    // even when it stored values.
    return selectionChanged;
}
