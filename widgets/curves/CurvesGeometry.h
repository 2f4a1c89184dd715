#pragma once

#include "image/LevelsAndCurvesModel.h"

#include <vector>

#include <wx/gdicmn.h>

// Where the parts of the levels-and-curves control lie, in client pixels: a graph of width x height
// inside the margins, and right under it the strip of the three level markers.
struct CurvesGeometry
{
    static constexpr int kStripHeight = 22;
    static constexpr int kPointHalf = 5;  // of the 11 x 11 point bitmaps
    static constexpr int kMarkerHalf = 3; // of the 7 x 9 marker bitmaps

    int marginX = 5;
    int marginY = 5;
    int width = 208;
    int height = 208;

    int Left() const { return marginX; }
    int Right() const { return marginX + width; }
    int Top() const { return marginY; }
    int Bottom() const { return marginY + height; }
    wxSize ControlSize() const { return {width + 2 * marginX, height + 2 * marginY + kStripHeight}; }
    wxRect GraphArea() const { return {marginX, marginY, width, height}; }
    wxRect MarkerStrip() const { return {marginX, Bottom(), width, kStripHeight}; }

    // Level space (0, 0 bottom left, 1, 1 top right of the graph) to pixels. Values arrive from the
    // store unchecked, so the result is kept inside the control rather than converted out of range.
    wxPoint ToPixel(float x, float y) const;
    wxPoint ToPixel(LevelsAndCurvesModel::Pair point) const { return ToPixel(point.x, point.y); }
    LevelsAndCurvesModel::Pair FromPixel(wxPoint pixel) const;
};

// The horizontal places of the level markers. The gamma marker travels between innerLow and
// innerHigh, 15 % inside the low and high markers.
struct MarkerPlaces
{
    int low;
    int gamma;
    int high;
    int innerLow;
    int innerHigh;
};

MarkerPlaces MarkerPlacesOf(const CurvesGeometry& geometry, LevelsAndCurvesModel& model, int channel);

// The twenty tick marks of the gamma scale: at log10(n) and -log10(n), n = 1..10, between the
// marker's end points.
std::vector<int> GammaTicks(const MarkerPlaces& places);

// The centres of the handles in hit-test order: the low point, the curve points, the high point.
// Curve points are kept inside the graph area.
std::vector<wxPoint> HandleCentres(const CurvesGeometry& geometry, LevelsAndCurvesModel& model, int channel);
