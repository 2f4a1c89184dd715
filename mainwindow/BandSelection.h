#pragma once

#include <vector>

#include <wx/gdicmn.h>

#include "preview/PreviewChildListeners.h"

class ControlPointOperations;
struct ControlPointOperationsParts;

// The rubber band on the image: what it selects, and the shift-drag of the selection it arms.
class BandSelection
{
public:
    // Both belong to the operations, which own this.
    BandSelection(ControlPointOperations& points, const ControlPointOperationsParts& parts);

    // With Shift the band also arms a shift-drag of everything selected, from where it is now.
    void SelectWithBand(const wxRect& band, bool alt, bool shift);
    void MoveBandSelection(const wxPoint& offset);

private:
    ControlPointOperations& points_;
    const ControlPointOperationsParts& parts_;
    // Where the band left the selected objects: shift-drags are measured from there.
    std::vector<PreviewChildPosition> bandPositions_;
};
