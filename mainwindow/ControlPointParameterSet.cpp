/*
 * Keeps whole control points in a DynamicParameters store as groups of named parameters. It can
 * renumber a point, fill in the companions a point lacks, remove a point, insert one at an index,
 * record a creation in the history, ready stored points for display and toggle their effects.
 * Insertion frees its slot by renaming the later points upward, from the last one down, before it
 * writes the new set and raises the count. Renaming and removal look up the first matching name
 * again on each pass instead of walking one iterator, because each rename or remove changes the
 * store.
 */
#include "mainwindow/ControlPointParameterSet.h"

namespace
{
// The first parameter of point n, or nothing; searched afresh because renaming and removing
// invalidate a walk.
std::optional<wxString> FirstParameterOf(const DynamicParameters& store, const wxString& prefix)
{
    const ParameterIterator first = store.BeginWithPrefix(prefix);
    if (!(first != store.End()))
        return std::nullopt;
    return first.GetName();
}
} // namespace

void RenumberControlPointParameters(DynamicParameters& store, const wxString& filterEntry, int from, int to)
{
    // Renaming a point onto itself would leave every name under the old prefix, so the loop below
    // would never end.
    if (from == to)
        return;
    // The closing bracket in the prefix keeps point 1 from matching the names of point 10.
    const wxString oldPrefix = HandleName(filterEntry, from);
    const wxString newPrefix = HandleName(filterEntry, to);
    // Each pass renames one parameter out of the old prefix, so the loop stops once none is left.
    while (const auto name = FirstParameterOf(store, oldPrefix))
    {
        wxString renamed = *name;
        // Replace changes every occurrence, so from 1 to 2 turns "F.Handle[1].CPPos" into
        // "F.Handle[2].CPPos".
        renamed.Replace(oldPrefix, newPrefix);
        store.Rename(*name, renamed);
    }
}

void CompleteControlPointParameters(DynamicParameters& store, const wxString& filterEntry, int n,
                                    const wxPoint& imageSize)
{
    PinxHandle handle{};
    wxPoint point;
    double number = 0.0;
    std::int32_t group = -1;
    // CPPos is made from the handle's x and y only when CPPos is missing and a handle exists.
    if (!store.GetPoint(HandlePartName(filterEntry, n, "CPPos"), &point) &&
        store.GetHandle(HandleName(filterEntry, n), &handle))
        store.SetPoint(HandlePartName(filterEntry, n, "CPPos"), wxPoint(handle.x, handle.y));
    if (!store.GetPoint(HandlePartName(filterEntry, n, "ImgSize"), &point))
        store.SetPoint(HandlePartName(filterEntry, n, "ImgSize"), imageSize);
    for (const char* part : {"Structure", "Shadow"})
        if (!store.GetDouble(HandlePartName(filterEntry, n, part), &number))
            store.SetDouble(HandlePartName(filterEntry, n, part), 0.0);
    // A missing ParentCP becomes -1, which leaves the point in no group.
    if (!store.GetInt(HandlePartName(filterEntry, n, "ParentCP"), &group))
        store.SetInt(HandlePartName(filterEntry, n, "ParentCP"), -1);
}

void RemoveControlPointParameters(DynamicParameters& store, ParameterHistory* history,
                                  const wxString& filterEntry, int n)
{
    // Each pass removes the name it found, so the loop ends when no parameter of point n remains.
    while (const auto name = FirstParameterOf(store, HandleName(filterEntry, n)))
    {
        if (history)
        {
            const ParamObjectPtr value = store.CloneParameter(*name);
            // The same clone is passed as both values, and the ControlPointRemoved kind tells the
            // history what happened.
            history->RecordParameterChange(*name, value, value, ControlPointRemoved);
        }
        store.Remove(*name);
    }
}

std::optional<int> InsertControlPointParameters(DynamicParameters& store, const wxString& filterEntry,
                                                int count, int index, const ControlPointParameterSet& set)
{
    // The valid range is -1 to count. With count 3, index 3 appends as point 3 and index 4 writes
    // nothing.
    if (index > count || index < -1)
        return std::nullopt;
    const int n = index == -1 ? count : index;
    // Going down keeps each target free. With count 3 and index 1, point 2 moves to 3 and then
    // point 1 moves to 2, which leaves slot 1 empty.
    for (int j = count - 1; j >= n; --j)
        RenumberControlPointParameters(store, filterEntry, j, j + 1);
    store.SetString(HandlePartName(filterEntry, n, "type"), ControlPointSliderSet);
    store.SetHandle(HandleName(filterEntry, n), set.handle);
    store.SetDouble(HandlePartName(filterEntry, n, "Structure"), set.structure);
    store.SetDouble(HandlePartName(filterEntry, n, "Shadow"), set.shadow);
    store.SetInt(HandlePartName(filterEntry, n, "ParentCP"), set.groupId);
    store.SetPoint(HandlePartName(filterEntry, n, "CPPos"), set.position);
    store.SetPoint(HandlePartName(filterEntry, n, "ImgSize"), set.imageSize);
    // The count goes up only after the whole set is written.
    store.SetInt(HandleCountName(filterEntry), count + 1);
    return n;
}

void RecordCreatedControlPoint(const DynamicParameters& store, ParameterHistory& history,
                               const wxString& filterEntry, int n)
{
    for (const wxString& name :
         {HandleName(filterEntry, n), HandlePartName(filterEntry, n, "Structure"),
          HandlePartName(filterEntry, n, "Shadow"), HandlePartName(filterEntry, n, "ParentCP"),
          HandlePartName(filterEntry, n, "CPPos"), HandlePartName(filterEntry, n, "ImgSize")})
    {
        const ParamObjectPtr value = store.CloneParameter(name);
        history.RecordParameterChange(name, value, value, ControlPointAdded);
    }
}

int PrepareStoredControlPoints(DynamicParameters& store, const wxString& filterEntry)
{
    // The count stays 0 when HandleCount is absent, and then no point is touched.
    std::int32_t count = 0;
    store.GetInt(HandleCountName(filterEntry), &count);
    for (int n = 0; n < count; ++n)
    {
        PinxHandle handle{};
        if (!store.GetHandle(HandleName(filterEntry, n), &handle))
            continue; // nothing to show, and no handle made up
        store.SetString(HandlePartName(filterEntry, n, "type"), ControlPointSliderSet);
        handle.inking = 0;
        handle.effectActive = 1;
        store.SetHandle(HandleName(filterEntry, n), handle);
    }
    return count;
}

void ToggleAllEffects(DynamicParameters& store, const wxString& filterEntry, const std::vector<int>& ids)
{
    // The first pass fixes the direction for all points. Effects 0, 1, 0 give anyActive true, and
    // then every point is set to 0. Ids with no handle neither count nor change, and an empty list
    // changes nothing.
    bool anyActive = false;
    for (int id : ids)
    {
        PinxHandle handle{};
        anyActive |= store.GetHandle(HandleName(filterEntry, id), &handle) && handle.effectActive == 1;
    }
    for (int id : ids)
    {
        PinxHandle handle{};
        if (!store.GetHandle(HandleName(filterEntry, id), &handle))
            continue;
        handle.effectActive = anyActive ? 0 : 1;
        store.SetHandle(HandleName(filterEntry, id), handle);
    }
}
