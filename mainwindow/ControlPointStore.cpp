/*
 * Writes an edited on-image point back into the store, with every change going through the
 * history. Position and size go only to the point itself. The adjustment values go to the point
 * and to each follower. The point's own handle is written first, so the value loop below starts
 * from the new geometry.
 */
#include "mainwindow/ControlPointStore.h"

#include "adjustments/AdjustmentIndex.h"
#include "mainwindow/ParameterWrites.h"

namespace
{
void SetPoint(DynamicParameters& store, ParameterHistory& history, const wxString& name, const wxPoint& value)
{
    // Both helpers pass their writes through SetParameterWithHistory, so every change is recorded.
    SetParameterWithHistory<const wxPoint&>(store, history, name, value, &DynamicParameters::SetPoint, true,
                                            {});
}

void SetDouble(DynamicParameters& store, ParameterHistory& history, const wxString& name, double value)
{
    SetParameterWithHistory<double>(store, history, name, value, &DynamicParameters::SetDouble, true, {});
}
} // namespace

void StoreControlPointParameters(DynamicParameters& store, ParameterHistory& history, const MaskPreview& mask,
                                 const wxString& filterEntry, int id, const EditedPointState& state,
                                 const wxPoint& imageSize, const std::vector<int>& followers)
{
    PinxHandle handle{};
    if (!store.GetHandle(HandleName(filterEntry, id), &handle) || !IsShownHandleType(handle.type))
        return;
    handle.x = state.position.x;
    handle.y = state.position.y;
    handle.size = state.size;
    mask.WriteHandle(store, history, filterEntry, id, handle, false);
    SetPoint(store, history, HandlePartName(filterEntry, id, "CPPos"), state.position);
    SetPoint(store, history, HandlePartName(filterEntry, id, "ImgSize"), imageSize);

    // The point comes first in the list, so its values are written by the same loop as the
    // followers' values.
    std::vector<int> targets{id};
    targets.insert(targets.end(), followers.begin(), followers.end());
    for (int target : targets)
    {
        // The handle is read again from the store, so the position and size just written stay in
        // place while the values are replaced.
        PinxHandle values{};
        if (!store.GetHandle(HandleName(filterEntry, target), &values))
            continue; // a member without a handle gets none made up
        for (AdjustmentIndex adjustment : Adjustments)
            if (float* field = HandleValueField(values, adjustment))
                *field = static_cast<float>(state.values[IndexOf(adjustment)]);
        mask.WriteHandle(store, history, filterEntry, target, values, true);
        SetDouble(store, history, HandlePartName(filterEntry, target, "Structure"),
                  state.values[IndexOf(AdjustmentIndex::Structure)]);
        SetDouble(store, history, HandlePartName(filterEntry, target, "Shadow"),
                  state.values[IndexOf(AdjustmentIndex::Shadow)]);
    }
}
