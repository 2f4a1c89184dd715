#pragma once

#include <optional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "mainwindow/ControlPointCreation.h"

class ArmedTools;
class ControlPointOperations;
class PreviewChildObject;
struct ControlPointOperationsParts;

// Where new points come from: the add and paste tools, the copied point they paste, duplicates of
// the selection and the copy an Alt-drag drags. Each makes its points through the operations.
class ControlPointPlacement
{
public:
    // All three belong to the operations, which own this.
    ControlPointPlacement(ControlPointOperations& points, const ControlPointOperationsParts& parts,
                          ArmedTools& tools);

    void CopyActiveControlPoint();
    // Nothing while the clipboard holds nothing.
    void ArmPasteTool();
    void AddControlPointAt(const wxString& filterEntry, const wxPoint& position);
    void PasteControlPointAt(const wxString& filterEntry, const wxPoint& position);
    void PlaceWithPendingTool(const wxString& filterEntry, const wxPoint& position);
    // One undo step.
    void DuplicateSelectedControlPoints();
    // An Alt-drag drags a copy: the copy takes the dragged object's place in the slot.
    void CopyForAltDrag(PreviewChildObject** slot);

private:
    void PlaceControlPoint(const wxString& filterEntry, const wxPoint& position, float size,
                           const ControlPointClipboard* copied);

    ControlPointOperations& points_;
    const ControlPointOperationsParts& parts_;
    ArmedTools& tools_;
    std::optional<ControlPointClipboard> clipboard_; // kept across images, never emptied
};
