#pragma once

#include "image/LevelsAndCurvesModel.h"
#include "widgets/DynamicControlInterface.h"
#include "widgets/controls/KeptThemeAttributes.h"
#include "widgets/curves/CurvesEditing.h"
#include "widgets/curves/CurvesHistogram.h"

#include <wx/bitmap.h>
#include <wx/control.h>

class DynamicParameters;

// The levels-and-curves editor of the control-point column: the image's histogram behind the
// edited channel's curve, its curve points, its low and high points and, in a strip below the
// graph, the low, gamma and high markers. The owner fills the model directly and later values
// arrive by name through DynamicControlInterface. Each user edit is queued on the parent as a
// wxEVT_COMMAND_ENTER event with the string "LevelsAndCurves" and a change code (0 release,
// 1 press, 2 drag, 3 double-click reset or delete) both as the integer and as the extra long; the
// receiver reads the values back from the control.
class LevelAndCurvesControl : public wxControl, public DynamicControlInterface
{
public:
    // The control is graphSize plus the margins on each side, and the marker strip below.
    LevelAndCurvesControl(wxWindow* parent, wxWindowID id, const wxString& prefix, DynamicParameters* store,
                          const wxPoint& position, const wxSize& graphSize, long style,
                          const wxValidator& validator, int32_t marginX, int32_t marginY);

    LevelsAndCurvesModel& Model() { return model_; }

    // 0 the master curve, 1 red, 2 green, 3 blue; other values are ignored.
    void SetChannel(int32_t channel);
    int32_t GetChannel() const { return channel_; }
    const CurvesHistograms& GetHistograms() const { return histograms_; }
    // GUI thread only; does not repaint.
    void SetHistograms(CurvesHistograms histograms);
    // Every channel back to no points, levels (0, 0) to (1, 1) and gamma 0; posts code 0.
    void Reset();
    void PostChange(int32_t code);

    // Type 12 may come from the preview's worker thread: the record is copied on the calling
    // thread and stored and painted later on the GUI thread.
    void SetValue(const wxString& key, int32_t type, const void* value) override;
    bool GetValue(const wxString& key, int32_t type, void* value) override;
    bool Enable(bool enable = true) override;

    wxPoint ToPixel(LevelsAndCurvesModel::Pair level) const { return geometry_.ToPixel(level); }
    LevelsAndCurvesModel::Pair FromPixel(wxPoint pixel) const { return geometry_.FromPixel(pixel); }

    // The whole control, as the paint handler draws it.
    void Draw(wxDC& dc);

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void DrawGrid(wxDC& dc) const;
    void DrawCurve(wxDC& dc);
    void DrawHandles(wxDC& dc);

    LevelsAndCurvesModel model_;
    wxString prefix_;
    [[maybe_unused]] DynamicParameters* store_; // kept for the owner; the control never reads it
    CurvesGeometry geometry_;
    wxBitmap pointBitmap_;
    wxBitmap selectedPointBitmap_;
    wxBitmap lowMarkerBitmap_;
    wxBitmap gammaMarkerBitmap_;
    wxBitmap highMarkerBitmap_;
    int32_t channel_ = 0;
    CurvesGrip grip_;
    CurvesHistograms histograms_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
