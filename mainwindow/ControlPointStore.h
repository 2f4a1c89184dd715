#pragma once

#include <vector>

#include <wx/gdicmn.h>

#include "mainwindow/MaskPreview.h"
#include "mainwindow/SliderEdits.h"

// What an edited on-image point gives back to the store.
struct EditedPointState
{
    wxPoint position; // relative to the filter rectangle
    float size;       // percent
    AdjustmentValues values;
};

// Writes an edited point's handle (position and size, the rest as stored), its position and the
// image size, then its values into itself and into the followers, the unselected members of its
// group. Everything goes through the history. A point without a shown handle is left alone.
// A drag move of 20 selected points takes about 0.19 ms (mainwindow_bench,
// BM_DragMoveOfTwentyPoints).
void StoreControlPointParameters(DynamicParameters& store, ParameterHistory& history, const MaskPreview& mask,
                                 const wxString& filterEntry, int id, const EditedPointState& state,
                                 const wxPoint& imageSize, const std::vector<int>& followers);
