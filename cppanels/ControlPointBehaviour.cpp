// How the control-point column follows the image's control points and the parameter store, and
// carries the list's selection onto the image.

#include <algorithm>
#include <cmath>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "params/DynamicParameters.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/TextualButton.h"

namespace
{

// The details display's sliders in index order: the point's value name, the store's global value
// and mute switch.
struct SliderParameters
{
    const char* value;
    const char* global;
    const char* mute; // null: the slider has no switch
};

// Row i configures details slider i. The first four entries have no mute name, so
// UpdateDetailsDisplay never sets their active state.
const SliderParameters kSliders[CPDetailsdisplay::sliderCount] = {{"brightness", "GlobalBrightness", nullptr},
                                                                  {"contrast", "GlobalContrast", nullptr},
                                                                  {"saturation", "GlobalSaturation", nullptr},
                                                                  {"Structure", "GlobalStructure", nullptr},
                                                                  {"Shadow", "GlobalShadow", "MuteShadow"},
                                                                  {"warmth", "GlobalWarmth", "MuteWarmth"},
                                                                  {"red", "GlobalRed", "MuteRed"},
                                                                  {"green", "GlobalGreen", "MuteGreen"},
                                                                  {"blue", "GlobalBlue", "MuteBlue"},
                                                                  {"hue", "GlobalHue", "MuteHue"}};

// Holds the object list's lock for a walk; the lock lets the same thread take it again, so a
// listener called from inside the walk may walk the list too.
class ListLock
{
public:
    // Lock and unlock are paired by scope; copying is deleted so that each lock is released
    // exactly once.
    explicit ListLock(PreviewChildObjectList& list) : list_(list) { list.Lock(); }
    ~ListLock() { list_.Unlock(); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    PreviewChildObjectList& list_;
};

// The list's control points in order; other kinds of object are passed over.
std::vector<PreviewChildGenericControlPoint*> PointsOf(const PreviewChildObjectList& list)
{
    // The raw pointers are valid only while the list is unchanged, which is why every caller holds
    // a ListLock around its use.
    std::vector<PreviewChildGenericControlPoint*> points;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(*it))
            points.push_back(point);
    return points;
}

wxString Indexed(const wxString& name, int id)
{
    // Example: "E.Handle" with id 3 gives "E.Handle[3]". Stored per-point parameters are keyed by
    // the point's id, not by its row.
    return name + wxString::Format("[%d]", id);
}

} // namespace

void RIRHostFilterControlPointArea::FillRow(int row, PreviewChildGenericControlPoint& point)
{
    const wxString e = entryName_ + ".";
    PinxHandle handle{};
    const bool stored = parameters_->GetHandle(Indexed(e + "Handle", point.GetId()), &handle);
    wxColour colour;
    parameters_->GetColor(Indexed(e + "UserColor", point.GetId()), &colour);
    // Relative size as a rounded percent, never below 1. A size of 0.256 gives 26. A size of 0.004
    // rounds to 0 and shows as 1.
    controlPointList_->SetRowValue(row, std::max(int(point.GetRelativeSize() * 100 + 0.5), 1));
    controlPointList_->SetRowColour(row, colour);
    // A point without a stored handle keeps the row's defaults.
    if (stored)
    {
        controlPointList_->SetRowInking(row, handle.inking != 0);
        controlPointList_->SetRowEffectActive(row, handle.effectActive != 0);
    }
    controlPointList_->SetRowGroupMember(row, point.IsGroupMember());
    controlPointList_->SetRowIsGroup(row, point.IsGroup());
    // The row mirrors the point's selection in both directions, so a refresh clears rows that were
    // selected earlier.
    if (point.IsSelected())
        controlPointList_->SelectRow(row);
    else
        controlPointList_->DeselectRow(row);
}

// Rebuilds every row from the object list's control points, in list order, so a row index is a
// point's position among control points. It then lays the rows out, enables the list only when it
// has rows, and enables the details display unless selective mode has nothing selected.
void RIRHostFilterControlPointArea::RefreshControlPointList()
{
    const int rowsBefore = controlPointList_->GetRowCount();
    controlPointList_->ClearRows();
    if (objectList_)
    {
        ListLock lock(*objectList_);
        for (PreviewChildGenericControlPoint* point : PointsOf(*objectList_))
            FillRow(controlPointList_->AddControlPointRow(), *point);
    }
    controlPointList_->LayoutRows();
    bool changed = controlPointList_->GetRowCount() != rowsBefore;
    // Enable comes first in each `||` so short-circuiting never skips the call; it reports whether
    // the enabled state actually changed.
    changed = controlPointList_->Enable(controlPointList_->GetRowCount() > 0) || changed;
    const bool any = EnableEditButtons();
    const bool selective =
        parameters_->GetIntValue(entryName_ + ".Detailsdisplay.DetailsGlobalSelective") != 0;
    // In selective mode the sliders edit the selected points, so they are enabled only while some
    // row is selected.
    changed = detailsDisplay_->Enable(!selective || any) || changed;
    Layout();
    // Every filtered result rebuilds the same rows: then the list alone repaints what differs.
    if (changed)
        Refresh();
}

// Refills only the row of a point that changed. The row is found by the same control-points-only
// walk the full refresh uses, and rows past the list's count are left alone.
void RIRHostFilterControlPointArea::UpdateControlPointRow(PreviewChildGenericControlPoint* point)
{
    if (!objectList_ || !point)
        return;
    ListLock lock(*objectList_);
    const std::vector<PreviewChildGenericControlPoint*> points = PointsOf(*objectList_);
    const auto found = std::find(points.begin(), points.end(), point);
    const int row = int(found - points.begin());
    if (found != points.end() && row < controlPointList_->GetRowCount())
        FillRow(row, *point);
    controlPointList_->Refresh();
}

// Delete and Duplicate follow whether any row is selected; the result is returned so callers can
// enable the details display to match.
bool RIRHostFilterControlPointArea::EnableEditButtons()
{
    wxArrayInt selected;
    const bool any = controlPointList_->GetSelections(selected) > 0;
    deleteButton_->Enable(any);
    duplicateButton_->Enable(any);
    return any;
}

void RIRHostFilterControlPointArea::EnableBySelection()
{
    detailsDisplay_->Enable(EnableEditButtons());
}

// Copies each object's selection onto the row at the same position, stopping at the list's row
// count. It then updates the slider set, the enabling and the layout.
void RIRHostFilterControlPointArea::SyncListSelection()
{
    if (objectList_)
    {
        ListLock lock(*objectList_);
        int row = 0;
        for (auto it = objectList_->begin();
             it != objectList_->end() && row < controlPointList_->GetRowCount(); ++it, ++row)
        {
            if ((*it)->IsSelected())
                controlPointList_->SelectRow(row);
            else
                controlPointList_->DeselectRow(row);
        }
    }
    SyncSliderSet();
    EnableBySelection();
    Layout();
    Refresh();
}

// Shows all sliders when any selected point is expanded and the short set otherwise; with nothing
// selected the set is left as it is.
void RIRHostFilterControlPointArea::SyncSliderSet()
{
    // In global mode the user's choice of set stands.
    if (detailsDisplay_->IsGlobalMode() || !objectList_)
        return;
    ListLock lock(*objectList_);
    bool anySelected = false;
    bool anyExpanded = false;
    for (PreviewChildGenericControlPoint* point : PointsOf(*objectList_))
    {
        if (!point->IsSelected())
            continue;
        anySelected = true;
        anyExpanded = anyExpanded || point->IsExpanded();
    }
    if (anySelected)
        detailsDisplay_->SetAllSlidersShown(anyExpanded);
}

// A group member reads its value from its group's head point, and falls back to its own value when
// no point has the group's id.
double RIRHostFilterControlPointArea::GetControlPointValue(PreviewChildGenericControlPoint* point,
                                                           const wxString& name)
{
    if (point->IsGroupMember())
        if (PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId()))
            return head->GetValue(name);
    return point->GetValue(name);
}

// The members are the points whose group id equals this point's id. The result is empty for a null
// point, a point that is not a group, or a missing object list.
std::vector<PreviewChildGenericControlPoint*>
RIRHostFilterControlPointArea::CollectGroupMembers(PreviewChildGenericControlPoint* point)
{
    std::vector<PreviewChildGenericControlPoint*> members;
    if (!objectList_ || !point || !point->IsGroup())
        return members;
    ListLock lock(*objectList_);
    for (PreviewChildGenericControlPoint* other : PointsOf(*objectList_))
        if (other->GetGroupId() == point->GetId())
            members.push_back(other);
    return members;
}

PreviewChildGenericControlPoint* RIRHostFilterControlPointArea::FindControlPointById(int id)
{
    if (!objectList_)
        return nullptr;
    ListLock lock(*objectList_);
    for (PreviewChildGenericControlPoint* point : PointsOf(*objectList_))
        if (point->GetId() == id)
            return point;
    return nullptr;
}

// name is the parameter that just changed, or empty. Mute switches are applied first. In selective
// mode each slider shows the first selected point's value and is marked not-same once another
// selected point differs. In global mode it shows the store's global value.
void RIRHostFilterControlPointArea::UpdateDetailsDisplay(const wxString& name)
{
    const bool allShown = detailsDisplay_->IsAllSlidersShown();
    const wxString e = entryName_ + ".";
    for (int i = 0; i < CPDetailsdisplay::sliderCount; ++i)
        if (kSliders[i].mute)
            detailsDisplay_->SetSliderActive(i, parameters_->GetIntValue(e + kSliders[i].mute) == 1);
    SyncSliderSet();

    if (parameters_->GetIntValue(e + "Detailsdisplay.DetailsGlobalSelective") != 0)
    {
        if (!objectList_)
            return;
        ListLock lock(*objectList_);
        // reference holds truncated values. A first point at 20.7 stores 20, so a second point at
        // 20.7 compares 20.0 with 20.7 and counts as different.
        int reference[CPDetailsdisplay::sliderCount] = {};
        bool same[CPDetailsdisplay::sliderCount];
        std::fill(std::begin(same), std::end(same), true);
        bool anySelected = false;
        for (PreviewChildGenericControlPoint* point : PointsOf(*objectList_))
        {
            if (!point->IsSelected())
                continue;
            for (int i = 0; i < CPDetailsdisplay::sliderCount; ++i)
            {
                // The first selected point's own value, even for a member of a group.
                if (!anySelected)
                    reference[i] = int(std::trunc(point->GetValue(kSliders[i].value)));
                else if (same[i])
                    same[i] = double(reference[i]) == GetControlPointValue(point, kSliders[i].value) ||
                              name == kSliders[i].value;
            }
            // Set only after the slider loop, so the whole first selected point fills reference
            // before any comparison is made.
            anySelected = true;
        }
        // With nothing selected the sliders keep what they show.
        if (anySelected)
            for (int i = 0; i < CPDetailsdisplay::sliderCount; ++i)
                detailsDisplay_->SetSliderValue(i, reference[i], same[i]);
    }
    else
    {
        for (int i = 0; i < CPDetailsdisplay::sliderCount; ++i)
            detailsDisplay_->SetSliderValue(i, parameters_->GetDoubleValue(e + kSliders[i].global), true);
    }
    // Each slider repaints when its value or switch changes; the display as a whole only with
    // another set of sliders.
    if (detailsDisplay_->IsAllSlidersShown() != allShown)
        detailsDisplay_->Refresh();
}

bool RIRHostFilterControlPointArea::IsAnyRowSelected(
    const std::vector<PreviewChildGenericControlPoint*>& points) const
{
    // Each point's id is what the list is asked about.
    for (const PreviewChildGenericControlPoint* point : points)
        if (controlPointList_->IsRowSelected(point->GetId()))
            return true;
    return false;
}

// Pushes the list's selection onto the image's points, then brings the slider set, the slider
// values and the enabling into line with it, in that order.
void RIRHostFilterControlPointArea::OnListSelection(wxCommandEvent&)
{
    if (objectList_)
    {
        ListLock lock(*objectList_);
        for (PreviewChildGenericControlPoint* point : PointsOf(*objectList_))
        {
            // Marks the point being changed so OnPreviewUpdate ignores the Selected or Deselected
            // event that Select sends back for it; the mark is cleared after the walk.
            changingObject_ = point;
            // A group's points are selected together, whichever of its rows was chosen.
            bool selected = controlPointList_->IsRowSelected(point->GetId());
            if (point->IsGroup())
                selected = selected || IsAnyRowSelected(CollectGroupMembers(point));
            else if (point->IsGroupMember())
            {
                // A member is selected when its group's row or any member's row is selected.
                selected = controlPointList_->IsRowSelected(point->GetGroupId()) ||
                           IsAnyRowSelected(CollectGroupMembers(FindControlPointById(point->GetGroupId())));
            }
            point->Select(selected);
        }
        changingObject_ = nullptr;
    }
    SyncSliderSet();
    UpdateDetailsDisplay(wxString());
    EnableBySelection();
}

void RIRHostFilterControlPointArea::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event,
                                                    PreviewChildObject* child, wxRect*)
{
    // Skips the echo of a change this column made itself, through changingObject_.
    if (child && child == changingObject_)
        return;
    // Freeze and Thaw around the handling let the list repaint once however many rows change.
    controlPointList_->Freeze();
    switch (event->GetType())
    {
    case PreviewChildEventType::InteractionEnded:
        SyncSliderSet();
        break;
    case PreviewChildEventType::Added:
    case PreviewChildEventType::Removed:
        UpdateDetailsDisplay(wxString());
        break;
    case PreviewChildEventType::Selected:
    case PreviewChildEventType::Deselected:
        SyncListSelection();
        UpdateDetailsDisplay(wxString());
        break;
    case PreviewChildEventType::ValueChanged:
        // Only value events carry the changed name; a ValueChanged event of any other class is
        // ignored.
        if (const auto* value = dynamic_cast<PreviewChildEventUpdateVal*>(event))
            UpdateDetailsDisplay(value->GetName());
        break;
    default:
        break;
    }
    controlPointList_->Thaw();
}
