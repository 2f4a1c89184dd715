/*
 * Creates control points from user actions and passes every creation to the operations. Add and
 * paste both go through PlaceControlPoint. It turns the clicked image position into a stored one,
 * builds a handle, creates the point and makes it the only selection. Copying takes the active
 * point's values into the clipboard, and paste reads them from there. PlaceWithPendingTool,
 * duplication and Alt-drag copies commit the history before they change anything, so their changes
 * form their own undo step.
 */
#include "mainwindow/ControlPointPlacement.h"

#include <wx/config.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/PerformanceLog.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
ControlPointClipboard CopyOf(const PreviewChildGenericControlPoint& point)
{
    // Each value is read by name as a double and narrowed to float. The size is turned from a
    // fraction to percent, so 0.25 becomes 25.
    const auto value = [&point](const char* name) { return static_cast<float>(point.GetValueByName(name)); };
    ControlPointClipboard copy;
    copy.size = HandleSize(point.GetRelativeSize());
    copy.hue = value("hue");
    copy.saturation = value("saturation");
    copy.brightness = value("brightness");
    copy.warmth = value("warmth");
    copy.contrast = value("contrast");
    copy.red = value("red");
    copy.green = value("green");
    copy.blue = value("blue");
    copy.structure = value("Structure");
    copy.shadow = value("Shadow");
    return copy;
}
} // namespace

ControlPointPlacement::ControlPointPlacement(ControlPointOperations& points,
                                             const ControlPointOperationsParts& parts, ArmedTools& tools)
    : points_(points), parts_(parts), tools_(tools)
{
}

void ControlPointPlacement::CopyActiveControlPoint()
{
    if (const PreviewChildGenericControlPoint* point = points_.GetActiveControlPoint())
        clipboard_ = CopyOf(*point);
}

void ControlPointPlacement::ArmPasteTool()
{
    if (clipboard_)
        tools_.ArmPlacement(parts_.filterEntry + ".PasteOrreryCP", wxString());
}

void ControlPointPlacement::AddControlPointAt(const wxString& filterEntry, const wxPoint& position)
{
    GetPerformanceLog().LogTime(1, "Add control point at", position.x, position.y);
    // The stored choice is 0 when the setting is absent, and DefaultControlPointSize turns it into
    // a size.
    const auto sizeChoice = static_cast<std::int32_t>(wxConfigBase::Get()->ReadLong("CPSizeDefault", 0));
    PlaceControlPoint(filterEntry, position, DefaultControlPointSize(sizeChoice), nullptr);
}

void ControlPointPlacement::PasteControlPointAt(const wxString& filterEntry, const wxPoint& position)
{
    // A paste uses the copied point's size, not the default.
    if (clipboard_)
        PlaceControlPoint(filterEntry, position, clipboard_->size, &*clipboard_);
}

void ControlPointPlacement::PlaceWithPendingTool(const wxString& filterEntry, const wxPoint& position)
{
    const PlacementTool::Placement placement = tools_.PressPlacement();
    // With no tool pending, the click places nothing and the history gets no commit.
    if (placement == PlacementTool::Placement::None)
        return;
    // This commit closes any earlier pending changes, so only this placement falls between it and
    // the commit after.
    parts_.history.Commit();
    if (placement == PlacementTool::Placement::Add)
        AddControlPointAt(filterEntry, position);
    else
        PasteControlPointAt(filterEntry, position);
    parts_.history.Commit();
    parts_.area->ExpandControlPointList();
    parts_.column->Refit();
}

void ControlPointPlacement::PlaceControlPoint(const wxString& filterEntry, const wxPoint& position,
                                              float size, const ControlPointClipboard* copied)
{
    // The current number of points tells AnyControlPointInking how many points to look at.
    const int count = static_cast<int>(points_.GetControlPoints(filterEntry).size());
    // The handle stores its position relative to the filter rectangle.
    PinxHandle handle = NewControlPointHandle(parts_.area->IsAllSlidersShown(),
                                              StoredPosition(position, points_.FilterRect()), size,
                                              AnyControlPointInking(parts_.store, filterEntry, count));
    if (copied != nullptr)
        handle = PastedHandle(handle, *copied);
    // Structure and Shadow come from the copy, or 0 for a new point. Group -1 leaves the point
    // lone.
    PreviewChildGenericControlPoint* point =
        points_.CreateControlPoint(filterEntry, handle, copied != nullptr ? copied->structure : 0.0,
                                   copied != nullptr ? copied->shadow : 0.0, -1, wxPoint(handle.x, handle.y),
                                   points_.RecordImageSize(), -1, true, ControlHandle());
    // When creation fails, the selection stays as it was.
    if (point == nullptr)
        return;
    points_.DeselectAllControlPoints();
    point->Select(true);
    points_.UpdateControlPointControls();
    parts_.column->Refit();
}

// Copies go 30 pixels right and down and join the group of the point they copy; only the copies
// stay selected.
void ControlPointPlacement::DuplicateSelectedControlPoints()
{
    parts_.history.Commit();
    const wxString& filterEntry = parts_.filterEntry;
    const wxRect bounds = points_.FilterRect();
    ControlPointOperations::ControlPointList copies;
    for (PreviewChildGenericControlPoint* source : points_.GetSelectedControlPoints(filterEntry))
    {
        PinxHandle handle{};
        // A source without a stored handle is skipped and stays selected.
        if (!parts_.store.GetHandle(HandleName(filterEntry, source->GetId()), &handle))
            continue;
        // DuplicatePosition works in image pixels, and the result is turned back into a stored
        // position.
        const wxPoint position = StoredPosition(DuplicatePosition(source->GetPosition(), bounds), bounds);
        handle.x = position.x;
        handle.y = position.y;
        // The copy takes the source's group id unless the source is ungrouped.
        const int group = source->IsUngrouped() ? -1 : source->GetGroupId();
        if (PreviewChildGenericControlPoint* copy = points_.CreateControlPoint(
                filterEntry, handle, source->GetValueByName("Structure"), source->GetValueByName("Shadow"),
                group, position, points_.RecordImageSize(), -1, true, ControlHandle()))
            copies.push_back(copy);
        // The source is deselected even when its copy could not be made.
        source->Deselect();
    }
    // The copies are selected only after the loop, once every source has been dealt with.
    for (PreviewChildGenericControlPoint* copy : copies)
        copy->Select(true);
    parts_.display.InvalidatePreviews(true);
    parts_.column->Refit();
    points_.UpdateControlPointControls();
    parts_.history.Commit();
}

void ControlPointPlacement::CopyForAltDrag(PreviewChildObject** slot)
{
    PreviewChildObject* copy = nullptr;
    // A control point gets a full duplicate through the operations, so its parameters are stored.
    // Any other object is only cloned.
    if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(*slot))
    {
        // The copy's creation joins the drag's step, which the release closes.
        parts_.history.Commit();
        copy = points_.DuplicateControlPoint(parts_.filterEntry, point);
        parts_.column->Refit();
    }
    else
        copy = (*slot)->Clone();
    // When no copy comes back, the slot keeps the original object, and that object is what gets
    // dragged.
    if (copy != nullptr)
        *slot = copy;
}
