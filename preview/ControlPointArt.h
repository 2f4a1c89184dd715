#pragma once

#include <memory>

#include <wx/bitmap.h>

#include "preview/SizeRing.h"
#include "widgets/draw/ColumnRun.h"

class wxDC;

// The pictures a control point draws with. They are the same for every point, so the points alive
// share one set.
class ControlPointArt
{
public:
    // Alignments of DrawCaption, beside its anchor: right of it and level with its top unless told.
    static constexpr int AlignCentre = 0x100;
    static constexpr int AlignLeft = 0x200;
    static constexpr int AlignAbove = 0x400;
    static constexpr int AlignMiddle = 0x800;

    // The set the living points share, made again once none holds it. GUI thread only.
    static std::shared_ptr<ControlPointArt> Shared();

    ControlPointArt();

    // The white halo of a straight line, both ends included: 1 x 3 pieces along horizontal lines,
    // 3 x 1 along vertical ones.
    void DrawHaloLine(wxDC& dc, const wxPoint& from, const wxPoint& to) const;
    // The halo of the piece between the marker and the spine, `left` its first column: as long as
    // the gap less its two ends.
    void DrawConnectorHalo(wxDC& dc, int left, int y) const;
    // The halo across the spine's end, `x` its left column, softer on the side away from the panel.
    void DrawSpineEndHalo(wxDC& dc, int x, int y, bool panelRight) const;
    // Text on a caption bar beside anchor, in the font and colour the dc holds; false (nothing
    // drawn) when it would leave (0, 0, clip).
    bool DrawCaption(wxDC& dc, const wxPoint& anchor, int alignment, const wxSize& clip,
                     const wxString& text);

    wxBitmap marker, activeMarker, memberMarker, groupMarker;
    wxBitmap sizeKnob, sizeKnobHot, knob, knobHot;
    wxBitmap expandUp, expandUpHot, expandDown, expandDownHot;
    SizeRingTables ringTables;

private:
    wxBitmap connectorHalo_;
    wxBitmap haloAcrossRow_;    // 1 x 3
    wxBitmap haloAcrossColumn_; // 3 x 1
    wxBitmap haloAcrossColumnSoftLeft_, haloAcrossColumnSoftRight_;
    wxBitmap captionLeft_, captionRight_;
    ColumnRun captionMiddle_;
};
