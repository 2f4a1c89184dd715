#pragma once

#include <optional>
#include <vector>

#include <wx/gdicmn.h>

#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// The parameters of whole control points in the store: "F.Handle[n]" with its companions, and
// "F.HandleCount". Ids run from 0 to the count - 1 without gaps.

// The slider set a point's handle names, and the name the slider definitions are attached under.
inline constexpr const char* ControlPointSliderSet = "bv.orrery";

struct ControlPointParameterSet
{
    PinxHandle handle{};
    double structure = 0.0;
    double shadow = 0.0;
    int groupId = -1;
    wxPoint position;
    wxPoint imageSize;
};

// Moves every parameter of point `from` to the names of point `to`, which must be free.
void RenumberControlPointParameters(DynamicParameters& store, const wxString& filterEntry, int from, int to);
// Writes the companions a stored point may lack (position from its handle, the image size,
// Structure and Shadow 0, no group) without notifying, so that a recorded removal holds
// everything that brings the point back. Values present are left alone.
void CompleteControlPointParameters(DynamicParameters& store, const wxString& filterEntry, int n,
                                    const wxPoint& imageSize);
// Removes every parameter of point n, each recorded first when a history is given.
void RemoveControlPointParameters(DynamicParameters& store, ParameterHistory* history,
                                  const wxString& filterEntry, int n);

// Writes a new point's set at index (-1 appends) among count points, moving the later points up
// first, and raises the count. The new id, or nothing, with nothing written, for an index beyond
// the count.
std::optional<int> InsertControlPointParameters(DynamicParameters& store, const wxString& filterEntry,
                                                int count, int index, const ControlPointParameterSet& set);
// Records the created values that undo removes again and redo brings back: handle, Structure,
// Shadow, ParentCP (a copy of a group member returns into its group), CPPos, ImgSize.
void RecordCreatedControlPoint(const DynamicParameters& store, ParameterHistory& history,
                               const wxString& filterEntry, int n);

// Readies the stored points of an image for display: every point's slider set named, its mask off
// and its effect on. The number of stored points.
int PrepareStoredControlPoints(DynamicParameters& store, const wxString& filterEntry);

// Switches every point's effect off when any is on, else all on. Not undoable.
void ToggleAllEffects(DynamicParameters& store, const wxString& filterEntry, const std::vector<int>& ids);
