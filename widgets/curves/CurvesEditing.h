#pragma once

#include "widgets/curves/CurvesGeometry.h"

// How the mouse edits the levels-and-curves model, free of any window so that it can be tested as
// plain tables.

// The mouse events the editor tells apart; a double click arrives as press, release, double click,
// release.
enum class CurvesMouse
{
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    LeftDrag, // motion with the left button down
    Leave,
    EnterButtonUp, // entering with the left button up
    Hover,         // motion with no button down
    Other
};

// What the mouse holds: the selected handle (-1 none, 0 the low point, 1..count curve point
// index + 1, count + 1 the high point) and the dragged marker (-1 none, 0 low, 1 gamma, 2 high).
struct CurvesGrip
{
    int handle = -1;
    int marker = -1;
};

enum class CurvesToolTip
{
    Keep,
    Clear,
    Low,
    Gamma,
    High
};

struct CurvesReply
{
    static constexpr int kNoChange = -1;

    // 0 release, 1 press, 2 drag, 3 double-click reset or delete; kNoChange posts nothing.
    int code = kNoChange;
    CurvesToolTip toolTip = CurvesToolTip::Keep;
    bool repaint = false;
};

CurvesReply EditCurves(LevelsAndCurvesModel& model, int channel, CurvesGrip& grip,
                       const CurvesGeometry& geometry, CurvesMouse mouse, wxPoint position);
