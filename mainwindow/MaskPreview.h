#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// While a point's size or value is dragged with Ctrl held, only that point's mask is shown. The
// users' own inking flags are put aside meanwhile and come back at the end. Showing the mask is
// no edit: neither the switch nor the way back is recorded, and handles recorded meanwhile carry
// the flags put aside, so that undoing the drag does not bring the mask back.
class MaskPreview
{
public:
    bool IsRunning() const { return !savedInking_.empty(); }

    // Saves every point's inking word and leaves only the edited point inked; nothing when a mask
    // preview runs already.
    void Start(DynamicParameters& store, const wxString& filterEntry, const std::vector<int>& ids,
               int editedId);
    // Puts the saved words back; false when none runs.
    bool End(DynamicParameters& store, const wxString& filterEntry);
    // Drops the saved words without writing them: the image's points are gone.
    void Clear() { savedInking_.clear(); }

    // Writes a point's handle through the history, the recorded values carrying the saved inking
    // word while the mask runs.
    void WriteHandle(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry, int id,
                     const PinxHandle& handle, bool notify) const;

private:
    std::map<int, std::int32_t> savedInking_; // by point id
};
