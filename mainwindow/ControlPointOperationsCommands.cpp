#include "mainwindow/ControlPointOperations.h"

#include <wx/config.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ControlPointSelection.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/PostedPreviewEvent.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
ControlPointClipboard CopyOf(const PreviewChildGenericControlPoint& point)
{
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

void ControlPointOperations::SelectAllControlPoints()
{
    tools_.EndPlacement();
    for (PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
        point->Select(true);
    if (parts_.preview != nullptr)
        parts_.preview->Refresh(true);
    UpdateControlPointControls();
}

void ControlPointOperations::CopyActiveControlPoint()
{
    if (const PreviewChildGenericControlPoint* point = GetActiveControlPoint())
        clipboard_ = CopyOf(*point);
}

void ControlPointOperations::ArmPasteTool()
{
    if (clipboard_)
        tools_.ArmPlacement(parts_.filterEntry + ".PasteOrreryCP", wxString());
}

void ControlPointOperations::AddControlPointAt(const wxString& filterEntry, const wxPoint& position)
{
    GetPerformanceLog().LogTime(1, "Add control point at", position.x, position.y);
    const auto sizeChoice = static_cast<std::int32_t>(wxConfigBase::Get()->ReadLong("CPSizeDefault", 0));
    PlaceControlPoint(filterEntry, position, DefaultControlPointSize(sizeChoice), nullptr);
}

void ControlPointOperations::PasteControlPointAt(const wxString& filterEntry, const wxPoint& position)
{
    if (clipboard_)
        PlaceControlPoint(filterEntry, position, clipboard_->size, &*clipboard_);
}

void ControlPointOperations::PlaceWithPendingTool(const wxString& filterEntry, const wxPoint& position)
{
    const PlacementTool::Placement placement = tools_.PressPlacement();
    if (placement == PlacementTool::Placement::None)
        return;
    parts_.history.Commit();
    if (placement == PlacementTool::Placement::Add)
        AddControlPointAt(filterEntry, position);
    else
        PasteControlPointAt(filterEntry, position);
    parts_.history.Commit();
    parts_.area->ExpandControlPointList();
    parts_.column->Refit();
}

void ControlPointOperations::PlaceControlPoint(const wxString& filterEntry, const wxPoint& position,
                                               float size, const ControlPointClipboard* copied)
{
    const int count = static_cast<int>(GetControlPoints(filterEntry).size());
    PinxHandle handle =
        NewControlPointHandle(parts_.area->IsAllSlidersShown(), StoredPosition(position, FilterRect()), size,
                              AnyControlPointInking(parts_.store, filterEntry, count));
    if (copied != nullptr)
        handle = PastedHandle(handle, *copied);
    PreviewChildGenericControlPoint* point =
        CreateControlPoint(filterEntry, handle, copied != nullptr ? copied->structure : 0.0,
                           copied != nullptr ? copied->shadow : 0.0, -1, wxPoint(handle.x, handle.y),
                           RecordImageSize(), -1, true, ControlHandle());
    if (point == nullptr)
        return;
    DeselectAllControlPoints();
    point->Select(true);
    UpdateControlPointControls();
    parts_.column->Refit();
}

// Copies go 30 pixels right and down and join the group of the point they copy; only the copies
// stay selected.
void ControlPointOperations::DuplicateSelectedControlPoints()
{
    parts_.history.Commit();
    const wxString& filterEntry = parts_.filterEntry;
    const wxRect bounds = FilterRect();
    ControlPointList copies;
    for (PreviewChildGenericControlPoint* source : GetSelectedControlPoints(filterEntry))
    {
        PinxHandle handle{};
        if (!parts_.store.GetHandle(HandleName(filterEntry, source->GetId()), &handle))
            continue;
        const wxPoint position = StoredPosition(DuplicatePosition(source->GetPosition(), bounds), bounds);
        handle.x = position.x;
        handle.y = position.y;
        const int group = source->IsUngrouped() ? -1 : source->GetGroupId();
        if (PreviewChildGenericControlPoint* copy = CreateControlPoint(
                filterEntry, handle, source->GetValueByName("Structure"), source->GetValueByName("Shadow"),
                group, position, RecordImageSize(), -1, true, ControlHandle()))
            copies.push_back(copy);
        source->Deselect();
    }
    for (PreviewChildGenericControlPoint* copy : copies)
        copy->Select(true);
    parts_.display.InvalidatePreviews(true);
    parts_.column->Refit();
    UpdateControlPointControls();
    parts_.history.Commit();
}

// A posted record's child is used only while its list still holds it: it may have been deleted
// since the event was posted.
bool ControlPointOperations::OnPostedEvent(const PostedPreviewEvent& posted)
{
    if (posted.GetSource() == nullptr || posted.GetSource()->GetName() != parts_.filterEntry)
        return false;
    const PreviewChildEvent& childEvent = posted.GetEvent();
    const PreviewChildEventType type = childEvent.GetType();
    PreviewChildObject* child = posted.GetChild();
    auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(child);

    if (type == PreviewChildEventType::GeometryWithControl ||
        (type == PreviewChildEventType::Moved && childEvent.HasModifier()))
    {
        if (parts_.preview != nullptr && parts_.preview->Tools().IsZoomToolActive())
            return false;
        if (type == PreviewChildEventType::Moved)
            tools_.ShowPointOnLoupe(child);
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
    if (type == PreviewChildEventType::InteractionEnded)
        parts_.history.Commit();
    if (type == PreviewChildEventType::ValueDragBegins && point != nullptr)
    {
        if (PreviewChildGenericControlPoint* active = GetActiveControlPoint())
            active->SetActiveState(false);
        point->SetActiveState(true);
        point->SetFocusRow(childEvent.GetValue());
        if (parts_.preview != nullptr)
            parts_.preview->Refresh(true);
    }
    return selectionChanged;
}

void ControlPointOperations::SelectWithBand(const wxRect& band, bool alt, bool shift)
{
    bandPositions_.clear();
    PreviewChildObjectList* list = ObjectListOf(parts_.filterEntry);
    if (list == nullptr)
        return;
    std::vector<PreviewChildObject*> objects;
    std::vector<BandObject> picture;
    list->Lock();
    for (PreviewChildObject* object : *list)
    {
        const auto* point = dynamic_cast<const PreviewChildGenericControlPoint*>(object);
        objects.push_back(object);
        picture.push_back({point != nullptr ? point->GetId() : -1,
                           point != nullptr ? point->GetGroupId() : -1, object->IsSelected(),
                           object->GetRect().Intersects(band)});
    }
    list->Unlock();
    const std::vector<bool> selected = SelectionAfterBand(picture, alt, shift);
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (selected[i] != objects[i]->IsSelected())
            objects[i]->Select(selected[i]);
    if (shift)
        for (PreviewChildObject* object : objects)
            if (object->IsSelected())
                bandPositions_.emplace_back(object, object->GetPosition());
}

// Every move of a shift-drag is an undo step of its own, measured from where the band left the
// objects.
void ControlPointOperations::MoveBandSelection(const wxPoint& offset)
{
    parts_.history.Commit();
    PreviewChildObjectList* list = ObjectListOf(parts_.filterEntry);
    bool pointMoved = false;
    for (const PreviewChildPosition& entry : bandPositions_)
    {
        PreviewChildObject* object = entry.GetChild();
        // An object deleted since the band is not touched.
        if (list == nullptr || !list->Contains(object))
            continue;
        object->SetPosition(entry.GetPosition() + offset);
        auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object);
        if (point == nullptr)
            continue;
        point->SetColourInfo(ColourUnder(point->GetPosition()));
        StoreControlPoint(parts_.filterEntry, point);
        parts_.area->UpdateControlPointRow(point);
        pointMoved = true;
    }
    parts_.history.Commit();
    if (pointMoved)
        parts_.display.InvalidatePreviews(true);
}

void ControlPointOperations::CopyForAltDrag(PreviewChildObject** slot)
{
    PreviewChildObject* copy = nullptr;
    if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(*slot))
    {
        // The copy's creation joins the drag's step, which the release closes.
        parts_.history.Commit();
        copy = DuplicateControlPoint(parts_.filterEntry, point);
        parts_.column->Refit();
    }
    else
        copy = (*slot)->Clone();
    if (copy != nullptr)
        *slot = copy;
}
