#pragma once

#include "image/LevelsAndCurvesModel.h"
#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// Copies the whole model under prefix ("qor::Pinx.LevelsAndCurves"): low and high points,
// gammas, every curve-point slot (0 beyond the count) and the counts, 104 values in all. Only
// changed values leave entries. Curve points created here are attached to the control, so that
// undo and redo, which write with notification, bring it back in step. About 0.16 ms per
// notification (mainwindow_bench, BM_CurveNotification).
void WriteLevelsAndCurves(DynamicParameters& store, ParameterHistory& history, const wxString& prefix,
                          LevelsAndCurvesModel model, const ControlHandle& curveControl);
