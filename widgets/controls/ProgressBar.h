#pragma once

#include <wx/control.h>

// A horizontal bar 19 pixels high showing a fraction from 0 to 1 with a shaded fill, an end cap and
// an optional label.
class ProgressBar : public wxControl
{
public:
    ProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Values outside 0..1 show the empty or the full bar; NaN shows the empty one.
    void SetValue(double fraction);
    double GetValue() const { return value_; }
    void SetLabel(const wxString& label) override;
    bool AcceptsFocus() const override { return false; }

    void Draw(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override { return wxSize(50, 19); }

private:
    void OnPaint(wxPaintEvent& event);

    double value_ = 0;

    wxDECLARE_EVENT_TABLE();
};

// The fraction the bar shows for any double: within 0..1, NaN as 0.
double ShownProgress(double fraction);
// Where the fill ends in a bar `width` pixels wide.
int ProgressFillWidth(int width, double fraction);
