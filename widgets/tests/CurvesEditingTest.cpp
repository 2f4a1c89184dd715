/*
 * Drives EditCurves, the pointer logic of a levels-and-curves editor, on a LevelsAndCurvesModel
 * without a window. Positions are turned into pixels by the shared CurvesGeometry. Each edit case
 * arranges the model, plays a script of pointer steps on channel 1 with one CurvesGrip kept across
 * the steps, and collects every reply code except kNoChange. It then checks channel 1 and that
 * channels 0, 2 and 3 keep no points and a low point at (0, 0). Further tests cover hover tool
 * tips, dropping the grip on entering, pixel conversion, clamping and marker places.
 */
#include "widgets/curves/CurvesEditing.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using Pair = LevelsAndCurvesModel::Pair;

// A 208-pixel graph at (5, 5). Level (0, 0) maps to pixel (5, 213) and level (1, 1) to (213, 6),
// inside a 218 × 240 control.
const CurvesGeometry kPanel{5, 5, 208, 208};
// Pixels round levels up to a pixel either way, and back again.
constexpr float kPixel = 2.0f / 208;

wxPoint At(float x, float y)
{
    return kPanel.ToPixel(x, y);
}

// A place in the marker strip away from the three marker boxes.
wxPoint InStrip(float x)
{
    // 19 pixels below the graph, in the marker strip but clear of the marker boxes.
    return {At(x, 0).x, kPanel.Bottom() + 19};
}

// In a marker box, below the handle boxes of the low and high points.
wxPoint OnMarker(int x)
{
    // Takes a pixel x directly, because marker places come from MarkerPlacesOf or the panel edges
    // rather than from levels.
    return {x, kPanel.Bottom() + 10};
}

struct Step
{
    CurvesMouse mouse;
    wxPoint position;
};

// The four events a double click is delivered as. Cases using it expect {1, 0, 3, 0}, so the first
// press and release are handled before the double click.
std::vector<Step> DoubleClick(wxPoint at)
{
    return {{CurvesMouse::LeftDown, at},
            {CurvesMouse::LeftUp, at},
            {CurvesMouse::LeftDoubleClick, at},
            {CurvesMouse::LeftUp, at}};
}

struct EditCase
{
    std::string name;
    std::function<void(LevelsAndCurvesModel&)> arrange; // channel 1 is edited
    std::vector<Step> steps;
    std::vector<int> codes;
    std::function<void(LevelsAndCurvesModel&)> check;
};

// The default tolerance only allows float error. Cases whose position went through a pixel pass
// kPixel instead.
void ExpectPair(Pair actual, Pair expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void Nothing(LevelsAndCurvesModel&) {}

TEST(CurvesEditingTest, MouseEditsTheEditedChannelAndReportsChangeCodes)
{
    const auto onePoint = [](LevelsAndCurvesModel& m)
    {
        m.Point(1, 0) = {0.5f, 0.5f};
        m.SetCount(1, 1);
    };
    // Across these cases a press reports 1, a drag 2, a double click 3 and a release 0. A press
    // that changes nothing reports no code.
    const std::vector<EditCase> cases = {
        {"a press in the graph adds a point",
         Nothing,
         {{CurvesMouse::LeftDown, At(0.5f, 0.3f)}, {CurvesMouse::LeftUp, At(0.5f, 0.3f)}},
         {1, 0},
         [](auto& m)
         {
             ASSERT_EQ(m.Count(1), 1);
             ExpectPair(m.Point(1, 0), {0.5f, 0.3f}, kPixel);
         }},
        {"a double click on the empty graph adds and removes a point",
         Nothing,
         DoubleClick(At(0.4f, 0.7f)),
         {1, 0, 3, 0},
         [](auto& m) { EXPECT_EQ(m.Count(1), 0); }},
        {"a press 0.01 beside a point adds nothing",
         onePoint,
         {{CurvesMouse::LeftDown, At(0.51f, 0.9f)}},
         {},
         [](auto& m) { EXPECT_EQ(m.Count(1), 1); }},
        {"an eleventh point is refused",
         [](auto& m)
         {
             for (int i = 0; i < 10; ++i)
                 m.Point(1, i) = {0.05f + 0.1f * i, 0.05f + 0.1f * i};
             m.SetCount(1, 10);
         },
         {{CurvesMouse::LeftDown, At(0.5f, 0.9f)}},
         {},
         [](auto& m) { EXPECT_EQ(m.Count(1), 10); }},
        {"the low point stops 0.2 short of the high point and jumps below it",
         Nothing,
         {{CurvesMouse::LeftDown, At(0, 0)}, {CurvesMouse::LeftDrag, At(0.9f, 0.95f)}},
         {1, 2},
         [](auto& m) {
             ExpectPair(m.Low(1), {0.8f, 0.8f});
         }},
        {"with inverted levels the low point jumps above the high point",
         [](auto& m)
         {
             m.Low(1) = {0, 1};
             m.High(1) = {1, 0};
         },
         {{CurvesMouse::LeftDown, At(0, 1)}, {CurvesMouse::LeftDrag, At(0.5f, 0.1f)}},
         {1, 2},
         [](auto& m) {
             // With the high point at y 0, the low point is held 0.2 above it, so the drag to y
             // 0.1 ends at y 0.2.
             ExpectPair(m.Low(1), {0.5f, 0.2f}, kPixel);
         }},
        {"a double click on the high point resets it and pulls the low point down",
         [](auto& m)
         {
             m.Low(1) = {0.3f, 0.9f};
             m.High(1) = {0.6f, 0.4f};
         },
         DoubleClick(At(0.6f, 0.4f)),
         {1, 0, 3, 0},
         [](auto& m)
         {
             ExpectPair(m.High(1), {1, 1});
             // The high point resets to (1, 1), and the low point's y is pulled from 0.9 to 0.8,
             // 0.2 below the new high y.
             ExpectPair(m.Low(1), {0.3f, 0.8f});
         }},
        {"a double click on the low point resets it and pushes the high point up",
         [](auto& m)
         {
             m.Low(1) = {0.5f, 0.5f};
             m.High(1) = {0.1f, 0.9f};
         },
         DoubleClick(At(0.5f, 0.5f)),
         {1, 0, 3, 0},
         [](auto& m)
         {
             ExpectPair(m.Low(1), {0, 0});
             // The low point resets to (0, 0), and the high point's x is pushed from 0.1 to 0.2,
             // 0.2 beyond the new low x.
             ExpectPair(m.High(1), {0.2f, 0.9f});
         }},
        {"a strip click left of the gamma scale sets gamma -1 and holds nothing",
         Nothing,
         {{CurvesMouse::LeftDown, InStrip(0.05f)}, {CurvesMouse::LeftDrag, InStrip(0.9f)}},
         {1},
         [](auto& m) { EXPECT_EQ(m.Gamma(1), -1); }},
        {"a strip click in the middle of the scale sets gamma 0",
         [](auto& m) { m.Gamma(1) = 0.7f; },
         {{CurvesMouse::LeftDown, InStrip(0.5f)}},
         {1},
         [](auto& m) { EXPECT_NEAR(m.Gamma(1), 0, kPixel / 0.7f); }},
        {"a curve point dragged out of the control is removed",
         onePoint,
         {{CurvesMouse::LeftDown, At(0.5f, 0.5f)},
          {CurvesMouse::LeftDrag, At(0.9f, 0.5f)},
          {CurvesMouse::Leave, {220, 100}},
          {CurvesMouse::LeftDrag, At(0.5f, 0.5f)}},
         {1, 2, 0},
         [](auto& m) { EXPECT_EQ(m.Count(1), 0); }},
        {"a curve point may jump past its neighbour",
         [](auto& m)
         {
             m.Point(1, 0) = {0.3f, 0.3f};
             m.Point(1, 1) = {0.5f, 0.5f};
             m.SetCount(1, 2);
         },
         {{CurvesMouse::LeftDown, At(0.3f, 0.3f)}, {CurvesMouse::LeftDrag, At(0.7f, 0.6f)}},
         {1, 2},
         [](auto& m)
         {
             // Points are not reordered: index 0 now lies to the right of index 1.
             ExpectPair(m.Point(1, 0), {0.7f, 0.6f}, kPixel);
             ExpectPair(m.Point(1, 1), {0.5f, 0.5f});
         }},
        {"a move next to another point leaves the point and still reports the drag",
         [](auto& m)
         {
             m.Point(1, 0) = {0.3f, 0.3f};
             m.Point(1, 1) = {0.5f, 0.5f};
             m.SetCount(1, 2);
         },
         {{CurvesMouse::LeftDown, At(0.3f, 0.3f)}, {CurvesMouse::LeftDrag, At(0.51f, 0.2f)}},
         {1, 2},
         [](auto& m) {
             // The target x lies 0.01 from the other point's x, even though y differs by 0.3, so
             // the point stays. The drag code is still reported.
             ExpectPair(m.Point(1, 0), {0.3f, 0.3f});
         }},
        {"a double click on a curve point moves the last point into its slot",
         [](auto& m)
         {
             m.Point(1, 0) = {0.2f, 0.2f};
             m.Point(1, 1) = {0.5f, 0.6f};
             m.Point(1, 2) = {0.8f, 0.9f};
             m.SetCount(1, 3);
         },
         DoubleClick(At(0.2f, 0.2f)),
         {1, 0, 3, 0},
         [](auto& m)
         {
             ASSERT_EQ(m.Count(1), 2);
             // Removing point 0 of three moves the last point into slot 0 and leaves two points.
             ExpectPair(m.Point(1, 0), {0.8f, 0.9f});
         }},
        {"the high marker keeps 0.2 above the low level",
         Nothing,
         {{CurvesMouse::LeftDown, OnMarker(kPanel.Right())}, {CurvesMouse::LeftDrag, At(0, 0)}},
         {1, 2},
         [](auto& m) {
             // The high point's x is held 0.2 beyond the low point's x 0, while its y stays 1.
             ExpectPair(m.High(1), {0.2f, 1});
         }},
        {"a double click on the gamma marker resets gamma",
         [](auto& m) { m.Gamma(1) = 0.5f; },
         DoubleClick(OnMarker(145)) /* 36 + 0.75 x (182 - 36) */,
         {1, 0, 3, 0},
         [](auto& m) { EXPECT_EQ(m.Gamma(1), 0); }},
        {"a press and release in a margin reports only the release",
         Nothing,
         {{CurvesMouse::LeftDown, {2, 2}}, {CurvesMouse::LeftUp, {2, 2}}},
         {0},
         [](auto& m) { EXPECT_EQ(m.Count(1), 0); }},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelsAndCurvesModel model;
        c.arrange(model);
        CurvesGrip grip;
        std::vector<int> codes;
        for (const Step& step : c.steps)
        {
            const CurvesReply reply = EditCurves(model, 1, grip, kPanel, step.mouse, step.position);
            // Only replies with a change code are collected, so hovers and ignored presses leave
            // no trace.
            if (reply.code != CurvesReply::kNoChange)
                codes.push_back(reply.code);
        }
        EXPECT_EQ(codes, c.codes);
        c.check(model);
        // Editing channel 1 must not create points or move the low point in any other channel.
        for (int other : {0, 2, 3})
        {
            EXPECT_EQ(model.Count(other), 0);
            ExpectPair(model.Low(other), {0, 0});
        }
    }
}

TEST(CurvesEditingTest, HoverChoosesTheToolTipAndEnteringDropsTheGrip)
{
    LevelsAndCurvesModel model;
    CurvesGrip grip;
    const MarkerPlaces places = MarkerPlacesOf(kPanel, model, 0);
    struct HoverCase
    {
        wxPoint position;
        CurvesToolTip tip;
    };
    // Markers give their own tool tip, the graph (even 4 pixels below its bottom-left corner)
    // gives Clear, and the strip away from markers or the margin gives Keep. Hovering never
    // reports a change.
    for (const HoverCase& c : std::vector<HoverCase>{{OnMarker(places.low), CurvesToolTip::Low},
                                                     {OnMarker(places.gamma), CurvesToolTip::Gamma},
                                                     {OnMarker(places.high), CurvesToolTip::High},
                                                     {At(0.5f, 0.2f), CurvesToolTip::Clear},
                                                     {At(0, 0) + wxPoint(0, 4), CurvesToolTip::Clear},
                                                     {InStrip(0.5f), CurvesToolTip::Keep},
                                                     {{1, 1}, CurvesToolTip::Keep}})
    {
        const CurvesReply reply = EditCurves(model, 0, grip, kPanel, CurvesMouse::Hover, c.position);
        EXPECT_EQ(reply.toolTip, c.tip) << c.position.x << ", " << c.position.y;
        EXPECT_EQ(reply.code, CurvesReply::kNoChange);
    }

    // While a grip is held, hovering over a marker keeps the current tool tip.
    grip = {2, 1};
    EXPECT_EQ(EditCurves(model, 0, grip, kPanel, CurvesMouse::Hover, OnMarker(places.low)).toolTip,
              CurvesToolTip::Keep);
    // Entering with the button up drops the grip (handle and marker both -1) and asks for a
    // repaint without a change code.
    const CurvesReply entered = EditCurves(model, 0, grip, kPanel, CurvesMouse::EnterButtonUp, {1, 1});
    EXPECT_TRUE(entered.repaint);
    EXPECT_EQ(entered.code, CurvesReply::kNoChange);
    EXPECT_EQ(grip.handle, -1);
    EXPECT_EQ(grip.marker, -1);
}

TEST(CurvesEditingTest, GeometryConvertsWithinTheControl)
{
    // The y axis is inverted: level 0 is the graph's bottom row, 213.
    EXPECT_EQ(At(0, 0), wxPoint(5, 213));
    // The rounding toward zero puts the top level one row inside the graph.
    EXPECT_EQ(At(1, 1), wxPoint(213, 6));
    // The mid level maps to (109, 110), and pixel x 109 maps back to exactly 0.5.
    EXPECT_EQ(At(0.5f, 0.5f), wxPoint(109, 110));
    EXPECT_EQ(kPanel.FromPixel({109, 109}).x, 0.5f);
    EXPECT_EQ(kPanel.ControlSize(), wxSize(218, 240));
    // Unchecked values from the store stay inside the control.
    EXPECT_EQ(At(1e30f, -1e30f), wxPoint(217, 239));
    EXPECT_EQ(At(-1e30f, std::numeric_limits<float>::quiet_NaN()), wxPoint(0, 0));

    LevelsAndCurvesModel model;
    // With a fresh model, low and high sit at the graph's edges 5 and 213, and gamma sits at 109
    // between the inner bounds 36 and 182.
    MarkerPlaces places = MarkerPlacesOf(kPanel, model, 0);
    EXPECT_EQ(places.low, 5);
    EXPECT_EQ(places.high, 213);
    EXPECT_EQ(places.innerLow, 36);
    EXPECT_EQ(places.innerHigh, 182);
    EXPECT_EQ(places.gamma, 109);
    // Extreme gamma and low values must still place the gamma marker inside the control's width.
    model.Gamma(0) = 1e30f;
    model.Low(0).x = -1e30f;
    places = MarkerPlacesOf(kPanel, model, 0);
    EXPECT_GE(places.gamma, 0);
    EXPECT_LT(places.gamma, 218);
}

} // namespace
