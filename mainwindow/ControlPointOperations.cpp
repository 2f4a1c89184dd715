/*
 * Works on the on-image control points of the window's filters, which live in each filter's
 * preview object list. It describes their selection and groups for the grouping rules, and moves
 * values between the points, the parameter store and the filter. A list is read under its lock
 * into a plain vector, and points are changed only after unlocking. Picked colours go to the
 * filter per point and come back through RefreshControlPointFromParameters. StoreControlPoint
 * writes a point's edits into the store with history. Applying image settings shows the points,
 * and releasing them removes those of the window's own filter entry.
 */
#include "mainwindow/ControlPointOperations.h"

#include <algorithm>

#include <wx/config.h>

#include "adjustments/AdjustmentIndex.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/ControlPointSelection.h"
#include "mainwindow/ControlPointStore.h"
#include "mainwindow/FilterNotification.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/SampledColour.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
// The adjustments a picked colour sets on a group's head and carries to its members; contrast is
// left as it is.
const char* const ColourAdjustments[] = {"hue", "saturation", "brightness", "red", "green", "blue", "warmth"};

// A missing list gives an empty vector; otherwise the result holds, in list order, the objects
// that are generic control points and pass keep.
template <class Keep>
ControlPointOperations::ControlPointList CollectControlPoints(PreviewChildObjectList* list, Keep keep)
{
    ControlPointOperations::ControlPointList points;
    if (list == nullptr)
        return points;
    list->Lock();
    for (PreviewChildObject* object : *list)
        if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object);
            point != nullptr && keep(*point))
            points.push_back(point);
    list->Unlock();
    return points;
}
} // namespace

ControlPointOperations::ControlPointOperations(ControlPointOperationsParts parts, ArmedTools& tools,
                                               Publisher<ImageSettingsApplied>& settingsApplied,
                                               Publisher<ImageSettingsReleased>& settingsReleased)
    : parts_(std::move(parts)), tools_(tools), placement_(*this, parts_, tools), band_(*this, parts_),
      settingsApplied_(
          settingsApplied.Subscribe([this](const ImageSettingsApplied&) { ShowImageControlPoints(); })),
      settingsReleased_(settingsReleased.Subscribe([this](const ImageSettingsReleased&)
                                                   { RemoveAllControlPoints(parts_.filterEntry); }))
{
}

PreviewChildObjectList* ControlPointOperations::ObjectListOf(const wxString& filterEntry) const
{
    // A filter the registry does not know, or whose index has no list, gives a null list, which
    // the collectors treat as no points.
    const int index = parts_.registry.GetFilterIndex(filterEntry);
    if (index < 0 || static_cast<std::size_t>(index) >= parts_.lists.size())
        return nullptr;
    return parts_.lists[static_cast<std::size_t>(index)];
}

wxPoint ControlPointOperations::RecordImageSize() const
{
    if (parts_.record == nullptr)
        return wxPoint(0, 0);
    const qorSize size = GetRecordImageSize(parts_.record);
    return wxPoint(size.width, size.height);
}

wxRect ControlPointOperations::FilterRect() const
{
    const qorRect rect = GetRecordFilterRect(parts_.record);
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

ControlPointOperations::ControlPointList
ControlPointOperations::GetControlPoints(const wxString& filterEntry) const
{
    return CollectControlPoints(ObjectListOf(filterEntry),
                                [](const PreviewChildGenericControlPoint&) { return true; });
}

ControlPointOperations::ControlPointList
ControlPointOperations::GetSelectedControlPoints(const wxString& filterEntry) const
{
    return CollectControlPoints(ObjectListOf(filterEntry), [](const PreviewChildGenericControlPoint& point)
                                { return point.IsSelected(); });
}

PreviewChildGenericControlPoint* ControlPointOperations::FindControlPointById(int id) const
{
    const ControlPointList found = CollectControlPoints(ObjectListOf(parts_.filterEntry),
                                                        [id](const PreviewChildGenericControlPoint& point)
                                                        { return point.GetId() == id; });
    // The first match in list order wins.
    return found.empty() ? nullptr : found.front();
}

PreviewChildGenericControlPoint* ControlPointOperations::FindControlPointObject(int id) const
{
    const PreviewChildObjectList* list = ObjectListOf(parts_.filterEntry);
    // The id is checked against the list's count of all objects, not only control points; a
    // negative or too large id gives null without a search.
    if (list == nullptr || id < 0 || static_cast<std::size_t>(id) >= list->GetCount())
        return nullptr;
    return FindControlPointById(id);
}

PreviewChildGenericControlPoint* ControlPointOperations::GetActiveControlPoint() const
{
    for (PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
        if (point->IsActive())
            return point;
    return nullptr;
}

void ControlPointOperations::DeselectAllControlPoints()
{
    // Unlike the other lookups, this walks every filter's list rather than only
    // parts_.filterEntry's, and it deselects any selected object, not only control points.
    for (PreviewChildObjectList* list : parts_.lists)
    {
        if (list == nullptr)
            continue;
        // Deselecting tells the listeners, which may walk the list again: collect first.
        std::vector<PreviewChildObject*> selected;
        list->Lock();
        for (PreviewChildObject* object : *list)
            if (object->IsSelected())
                selected.push_back(object);
        list->Unlock();
        for (PreviewChildObject* object : selected)
            object->Deselect();
    }
}

bool ControlPointOperations::SampleImageColour(const wxPoint& position, ColourValue* colour, bool filtered)
{
    // With no preview, or a position outside the image, it returns false and leaves *colour
    // untouched; otherwise the channels become a colour in the display's current model.
    if (parts_.preview == nullptr)
        return false;
    SampledChannels channels{};
    const bool inside = filtered ? parts_.preview->GetFilteredPixel(position, channels.data())
                                 : parts_.preview->GetOriginalPixel(position, channels.data());
    if (!inside)
        return false;
    *colour = SampledColour(channels, parts_.display.ColourModel());
    return true;
}

ColourValue ControlPointOperations::ColourUnder(const wxPoint& position)
{
    ColourValue colour{};
    // Samples the unfiltered image and, off the image, falls back to the model's unsampled colour,
    // so a value always comes back.
    return SampleImageColour(position, &colour, false) ? colour
                                                       : UnsampledColour(parts_.display.ColourModel());
}

SliderDefinitionRegistry* ControlPointOperations::GetAttachedObject(const wxString& filterEntry,
                                                                    const wxString& key) const
{
    const AttachedObjectMap* attached = parts_.registry.GetAttachedObjects(filterEntry);
    if (attached == nullptr)
        return nullptr;
    const auto found = attached->find(key);
    return found != attached->end() ? found->second : nullptr;
}

GroupedPoints ControlPointOperations::DescribeGroups() const
{
    GroupedPoints points;
    // Built in list order, which the grouping rules take as the points' id order.
    for (const PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
        points.push_back({point->GetId(), point->GetGroupId(), point->IsSelected(), point->IsActive()});
    return points;
}

void ControlPointOperations::SetControlPointsExpanded(int mode)
{
    for (PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
    {
        // Modes 0 and 1 collapse or expand every point; any other mode keeps each point's state.
        // Either way, every stored handle type is rewritten to match the point's form, and points
        // without a handle are skipped.
        if (mode == 0 || mode == 1)
            point->SetExpanded(mode == 1);
        const wxString name = HandleName(parts_.filterEntry, point->GetId());
        PinxHandle handle{};
        if (!parts_.store.GetHandle(name, &handle))
            continue;
        handle.type = HandleTypeFor(point->IsExpanded());
        parts_.store.SetHandle(name, handle);
    }
    if (parts_.area != nullptr)
        parts_.area->UpdateDetailsDisplay(wxString());
    if (parts_.preview != nullptr)
        parts_.preview->Refresh();
    if (parts_.column != nullptr)
        parts_.column->Refit();
}

void ControlPointOperations::HideMutedRows(PreviewChildGenericControlPoint* point) const
{
    for (const MuteSwitch& mute : MuteSwitches)
        point->SetParameterHidden(static_cast<unsigned>(IndexOf(mute.adjustment)),
                                  !parts_.area->IsSliderAvailable(IndexOf(mute.adjustment)));
}

void ControlPointOperations::RefreshControlPointFromParameters(const wxString& filterEntry, int id)
{
    PreviewChildGenericControlPoint* point = FindControlPointObject(id);
    PinxHandle handle{};
    // Nothing happens for an unknown point, a missing handle, or a handle type that is not shown
    // on the image.
    if (point == nullptr || !parts_.store.GetHandle(HandleName(filterEntry, id), &handle) ||
        !IsShownHandleType(handle.type))
        return;
    double structure = 0.0, shadow = 0.0;
    parts_.store.GetDouble(HandlePartName(filterEntry, id, "Structure"), &structure);
    parts_.store.GetDouble(HandlePartName(filterEntry, id, "Shadow"), &shadow);
    // The size and each value are set only when they differ, so unchanged parameters leave the
    // point alone.
    if (point->GetRelativeSize() != RelativeSize(handle))
        point->SetRelativeSize(RelativeSize(handle));
    for (AdjustmentIndex adjustment : Adjustments)
    {
        const float* field = HandleValueField(handle, adjustment);
        // An adjustment with no handle field reads the separate parameters: Structure from
        // Structure, any other from Shadow, each 0.0 when not stored.
        const double separate = adjustment == AdjustmentIndex::Structure ? structure : shadow;
        const double value = field != nullptr ? *field : separate;
        if (point->GetValue(IndexOf(adjustment)) != value)
            point->SetValue(IndexOf(adjustment), value);
    }
}

// A picked colour goes to the filter per selected point, which solves the point's values for it;
// members of a group follow their head. None of it is recorded.
void ControlPointOperations::OnFilterParameterChanged(const ParamObjectPtr& /*oldValue*/,
                                                      const ParamObjectPtr& newValue, const wxString& name,
                                                      const wxString& filterEntry)
{
    rirFilterTable* filter = parts_.registry.GetFilterInstance(filterEntry);
    if (name == "UserColor")
    {
        for (PreviewChildGenericControlPoint* head : GetSelectedControlPoints(filterEntry))
        {
            // Only heads and lone points go to the filter, under an indexed name such as
            // UserColor[3] for point 3; members take their head's result below.
            if (head->IsGroupMember())
                continue;
            const int id = head->GetId();
            NotifyFilterParameterChanged(filter, wxString::Format("UserColor[%d]", id), newValue);
            // Reading the point back right after the notification picks up what the filter solved
            // into the store, which the members then copy from the head on the image.
            RefreshControlPointFromParameters(filterEntry, id);
            std::vector<std::int32_t> memberIds;
            for (PreviewChildGenericControlPoint* member : GetGroupMembers(filterEntry, head))
            {
                for (const char* adjustment : ColourAdjustments)
                    member->SetValue(adjustment, head->GetValue(wxString(adjustment)));
                memberIds.push_back(member->GetId());
            }
            CopyColourValuesToMembers(parts_.store, filterEntry, id, memberIds);
        }
    }
    else
    {
        // Only the last dotted part of the name is compared, so any full path ending in
        // DetailsGlobalSelective refreshes the reset tooltip.
        if (name.AfterLast('.') == "DetailsGlobalSelective" && parts_.area != nullptr)
            parts_.area->UpdateResetTooltip();
        NotifyFilterParameterChanged(filter, name, newValue);
    }
    parts_.display.InvalidatePreviews(true);
}

void ControlPointOperations::UpdateControlPointControls()
{
    if (parts_.area == nullptr)
        return;
    GroupedPoints points = DescribeGroups();
    if (IsGroupingAllowed(points))
        parts_.area->EnableGroupButton();
    else
        parts_.area->DisableGroupButton();
    if (SelectionTouchesGroup(points))
        parts_.area->EnableUngroupButton();
    else
        parts_.area->DisableUngroupButton();

    // The setting reads 0 when absent. In that case selective mode follows the selection (1 when
    // any point is selected, 0 otherwise), and the panels are rebuilt to match.
    if (wxConfigBase::Get()->ReadLong("GlobalSelectiveAuto", 0) == 0)
    {
        const bool anySelected = std::any_of(points.begin(), points.end(),
                                             [](const GroupedPoint& point) { return point.selected; });
        parts_.store.SetInt(parts_.filterEntry + ".Detailsdisplay.DetailsGlobalSelective",
                            anySelected ? 1 : 0);
        parts_.area->SetGlobalSelectiveText(!anySelected);
        RefreshControlPointPanels();
    }

    MoveGroupHeadsToSelection();
    // The groups are described again, not reused from above, so the active choice sees whatever
    // MoveGroupHeadsToSelection changed.
    const std::int32_t active = ChooseActivePoint(DescribeGroups());
    for (PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
    {
        // Active state is set only where it changes. A member shows as group-selected while its
        // head is selected, and as not selected when its head cannot be found.
        if (point->IsActive() != (point->GetId() == active))
            point->SetActiveState(point->GetId() == active);
        if (point->IsGroupMember())
        {
            const PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId());
            point->SetGroupSelected(head != nullptr && head->IsSelected());
        }
    }
}

void ControlPointOperations::StoreControlPoint(const wxString& filterEntry,
                                               PreviewChildGenericControlPoint* point)
{
    if (parts_.registry.GetFilterInstance(filterEntry) == nullptr)
        return;
    // The position is kept relative to the filter rectangle, and each value sits at its
    // adjustment's index.
    EditedPointState state{
        StoredPosition(point->GetPosition(), FilterRect()), HandleSize(point->GetRelativeSize()), {}};
    for (AdjustmentIndex adjustment : Adjustments)
        state.values[static_cast<std::size_t>(IndexOf(adjustment))] = point->GetValue(IndexOf(adjustment));

    // The unselected members of the point's group follow it; selected points are stored each on
    // their own, and a head never follows a member.
    const PreviewChildGenericControlPoint* head = point->IsGroup() ? point
                                                  : point->IsGroupMember()
                                                      ? FindControlPointById(point->GetGroupId())
                                                      : nullptr;
    // Example: head 5 with members 6 and 7, and only 5 selected: storing 5 lists 6 and 7 as
    // followers; with 7 selected too, only 6 is listed.
    std::vector<int> followers;
    for (const PreviewChildGenericControlPoint* member : GetGroupMembers(filterEntry, head))
        if (member != point && !member->IsSelected())
            followers.push_back(member->GetId());
    StoreControlPointParameters(parts_.store, parts_.history, maskPreview_, filterEntry, point->GetId(),
                                state, RecordImageSize(), followers);
}

void ControlPointOperations::RefreshControlPointPanels()
{
    if (parts_.area == nullptr)
        return;
    // With an empty name, the details display is redrawn after the point list is rebuilt.
    parts_.area->RefreshControlPointList();
    parts_.area->UpdateDetailsDisplay(wxString());
}
