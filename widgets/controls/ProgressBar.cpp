/*
 * Paints a fraction as a dark top line, an 18-row shaded fill ending in a cap bitmap, the empty
 * colour beyond the cap, and an optional label. SetValue and SetLabel repaint only on change, and
 * painting goes through a buffered DC into Draw.
 */
#include "widgets/controls/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>

#include "widgets/art/progress_cap_7x18.xpm"
#include "widgets/draw/SkinPalette.h"

wxBEGIN_EVENT_TABLE(ProgressBar, wxControl) EVT_PAINT(ProgressBar::OnPaint) wxEND_EVENT_TABLE()

    namespace
{

    // The fill's shading, top to bottom.
    constexpr unsigned fillGradient[18] = {0x5d, 0x5d, 0x5d, 0x5b, 0x59, 0x57, 0x54, 0x51, 0x41,
                                           0x3f, 0x41, 0x42, 0x44, 0x47, 0x49, 0x4b, 0x4c, 0x4c};
    constexpr int capWidth = 7;

    const wxBitmap& EndCap()
    {
        static const wxBitmap cap(progress_cap_7x18_xpm);
        return cap;
    }

} // namespace

double ShownProgress(double fraction)
{
    // Tested first because std::clamp would return NaN unchanged.
    if (std::isnan(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

int ProgressFillWidth(int width, double fraction)
{
    // Truncates: 100 pixels at 0.456 give a fill of 45.
    return static_cast<int>(width * ShownProgress(fraction));
}

ProgressBar::ProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE, wxDefaultValidator, "control")
{
    // The paint handler draws the background itself, as wxAutoBufferedPaintDC needs.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (size != wxDefaultSize)
        SetInitialSize(size);
    // Height is fixed at 19; width is at least 10 with no maximum.
    SetSizeHints(wxSize(10, 19), wxSize(-1, 19));
}

void ProgressBar::SetValue(double fraction)
{
    fraction = ShownProgress(fraction);
    // Compared after clamping, so 1.5 followed by 2.0 does not repaint.
    if (fraction == value_)
        return;
    value_ = fraction;
    Refresh();
}

void ProgressBar::SetLabel(const wxString& label)
{
    if (label == GetLabel())
        return;
    wxControl::SetLabel(label);
    Refresh();
}

void ProgressBar::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(palette::DarkGroove));
    dc.DrawRectangle(0, 0, size.x, 1);
    dc.SetBrush(wxBrush(palette::ProgressEmpty));
    if (value_ <= 0)
        dc.DrawRectangle(0, 1, size.x, size.y - 1);
    else
    {
        const int x = ProgressFillWidth(size.x, value_);
        // Width 100 at 0.95 puts the cap at 95..102, so no empty part is drawn.
        if (x + capWidth < size.x)
            dc.DrawRectangle(x + capWidth, 1, size.x - x - capWidth, size.y - 1);
        for (int i = 0; i < 18; ++i)
        {
            dc.SetBrush(wxBrush(wxColour(fillGradient[i], fillGradient[i], fillGradient[i])));
            dc.DrawRectangle(0, i + 1, x, 1);
        }
        dc.DrawBitmap(EndCap(), x, 1, false);
    }
    const wxString label = GetLabel();
    if (label.empty())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    // The label starts 11 pixels in and is centred vertically on its text height.
    dc.DrawText(label, 11, (size.y - dc.GetTextExtent(label).y) / 2);
}

void ProgressBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}
