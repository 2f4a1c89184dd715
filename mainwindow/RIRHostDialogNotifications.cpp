#include "mainwindow/RIRHostDialog.h"

#include <algorithm>

#include <wx/config.h>

#include "adjustments/AdjustmentIndex.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointCursor.h"
#include "mainwindow/ControlPointSelection.h"
#include "mainwindow/ControlPointStore.h"
#include "mainwindow/PostedPreviewEvent.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/SampledColour.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/loc/Localize.h"

namespace
{
// Types of the object lists' events (see PreviewChildEvent).
enum ListEvent
{
    Updated = 1,
    Changed = 2,
    Removed = 4,
    Selected = 5,
    Activated = 6,
    Deselected = 7,
    ControlSizeDrag = 9,
    EditEnded = 10,
    PointDragged = 11, // moved, or a value slider dragged: with Ctrl only the slider
    PartPressed = 12,
    ExpandToggled = 13,
    GroupHeadClicked = 14,
};

// Codes of the main preview's notifications.
enum PreviewCode
{
    ZoomChanged = 1,
    EmptyClick = 2,
    RubberBand = 3,
    ToolPressed = 4,
    ToolDragged = 5,
    ToolReleased = 6,
    AltDragStarts = 7,
    ShiftDragMoved = 8,
    PressOnImage = 9,
    PanelButton = 11,
};

constexpr int FitZoomMode = 1;
constexpr int FractionZoomMode = 0;
} // namespace

void RIRHostDialog::BindNotificationEvents()
{
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnControlPointEvent, this, RIRHostDialogId::ControlPointEvent);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnPreviewNotify, this, RIRHostDialogId::MainPreview);
    Bind(wxEVT_MENU, &RIRHostDialog::OnToggleAllEffects, this, RIRHostDialogId::ToggleAllEffects);
}

// Runs inside the list's notification, under the preview's mouse handling: only selection and
// activation change here; everything that writes the store is posted and runs afterwards.
void RIRHostDialog::OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event,
                                    PreviewChildObject* child, wxRect* rect)
{
    if (source == nullptr || event == nullptr || source->GetName() != filterEntry)
        return;
    switch (event->GetType())
    {
    case PreviewChildEventType::Removed:
        return; // nothing to do, and the child is about to go
    case PreviewChildEventType::Activated:
        for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
            if (point != child)
                point->SetActiveState(false);
        return;
    case PreviewChildEventType::ExpandToggled:
        controlPointArea->ShowSliderSet(event->GetValue() != 0);
        SetControlPointsExpanded(event->GetValue() != 0 ? 1 : 0);
        return;
    case PreviewChildEventType::GroupMarkerClicked:
    {
        const ControlPointList members =
            GetGroupMembers(filterEntry, FindControlPointById(event->GetValue()));
        const bool allSelected =
            std::all_of(members.begin(), members.end(),
                        [](const PreviewChildGenericControlPoint* p) { return p->IsSelected(); });
        for (PreviewChildGenericControlPoint* member : members)
            member->Select(!allSelected);
        return;
    }
    default:
        GetEventHandler()->AddPendingEvent(PostedPreviewCommand(
            std::make_shared<PostedPreviewEvent>(source, *event, child, rect != nullptr ? *rect : wxRect())));
    }
}

void RIRHostDialog::ShowEditedPointOnLoupe(PreviewChildObject* child)
{
    if (navigator == nullptr || child == nullptr)
        return;
    wxPoint position = child->GetPosition();
    navigator->OnPreviewPointer(preview, &position);
    navigator->SetCustomTool(wxString(), ControlPointCursorImage(), nullptr, ControlPointHotSpotX,
                             ControlPointHotSpotY, -1, -1);
}

// A posted record's child is used only while its list still holds it: it may have been deleted
// since the event was posted.
void RIRHostDialog::OnControlPointEvent(wxCommandEvent& event)
{
    const PostedPreviewEvent* posted = PostedPreviewCommand::RecordOf(event);
    if (posted == nullptr || posted->GetSource() == nullptr || posted->GetSource()->GetName() != filterEntry)
        return;
    const PreviewChildEvent& childEvent = posted->GetEvent();
    const int type = static_cast<int>(childEvent.GetType());
    PreviewChildObject* child = posted->GetChild();
    auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(child);

    if (type == ControlSizeDrag || (type == PointDragged && childEvent.HasModifier()))
    {
        if (preview != nullptr && preview->IsZoomToolActive())
            return;
        if (type == PointDragged)
            ShowEditedPointOnLoupe(child);
        if (point != nullptr && !maskPreview.IsRunning())
        {
            std::vector<int> ids;
            for (const PreviewChildGenericControlPoint* each : GetControlPoints(filterEntry))
                ids.push_back(each->GetId());
            maskPreview.Start(*store, filterEntry, ids, point->GetId());
        }
    }
    if (type == EditEnded || (type == PointDragged && !childEvent.HasModifier()))
    {
        if (type == PointDragged)
            ShowEditedPointOnLoupe(child);
        else if (navigator != nullptr)
            navigator->ClearCustomTool();
        // The users' inking comes back even when the edited point is gone; showing the mask was
        // no edit, so neither is its end.
        if (!maskPreview.End(*store, filterEntry))
            return;
        InvalidatePreviews(false);
    }
    if (type == Selected || type == Deselected)
    {
        UpdateControlPointControls();
        UpdateColourPickerSwatch();
    }
    if (type == Updated && point != nullptr)
    {
        const auto* update = dynamic_cast<const PreviewChildEventUpdate*>(&childEvent);
        if (update != nullptr && update->IsModified())
        {
            for (PreviewChildGenericControlPoint* selected : GetSelectedControlPoints(filterEntry))
            {
                if (!selected->HasColour())
                    selected->SetColourInfo(ColourUnder(selected->GetPosition()));
                StoreControlPoint(filterEntry, selected);
                controlPointArea->UpdateControlPointRow(selected);
            }
            InvalidatePreviews(false);
        }
    }
    if (type == Changed)
        history.Commit();
    if (type == PartPressed && point != nullptr)
    {
        if (PreviewChildGenericControlPoint* active = GetActiveControlPoint())
            active->SetActiveState(false);
        point->SetActiveState(true);
        point->SetFocusRow(childEvent.GetValue());
        if (preview != nullptr)
            preview->Refresh(true);
    }
}

ColourValue RIRHostDialog::ColourUnder(const wxPoint& position)
{
    ColourValue colour{};
    return SampleImageColour(position, &colour, false) ? colour : UnsampledColour(imageColourModel);
}

void RIRHostDialog::OnPreviewNotify(wxCommandEvent& event)
{
    switch (event.GetInt())
    {
    case ZoomChanged:
    {
        const int* fraction = static_cast<const int*>(event.GetClientData());
        OnPreviewZoomChanged(static_cast<int>(event.GetExtraLong()), fraction[0], fraction[1]);
        break;
    }
    case EmptyClick:
        DeselectAllControlPoints();
        UpdateControlPointControls();
        break;
    case RubberBand:
        OnRubberBand(*static_cast<const wxRect*>(event.GetClientData()), (event.GetExtraLong() & 1) != 0,
                     (event.GetExtraLong() & 2) != 0);
        UpdateControlPointControls();
        break;
    case AltDragStarts:
    {
        auto** slot = static_cast<PreviewChildObject**>(event.GetClientData());
        PreviewChildObject* copy = nullptr;
        if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(*slot))
        {
            // The copy's creation joins the drag's step, which the release closes.
            history.Commit();
            copy = DuplicateControlPoint(filterEntry, point);
            controlPointColumn->Refit();
        }
        else
            copy = (*slot)->Clone();
        if (copy != nullptr)
            *slot = copy;
        break;
    }
    case ShiftDragMoved:
        OnShiftDragMoved(*static_cast<const wxPoint*>(event.GetClientData()));
        break;
    case ToolPressed:
    case ToolDragged:
    case ToolReleased:
        RouteControlEvent(event, event.GetString());
        break;
    case PanelButton:
        ToggleSidePanels();
        break;
    case PressOnImage:
        OnPressOnImage(event.GetExtraLong() != 0, *static_cast<const wxPoint*>(event.GetClientData()));
        break;
    default:
        event.Skip();
    }
}

void RIRHostDialog::OnPreviewZoomChanged(int mode, int numerator, int denominator)
{
    controlPanel->SetZoomMode(static_cast<PreviewZoomMode>(mode));
    controlPanel->SetScale(numerator, denominator);
    bool loupe = mode == FitZoomMode;
    if (mode == FractionZoomMode)
    {
        int zoomNumerator = 1, zoomDenominator = 1;
        preview->GetZoom(&zoomNumerator, &zoomDenominator);
        loupe = zoomDenominator != 0 && static_cast<double>(zoomNumerator) / zoomDenominator < 1.0;
    }
    ShowNavigatorAsLoupe(loupe);
}

// With Shift the band also arms a shift-drag of everything selected, from where it is now.
void RIRHostDialog::OnRubberBand(const wxRect& band, bool alt, bool shift)
{
    positionList.clear();
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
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
                positionList.emplace_back(object, object->GetPosition());
}

// Every move of a shift-drag is an undo step of its own, measured from where the band left the
// objects.
void RIRHostDialog::OnShiftDragMoved(const wxPoint& offset)
{
    history.Commit();
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    bool pointMoved = false;
    for (const PreviewChildPosition& entry : positionList)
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
        StoreControlPoint(filterEntry, point);
        controlPointArea->UpdateControlPointRow(point);
        pointMoved = true;
    }
    history.Commit();
    if (pointMoved)
        InvalidatePreviews(true);
}

// A press beside every object locks the loupe there; the next one lets it follow again.
void RIRHostDialog::OnPressOnImage(bool onImage, wxPoint point)
{
    if (!onImage || navigator == nullptr || !navigator->IsLoupe())
        return;
    if (navigator->IsLoupeLocked())
    {
        navigator->SetLoupeFollowing(true);
        return;
    }
    if (navigator->IsPickingLockPoint())
        controlPanel->RestoreTool();
    else
        navigator->SetFollowPointer(true);
    navigator->OnPreviewPointer(preview, &point);
    navigator->SetLoupeFollowing(false);
}

void RIRHostDialog::UpdateControlPointControls()
{
    if (controlPointArea == nullptr)
        return;
    GroupedPoints points = DescribeGroups();
    if (IsGroupingAllowed(points))
        controlPointArea->EnableGroupButton();
    else
        controlPointArea->DisableGroupButton();
    if (SelectionTouchesGroup(points))
        controlPointArea->EnableUngroupButton();
    else
        controlPointArea->DisableUngroupButton();

    if (wxConfigBase::Get()->ReadLong("GlobalSelectiveAuto", 0) == 0)
    {
        const bool anySelected = std::any_of(points.begin(), points.end(),
                                             [](const GroupedPoint& point) { return point.selected; });
        store->SetInt(filterEntry + ".Detailsdisplay.DetailsGlobalSelective", anySelected ? 1 : 0);
        controlPointArea->SetGlobalSelectiveText(!anySelected);
        RefreshControlPointPanels();
    }

    MoveGroupHeadsToSelection();
    const std::int32_t active = ChooseActivePoint(DescribeGroups());
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
    {
        if (point->IsActive() != (point->GetId() == active))
            point->SetActiveState(point->GetId() == active);
        if (point->IsGroupMember())
        {
            const PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId());
            point->SetGroupSelected(head != nullptr && head->IsSelected());
        }
    }
}

void RIRHostDialog::StoreControlPoint(const wxString& filterEntry, PreviewChildGenericControlPoint* point)
{
    if (registry == nullptr || registry->GetFilterInstance(filterEntry) == nullptr)
        return;
    const qorRect rect = GetRecordFilterRect(record);
    EditedPointState state{
        StoredPosition(point->GetPosition(), wxRect(rect.x, rect.y, rect.width, rect.height)),
        HandleSize(point->GetRelativeSize()),
        {}};
    for (AdjustmentIndex adjustment : Adjustments)
        state.values[static_cast<std::size_t>(IndexOf(adjustment))] = point->GetValue(IndexOf(adjustment));

    // The unselected members of the point's group follow it; selected points are stored each on
    // their own, and a head never follows a member.
    const PreviewChildGenericControlPoint* head = point->IsGroup() ? point
                                                  : point->IsGroupMember()
                                                      ? FindControlPointById(point->GetGroupId())
                                                      : nullptr;
    std::vector<int> followers;
    for (const PreviewChildGenericControlPoint* member : GetGroupMembers(filterEntry, head))
        if (member != point && !member->IsSelected())
            followers.push_back(member->GetId());
    StoreControlPointParameters(*store, history, maskPreview, filterEntry, point->GetId(), state,
                                RecordImageSize(), followers);
}

void RIRHostDialog::RefreshControlPointPanels()
{
    if (controlPointArea == nullptr)
        return;
    controlPointArea->RefreshControlPointList();
    controlPointArea->UpdateDetailsDisplay(wxString());
}
