/*
 * Applies a rubber band to the filter's on-image objects and, with Shift, records where the
 * selected ones stand so shift-drag offsets move them from there. The selection is decided from a
 * snapshot taken under the list's lock, and each move is its own undo step.
 */
#include "mainwindow/BandSelection.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ControlPointSelection.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ParameterHistory.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"

BandSelection::BandSelection(ControlPointOperations& points, const ControlPointOperationsParts& parts)
    : points_(points), parts_(parts)
{
}

void BandSelection::SelectWithBand(const wxRect& band, bool alt, bool shift)
{
    // Cleared first, so a band without Shift, or with no object list, disarms the previous
    // shift-drag.
    bandPositions_.clear();
    PreviewChildObjectList* list = points_.ObjectListOf(parts_.filterEntry);
    if (list == nullptr)
        return;
    std::vector<PreviewChildObject*> objects;
    std::vector<BandObject> picture;
    list->Lock();
    for (PreviewChildObject* object : *list)
    {
        const auto* point = dynamic_cast<const PreviewChildGenericControlPoint*>(object);
        objects.push_back(object);
        // Objects that are not control points enter with id and group -1; picture and objects stay
        // index aligned for selected[i].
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
void BandSelection::MoveBandSelection(const wxPoint& offset)
{
    parts_.history.Commit();
    PreviewChildObjectList* list = points_.ObjectListOf(parts_.filterEntry);
    bool pointMoved = false;
    for (const PreviewChildPosition& entry : bandPositions_)
    {
        PreviewChildObject* object = entry.GetChild();
        // An object deleted since the band is not touched.
        if (list == nullptr || !list->Contains(object))
            continue;
        // The recorded position plus the whole offset, so repeated calls do not add up: recorded
        // (100,50) with offsets (5,0) then (12,3) gives (105,50), then (112,53).
        object->SetPosition(entry.GetPosition() + offset);
        auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object);
        if (point == nullptr)
            continue;
        // A moved point takes the colour under its new place, which is stored and shown in its
        // row.
        point->SetColourInfo(points_.ColourUnder(point->GetPosition()));
        points_.StoreControlPoint(parts_.filterEntry, point);
        parts_.area->UpdateControlPointRow(point);
        pointMoved = true;
    }
    parts_.history.Commit();
    if (pointMoved)
        parts_.display.InvalidatePreviews(true);
}
