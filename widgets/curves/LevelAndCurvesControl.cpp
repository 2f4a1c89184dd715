/*
 * A window-bound wxControl around a LevelsAndCurvesModel, in which painting, mouse input and value
 * exchange all go through model_, geometry_, grip_ and histograms_. Draw rebuilds the whole
 * picture from them on each paint. OnMouse classifies each event and lets EditCurves change the
 * model and the grip. It then applies the reply's tooltip and either posts a change code to the
 * parent or repaints. Values arrive by name through SetValue and are read back through GetValue,
 * while histogram records are converted at once and stored later on the GUI thread.
 */
#include "widgets/curves/LevelAndCurvesControl.h"

#include "image/HistogramValue.h"
#include "widgets/curves/CurvesValues.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/loc/Localize.h"

#include "widgets/art/curve_point_11x11.xpm"
#include "widgets/art/curve_point_mask_11x11.xpm"
#include "widgets/art/curve_point_selected_11x11.xpm"
#include "widgets/art/level_marker_gamma_7x9.xpm"
#include "widgets/art/level_marker_high_7x9.xpm"
#include "widgets/art/level_marker_low_7x9.xpm"
#include "widgets/art/level_marker_mask_7x9.xpm"

#include <cmath>
#include <utility>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/tooltip.h>

namespace
{

wxColour Grey(unsigned char level)
{
    return {level, level, level};
}

// The grid shades brighten as their lines get coarser, from the sixteenths at 36 up to the centre
// at 48, so the finer divisions recede into the graph's 27.
constexpr unsigned char kControlGrey = 41;
constexpr unsigned char kGraphGrey = 27;
constexpr unsigned char kSixteenthsGrey = 36;
constexpr unsigned char kEighthsGrey = 40;
constexpr unsigned char kQuartersGrey = 43;
constexpr unsigned char kCentreGrey = 48; // also the histogram bars
constexpr unsigned char kFrameGrey = 56;  // also the tick marks
constexpr unsigned char kUnderStrokeGrey = 111;
constexpr unsigned char kCurveGrey = 208;

// Pixel-exact fills instead of lines: the toolkit's line ends differ between its backends. The
// histogram's columns share one brush: making a brush cost a column most of its time.
void Fill(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    // The current brush is kept when it is already solid in this colour, so a run of same-coloured
    // fills makes no new brush.
    const wxBrush& brush = dc.GetBrush();
    if (!brush.IsOk() || brush.GetStyle() != wxBRUSHSTYLE_SOLID || brush.GetColour() != colour)
        dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

// Lines across the graph at first, first + step, ... of its width and height.
void GridLines(wxDC& dc, const CurvesGeometry& g, unsigned char grey, double first, double step)
{
    // First 1/16 with step 1/8 gives the odd sixteenths 1/16, 3/16 .. 15/16, and first 1/8 with
    // step 1/4 gives the odd eighths. Together with DrawGrid's quarter and centre lines, every
    // sixteenth gets exactly one line. Width 208 puts the first line at Left() + 13.
    for (double x = g.Left() + first * g.width; x < g.Right(); x += step * g.width)
        Fill(dc, Grey(grey), int(x), g.Top(), 1, g.height);
    for (double y = g.Top() + first * g.height; y < g.Bottom(); y += step * g.height)
        Fill(dc, Grey(grey), g.Left(), int(y), g.width, 1);
}

const char* ToolTipKey(CurvesToolTip tip)
{
    // OnMouse resolves Keep and Clear itself, so only the three marker tips reach here from it.
    switch (tip)
    {
    case CurvesToolTip::Low:
        return "@CommonCtrl.LevelsAndCurvesControl.Tooltip.Levels_Low";
    case CurvesToolTip::Gamma:
        return "@CommonCtrl.LevelsAndCurvesControl.Tooltip.Levels_Mid";
    case CurvesToolTip::High:
        return "@CommonCtrl.LevelsAndCurvesControl.Tooltip.Levels_High";
    default:
        return "";
    }
}

// Without capture, as the control is meant to see the mouse: only over itself, so a release
// outside after a drag out posts nothing.
CurvesMouse MouseOf(const wxMouseEvent& event, const wxRect& client)
{
    // Leaving and entering are tested before the bounds check, so neither is lost as Other.
    // Re-entering with the button still down maps to Other, not EnterButtonUp.
    if (event.Leaving())
        return CurvesMouse::Leave;
    if (event.Entering())
        return event.LeftIsDown() ? CurvesMouse::Other : CurvesMouse::EnterButtonUp;
    if (!client.Contains(event.GetPosition()))
        return CurvesMouse::Other;
    if (event.LeftDClick())
        return CurvesMouse::LeftDoubleClick;
    if (event.LeftDown())
        return CurvesMouse::LeftDown;
    if (event.LeftUp())
        return CurvesMouse::LeftUp;
    // Motion with only another button held is neither a left drag nor Moving, so it ends as Other.
    if (event.Dragging() && event.LeftIsDown())
        return CurvesMouse::LeftDrag;
    if (event.Moving())
        return CurvesMouse::Hover;
    return CurvesMouse::Other;
}

} // namespace

// The bitmaps are made and the paint background style is set before Create. Min and max size are
// both pinned to ControlSize, so sizers cannot stretch the graph. The style argument is ignored
// and the border is always none. Histograms start as three zero vectors, which draw no bars.
LevelAndCurvesControl::LevelAndCurvesControl(wxWindow* parent, wxWindowID id, const wxString& prefix,
                                             DynamicParameters* store, const wxPoint& position,
                                             const wxSize& graphSize, long /*style*/,
                                             const wxValidator& validator, int32_t marginX, int32_t marginY)
    : prefix_(prefix), store_(store), geometry_{marginX, marginY, graphSize.x, graphSize.y},
      histograms_(3, std::vector<int32_t>(256, 0))
{
    MakeMaskedBitmap(pointBitmap_, curve_point_11x11_xpm, curve_point_mask_11x11_xpm);
    MakeMaskedBitmap(selectedPointBitmap_, curve_point_selected_11x11_xpm, curve_point_mask_11x11_xpm);
    MakeMaskedBitmap(lowMarkerBitmap_, level_marker_low_7x9_xpm, level_marker_mask_7x9_xpm);
    MakeMaskedBitmap(gammaMarkerBitmap_, level_marker_gamma_7x9_xpm, level_marker_mask_7x9_xpm);
    MakeMaskedBitmap(highMarkerBitmap_, level_marker_high_7x9_xpm, level_marker_mask_7x9_xpm);

    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize size = geometry_.ControlSize();
    Create(parent, id, position, size, wxBORDER_NONE, validator, "LevelsAndCurves");
    SetMinSize(size);
    SetMaxSize(size);

    // Tooltips are switched on for the whole application with a 500 ms delay, starting with empty
    // text.
    wxToolTip::Enable(true);
    wxToolTip::SetDelay(500);
    SetToolTip(wxString());
}

void LevelAndCurvesControl::SetChannel(int32_t newChannel)
{
    // An out-of-range channel keeps the current one and does not repaint.
    if (newChannel < 0 || newChannel >= LevelsAndCurvesModel::kChannels)
        return;
    channel_ = newChannel;
    Refresh();
}

void LevelAndCurvesControl::SetHistograms(CurvesHistograms newHistograms)
{
    histograms_ = std::move(newHistograms);
}

void LevelAndCurvesControl::Reset()
{
    model_.Reset();
    PostChange(0);
}

void LevelAndCurvesControl::PostChange(int32_t code)
{
    // AddPendingEvent queues a copy, so the parent handles it after this call returns, outside the
    // mouse handler that caused it. Without a parent nothing is posted, but the control still
    // repaints.
    wxCommandEvent event(wxEVT_COMMAND_ENTER, GetId());
    event.SetEventObject(this);
    // Readers take the code from either field.
    event.SetInt(code);
    event.SetExtraLong(code);
    event.SetString("LevelsAndCurves");
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->AddPendingEvent(event);
    Refresh();
}

void LevelAndCurvesControl::SetValue(const wxString& key, int32_t type, const void* value)
{
    if (type == ControlValueType::Histogram)
    {
        if (!value)
            return;
        // The record is converted here, on the calling thread, and the lambda owns the result, so
        // nothing of the caller's record is read later. CallAfter runs the lambda on the GUI
        // thread, where the histograms are replaced and painted.
        CallAfter(
            [this, copy = HistogramVectorsOf(*static_cast<const HistogramValue*>(value))]() mutable
            {
                SetHistograms(std::move(copy));
                Refresh();
            });
        return;
    }
    SetCurvesValue(model_, key, type, value);
    Refresh();
}

bool LevelAndCurvesControl::GetValue(const wxString& key, int32_t type, void* value)
{
    return GetCurvesValue(model_, prefix_, key, type, value);
}

bool LevelAndCurvesControl::Enable(bool enable)
{
    return wxControl::Enable(enable);
}

void LevelAndCurvesControl::OnPaint(wxPaintEvent&)
{
    // Buffered so that the full repaint does not flicker; with the paint background style, no
    // erase comes before it.
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void LevelAndCurvesControl::Draw(wxDC& dc)
{
    // The graph is drawn pixel by pixel, as on a plain bitmap.
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    const CurvesGeometry& g = geometry_;
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxSize size = g.ControlSize();
    // Layers go back to front: control and graph fills, grid, histogram bars, frame, gamma ticks,
    // curve, handles, markers. Each layer covers what came before it.
    Fill(dc, Grey(kControlGrey), 0, 0, size.x, size.y);
    Fill(dc, Grey(kGraphGrey), g.Left(), g.Top(), g.width, g.height);
    DrawGrid(dc);

    const std::vector<int> bars = HistogramBarHeights(histograms_, channel_, g);
    for (size_t column = 0; column < bars.size(); ++column)
    {
        // Column i sits at Left() + 1 + i and rises upward from Bottom() by its height.
        if (bars[column] > 0)
            Fill(dc, Grey(kCentreGrey), g.Left() + 1 + int(column), g.Bottom() - bars[column] + 1, 1,
                 bars[column]);
    }

    // One pixel longer than the graph, so the frame also covers the corner at Right(), Bottom().
    Fill(dc, Grey(kFrameGrey), g.Left(), g.Top(), g.width + 1, 1);
    Fill(dc, Grey(kFrameGrey), g.Left(), g.Bottom(), g.width + 1, 1);
    Fill(dc, Grey(kFrameGrey), g.Left(), g.Top(), 1, g.height + 1);
    Fill(dc, Grey(kFrameGrey), g.Right(), g.Top(), 1, g.height + 1);
    const MarkerPlaces places = MarkerPlacesOf(g, model_, channel_);
    for (const int x : GammaTicks(places))
        Fill(dc, Grey(kFrameGrey), x, g.Bottom() + 2, 1, 5);

    DrawCurve(dc);
    DrawHandles(dc);
    // Markers hang 4 px under the graph, centred on their places. Gamma is drawn last, so it
    // covers low or high where they overlap.
    const int markerTop = g.Bottom() + 4;
    dc.DrawBitmap(lowMarkerBitmap_, places.low - CurvesGeometry::kMarkerHalf, markerTop, true);
    dc.DrawBitmap(highMarkerBitmap_, places.high - CurvesGeometry::kMarkerHalf, markerTop, true);
    dc.DrawBitmap(gammaMarkerBitmap_, places.gamma - CurvesGeometry::kMarkerHalf, markerTop, true);
}

void LevelAndCurvesControl::DrawGrid(wxDC& dc) const
{
    const CurvesGeometry& g = geometry_;
    GridLines(dc, g, kSixteenthsGrey, 1.0 / 16, 1.0 / 8);
    GridLines(dc, g, kEighthsGrey, 1.0 / 8, 1.0 / 4);
    for (const int x : {g.Left() + g.width / 4, g.Left() + 3 * g.width / 4})
        Fill(dc, Grey(kQuartersGrey), x, g.Top(), 1, g.height);
    for (const int y : {g.Top() + g.height / 4, g.Top() + 3 * g.height / 4})
        Fill(dc, Grey(kQuartersGrey), g.Left(), y, g.width, 1);
    Fill(dc, Grey(kCentreGrey), g.Left() + g.width / 2, g.Top(), 1, g.height);
    Fill(dc, Grey(kCentreGrey), g.Left(), g.Top() + g.height / 2, g.width, 1);
}

void LevelAndCurvesControl::DrawCurve(wxDC& dc)
{
    const CurvesGeometry& g = geometry_;
    if (g.width <= 0)
        return;
    // One sample per pixel column, with both ends included. Only x is set here, and the samples go
    // through EvaluateCurve before their y is used.
    std::vector<LevelsAndCurvesModel::Pair> samples(size_t(g.width) + 1);
    for (int l = 0; l <= g.width; ++l)
        samples[size_t(l)].x = float(l) / float(g.width);
    model_.EvaluateCurve(channel_, samples);
    std::vector<wxPoint> pixels;
    for (const LevelsAndCurvesModel::Pair& sample : samples)
        pixels.push_back(g.ToPixel(sample));

    // ToPixel only keeps points inside the control, so this clip stops the curve from running into
    // the margins or the marker strip.
    dc.SetClippingRegion(g.Left(), g.Top(), g.width + 1, g.height + 1);
    // A 2 px dark stroke under the 1 px light one keeps the curve visible over the grid and the
    // bars.
    dc.SetPen(wxPen(Grey(kUnderStrokeGrey), 2));
    dc.DrawLines(int(pixels.size()), pixels.data());
    dc.SetPen(wxPen(Grey(kCurveGrey), 1));
    dc.DrawLines(int(pixels.size()), pixels.data());
    // Leaves the pen transparent, as Draw set it, for anything drawn afterwards.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DestroyClippingRegion();
}

void LevelAndCurvesControl::DrawHandles(wxDC& dc)
{
    const std::vector<wxPoint> centres = HandleCentres(geometry_, model_, channel_);
    const auto draw = [&](size_t index)
    {
        // The index follows CurvesGrip's handle numbering, so the selected handle gets the
        // selected bitmap.
        const wxBitmap& bitmap = int(index) == grip_.handle ? selectedPointBitmap_ : pointBitmap_;
        const wxPoint& centre = centres[index];
        dc.DrawBitmap(bitmap, centre.x - CurvesGeometry::kPointHalf, centre.y - CurvesGeometry::kPointHalf,
                      true);
    };
    // Low point, high point, then the curve points over them.
    draw(0);
    // centres always holds at least the low and high points, so this index is valid and the loop
    // may run zero times.
    draw(centres.size() - 1);
    for (size_t i = 1; i + 1 < centres.size(); ++i)
        draw(i);
}

void LevelAndCurvesControl::OnMouse(wxMouseEvent& event)
{
    const CurvesReply reply =
        EditCurves(model_, channel_, grip_, geometry_, MouseOf(event, GetClientRect()), event.GetPosition());
    if (reply.toolTip != CurvesToolTip::Keep)
    {
        const wxString tip =
            reply.toolTip == CurvesToolTip::Clear ? wxString() : Localize(ToolTipKey(reply.toolTip));
        // Only a changed text is set, so hover replies that repeat the same tip leave the tooltip
        // as it is.
        if (GetToolTipText() != tip)
            SetToolTip(tip);
    }
    // PostChange repaints by itself, so repaint is only acted on when nothing is posted.
    if (reply.code != CurvesReply::kNoChange)
        PostChange(reply.code);
    else if (reply.repaint)
        Refresh();
}

// Other buttons and the wheel change nothing.
// clang-format off
wxBEGIN_EVENT_TABLE(LevelAndCurvesControl, wxControl)
    EVT_PAINT(LevelAndCurvesControl::OnPaint)
    EVT_LEFT_DOWN(LevelAndCurvesControl::OnMouse)
    EVT_LEFT_UP(LevelAndCurvesControl::OnMouse)
    EVT_LEFT_DCLICK(LevelAndCurvesControl::OnMouse)
    EVT_MOTION(LevelAndCurvesControl::OnMouse)
    EVT_ENTER_WINDOW(LevelAndCurvesControl::OnMouse)
    EVT_LEAVE_WINDOW(LevelAndCurvesControl::OnMouse)
wxEND_EVENT_TABLE()
    // clang-format on
