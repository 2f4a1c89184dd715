/*
 * Checks the preview's pure geometry helpers with plain values, without creating any window.
 * Covered are the grid of cells and tiles over the filter rectangle at a zoom fraction, zoom steps
 * and snapping, fit and zoom-out factors, and view sizes. Also covered are placement of the
 * visible rectangle, area layout in single and split views, image-to-window conversion, print
 * factors and ruler steps, and frame pieces, skins and title shortening. Cells walks the CellRange
 * that VisibleCells returns and asks CellRect for each cell. Tiles collects the rectangles
 * PlanTiles plans. ExpectExactCover checks that such a list fills the filter with no gap and no
 * overlap.
 */
#include "preview/PreviewGeometry.h"
#include "preview/PreviewFrame.h"
#include "preview/PreviewGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Rectangles that cover the expected one exactly once, none reaching outside it.
void ExpectExactCover(const std::vector<wxRect>& rects, const wxRect& whole)
{
    // Summed in 64 bits so that the areas of very large filters cannot overflow an int.
    int64_t area = 0;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        EXPECT_TRUE(whole.Contains(rects[i])) << rects[i].x << "," << rects[i].y << " " << rects[i].width;
        area += int64_t(rects[i].width) * rects[i].height;
        // Every pair is compared, so a single overlap anywhere fails and names both indices.
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].Intersects(rects[j])) << i << " and " << j;
    }
    // With every rectangle inside the whole and no two overlapping, an equal total area leaves no
    // gap.
    EXPECT_EQ(area, int64_t(whole.width) * whole.height);
}

// Walks every cell in the visible range, rows outer, and asks CellRect for each one with aligned
// starts off.
std::vector<wxRect> Cells(const wxRect& filter, const wxRect& visible, wxSize cell, int den)
{
    std::vector<wxRect> rects;
    const CellRange range = VisibleCells(filter, visible, cell);
    for (int row = range.first.y; row <= range.last.y; ++row)
        for (int column = range.first.x; column <= range.last.x; ++column)
            rects.push_back(CellRect(filter, cell, column, row, den, false, range));
    return rects;
}

// Keeps only the rectangle of each planned tile, in PlanTiles' order.
std::vector<wxRect> Tiles(const wxRect& filter, const wxRect& visible, wxSize tile, int num, int den)
{
    std::vector<wxRect> rects;
    for (const TilePlace& place : PlanTiles(filter, visible, tile, num, den))
        rects.push_back(place.rect);
    return rects;
}

// At 1/1, a 1000 x 700 filter with 512-pixel cells splits into columns of 512 and 488 and rows of
// 512 and 188, so the edge cells are cut at the filter. At 3/1, 512 pixels divide into tiles of
// 170, 171 and 171, which start at 0, 170 and 341. A 300 x 200 view therefore meets only the first
// two tile columns and rows.
TEST(PreviewGrid, CellsAndTilesAtTheZoomSteps)
{
    const wxRect filter(0, 0, 1000, 700);
    EXPECT_EQ(Cells(filter, filter, wxSize(512, 512), 1),
              (std::vector<wxRect>{
                  {0, 0, 512, 512}, {512, 0, 488, 512}, {0, 512, 512, 188}, {512, 512, 488, 188}}));
    EXPECT_EQ(Tiles(filter, filter, wxSize(512, 512), 1, 1).size(), 4u);

    // At 3/1 a cell of 512 pixels makes three tiles per axis.
    const std::vector<wxRect> magnified = Tiles(filter, wxRect(0, 0, 300, 200), wxSize(512, 512), 3, 1);
    // Index 2, the lower-left tile, is not checked.
    ASSERT_EQ(magnified.size(), 4u); // of the nine tiles of cell (0, 0), those that meet the view
    EXPECT_EQ(magnified[0], wxRect(0, 0, 170, 170));
    EXPECT_EQ(magnified[1], wxRect(170, 0, 171, 170));
    EXPECT_EQ(magnified[3], wxRect(170, 170, 171, 171));

    // At 1/3 cells are 1536 pixels and start on multiples of 3.
    const wxRect big(0, 0, 5000, 2000);
    for (const wxRect& cell : Cells(big, big, wxSize(1536, 1536), 3))
    {
        EXPECT_EQ(cell.x % 3, 0);
        EXPECT_EQ(cell.y % 3, 0);
    }
    // A filter that works at 1/2 while the zoom is 1/3 gets aligned starts.
    EXPECT_EQ(LowestAlignedStart(1024, 32), 999);
    EXPECT_EQ(LowestAlignedStart(1024, 2), 1024);
    const CellRange range = VisibleCells(big, big, wxSize(1024, 1024));
    // Cell 1 normally spans 1024 to 2048. With aligned starts it begins at 999 and is 1049 wide,
    // so its start moves back while its end stays at 2048.
    EXPECT_EQ(CellRect(big, wxSize(1024, 1024), 1, 0, 3, true, range), wxRect(999, 0, 1049, 1024));
}

// Runs each case with the visible part equal to the whole filter, so both the cells and the tiles
// must cover the filter exactly once.
TEST(PreviewGrid, BlocksAndTilesCoverTheVisiblePartExactlyOnce)
{
    const struct
    {
        const char* what;
        wxRect filter, visible;
        int num, den;
    } cases[] = {
        // Cells of 512 × 128 and 512 × 200 pixels no longer fit in 16 bits.
        {"panorama fitted at 1/128", {0, 0, 20000, 300}, {0, 0, 20000, 300}, 1, 128},
        {"panorama fitted at 1/200", {0, 0, 20000, 300}, {0, 0, 20000, 300}, 1, 200},
        {"tall panorama at 1/150", {7, 3, 400, 32000}, {7, 3, 400, 32000}, 1, 150},
        {"filter rectangle off the origin at 1/1", {100, 50, 1500, 900}, {100, 50, 1500, 900}, 1, 1},
        {"3/1 on a small image", {0, 0, 700, 600}, {0, 0, 700, 600}, 3, 1},
        {"1/3", {0, 0, 5000, 3000}, {0, 0, 5000, 3000}, 1, 3},
    };
    for (const auto& c : cases)
    {
        // Names the case in any failure that ExpectExactCover reports.
        SCOPED_TRACE(c.what);
        // A cell spans 512 pixels of the zoomed view, which is 512 × den image pixels; 1/3 gives
        // 1536, as in the test above.
        const wxSize cell(512 * c.den, 512 * c.den);
        ExpectExactCover(Cells(c.filter, c.visible, cell, c.den), c.filter);
        ExpectExactCover(Tiles(c.filter, c.visible, cell, c.num, c.den), c.filter);
    }
}

// The 400 x 300 view at (1100, 600) lies within x 1024 to 1535 and y 512 to 1023, so only cell (2,
// 1) is visible. The maximum is (7, 5) because 4000 / 512 and 3000 / 512 round down to 7 and 5.
TEST(PreviewGrid, ScrolledViewGetsOnlyItsCells)
{
    const wxRect filter(0, 0, 4000, 3000);
    const wxRect visible(1100, 600, 400, 300);
    const CellRange range = VisibleCells(filter, visible, wxSize(512, 512));
    EXPECT_EQ(range.first, wxPoint(2, 1));
    EXPECT_EQ(range.last, wxPoint(2, 1));
    EXPECT_EQ(range.maximum, wxPoint(7, 5));
    wxPoint found;
    // FindCoveredCell succeeds only for a rectangle that covers one whole cell of the visible
    // range. A 300-pixel-wide rectangle covers no cell, and cell (0, 0) lies outside the range.
    EXPECT_TRUE(FindCoveredCell(filter, wxSize(512, 512), 1, range, wxRect(1024, 512, 512, 512), &found));
    EXPECT_EQ(found, wxPoint(2, 1));
    EXPECT_FALSE(FindCoveredCell(filter, wxSize(512, 512), 1, range, wxRect(1024, 512, 300, 512), &found));
    EXPECT_FALSE(FindCoveredCell(filter, wxSize(512, 512), 1, range, wxRect(0, 0, 512, 512), &found));
    for (const wxRect& tile : Tiles(filter, visible, wxSize(512, 512), 1, 1))
        EXPECT_TRUE(tile.Intersects(visible));
    // An empty visible rectangle plans no tiles at all.
    EXPECT_TRUE(Tiles(filter, wxRect(), wxSize(512, 512), 1, 1).empty());
}

// With 25 the steps run from 1/20 up to 1/1 and 3/1 after a leading 0/0; with 2 and with 1 only
// 1/1 and 3/1 follow it.
TEST(PreviewZoom, StepsAndSnapping)
{
    const std::vector<ZoomFraction> steps = BuildZoomSteps(25);
    EXPECT_EQ(steps, (std::vector<ZoomFraction>{{0, 0},
                                                {1, 20},
                                                {1, 15},
                                                {1, 10},
                                                {1, 8},
                                                {1, 6},
                                                {1, 5},
                                                {1, 4},
                                                {1, 3},
                                                {1, 2},
                                                {1, 1},
                                                {3, 1}}));
    EXPECT_EQ(BuildZoomSteps(2), (std::vector<ZoomFraction>{{0, 0}, {1, 1}, {3, 1}}));
    EXPECT_EQ(BuildZoomSteps(1), BuildZoomSteps(2));

    const struct
    {
        int num, den;
        ZoomFraction snapped;
    } cases[] = {
        {1, 7, {1, 9}}, {2, 1, {1, 9}}, {0, 5, {1, 9}},  {2, 3, {1, 9}},
        {3, 1, {3, 1}}, {1, 4, {1, 4}}, {-1, 1, {1, 9}}, {0, 0, {1, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapZoom(steps, c.num, c.den, 9), c.snapped) << c.num << "/" << c.den;
    // Before the steps are built a fraction stands as given.
    EXPECT_EQ(SnapZoom({}, 1, 7, 9), (ZoomFraction{1, 7}));
    EXPECT_EQ(FindZoomStep({}, 1, 1), -1);
    // A fraction that is not a step gives index 0; 3/1 is the last of the twelve steps.
    EXPECT_EQ(FindZoomStep(steps, 1, 7), 0);
    EXPECT_EQ(FindZoomStep(steps, 3, 1), 11);
}

TEST(PreviewZoom, FitFactorsAndViewSizes)
{
    // Halving 1000 x 700 still leaves 500 x 350, too big for 400 x 300, so the factor is 3; a
    // zero-width view gives 1.
    EXPECT_EQ(FitFactor(wxSize(1000, 700), wxSize(400, 300)), 3);
    EXPECT_EQ(FitFactor(wxSize(1000, 700), wxSize(0, 300)), 1);
    EXPECT_EQ(MaxZoomOutFactor(wxSize(1000, 700), wxSize(10, 10), wxSize(40, 40), true, SplitLayout::None),
              1);
    EXPECT_EQ(MaxZoomOutFactor(wxSize(6000, 4000), wxSize(440, 454), wxSize(40, 40), true, SplitLayout::None),
              15);
    EXPECT_EQ(
        MaxZoomOutFactor(wxSize(6000, 4000), wxSize(465, 454), wxSize(40, 40), true, SplitLayout::SideBySide),
        30);

    // Against a 400 x 400 window, the second title costs 6 pixels of height (346 against 352). A
    // framed view at a fraction keeps the whole window, and side-by-side or stacked views get just
    // under half of it.
    const struct
    {
        const char* what;
        bool framed, fit, title, second;
        SplitLayout split;
        wxSize view;
    } cases[] = {
        {"framed, fit, both titles", true, true, true, true, SplitLayout::None, {360, 346}},
        {"framed, fit, one title", true, true, true, false, SplitLayout::None, {360, 352}},
        {"framed at a fraction keeps the frame's room",
         true,
         false,
         true,
         true,
         SplitLayout::None,
         {400, 400}},
        {"unframed side by side", false, true, true, true, SplitLayout::SideBySide, {199, 400}},
        {"framed stacked", true, false, false, false, SplitLayout::Stacked, {400, 187}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewSize(wxSize(400, 400), c.framed, c.fit, wxSize(40, 40), c.title, c.second, c.split),
                  c.view)
            << c.what;
}

// At 3/1, a 100 x 102 window shows 34 x 34 image pixels. Near the right edge the view is pushed
// back to end at 1000 (966 + 34), and the left edge clamps to 0. With the point-as-edge flags the
// point becomes the right and bottom edge (600 − 34 = 566), and with no flags it is the top-left.
// A centre beyond the filter clamps to both edges.
TEST(PreviewZoom, ViewPlacementClampsToTheFilterEdges)
{
    const wxRect filter(0, 0, 1000, 700);
    const struct
    {
        const char* what;
        wxRealPoint centre;
        int flags;
        wxRect visible;
        wxPoint offset;
    } cases[] = {
        {"right edge at 3/1", {990, 350}, CentreBoth, {966, 333, 34, 34}, {2, 0}},
        {"left edge at 3/1", {5, 350}, CentreBoth, {0, 333, 34, 34}, {0, 0}},
        {"in the middle, a fraction of a pixel in", {500.5, 350}, CentreBoth, {483, 333, 35, 34}, {2, 0}},
        {"point as the right and bottom edge",
         {600, 400},
         PointIsRight | PointIsBottom,
         {566, 366, 34, 34},
         {1, 0}},
        {"point as the left and top edge", {600, 400}, 0, {600, 400, 34, 34}, {0, 0}},
        {"centre beyond the filter", {5000, -40}, CentreBoth, {966, 0, 34, 34}, {2, 0}},
    };
    for (const auto& c : cases)
    {
        const ViewPlacement place = PlaceView(filter, wxSize(100, 102), 3, 1, 0, c.centre, c.flags);
        EXPECT_EQ(place.visible, c.visible) << c.what;
        EXPECT_EQ(place.offset, c.offset) << c.what;
    }
    // A small image is shown whole.
    const ViewPlacement whole =
        PlaceView(wxRect(0, 0, 300, 200), wxSize(400, 400), 1, 1, 0, {150, 100}, CentreBoth);
    EXPECT_EQ(whole.visible, wxRect(0, 0, 300, 200));
    EXPECT_EQ(ViewCentre(whole, wxSize(300, 200), 1, 1, 0), wxRealPoint(150, 100));
}

TEST(PreviewZoom, AreasTitlesAndSwapButton)
{
    const wxSize swap(19, 16);
    // Both titles move the area 7 pixels up.
    AreaLayout one = LayoutAreas(wxSize(400, 400), wxSize(1000, 700), wxSize(360, 346), 1, 3, 0,
                                 SplitLayout::None, -7, swap);
    EXPECT_EQ(one.first, wxRect(33, 76, 334, 234));
    // Side by side at 1/2, the 150 x 100 images sit at x 87 and 262, leaving a 25-pixel gap that
    // holds the 19-pixel swap button at x 240. Their y of 150 centres 100 pixels in 400.
    AreaLayout side = LayoutAreas(wxSize(500, 400), wxSize(300, 200), wxSize(237, 400), 1, 2, 0,
                                  SplitLayout::SideBySide, 0, swap);
    EXPECT_EQ(side.first, wxRect(87, 150, 150, 100));
    EXPECT_EQ(side.second, wxRect(262, 150, 150, 100));
    EXPECT_EQ(side.swapButton, wxRect(240, 200, 19, 16));
    // Stacked, the images share x 125, which centres 150 in 400, and sit at y 137 and 262; the
    // swap button lies in the gap between them at y 241.
    AreaLayout stacked = LayoutAreas(wxSize(400, 500), wxSize(300, 200), wxSize(400, 237), 1, 2, 0,
                                     SplitLayout::Stacked, 0, swap);
    EXPECT_EQ(stacked.first, wxRect(125, 137, 150, 100));
    EXPECT_EQ(stacked.second, wxRect(125, 262, 150, 100));
    EXPECT_EQ(stacked.swapButton, wxRect(190, 241, 19, 16));
}

TEST(PreviewZoom, ImageAndWindowPoints)
{
    const ViewPlacement place{wxRect(10, 10, 100, 100), wxPoint(1, 0)};
    // At 3/1, image x 20 is 10 past the visible left edge, giving 30. Adding the origin 5 and
    // taking off the offset 1 gives window x 34; a 2 x 1 rectangle becomes 6 x 3. At 1/2, (20 −
    // 10) / 2 − 1 gives x 4.
    EXPECT_EQ(ImageRectToWindow(wxRect(20, 10, 2, 1), place, 3, 1, 0, wxPoint(5, 5)), wxRect(34, 5, 6, 3));
    EXPECT_TRUE(ImageRectToWindow(wxRect(200, 10, 2, 1), place, 3, 1, 0, wxPoint(5, 5)).IsEmpty());
    EXPECT_EQ(ImageRectToWindow(wxRect(20, 20, 4, 4), place, 1, 2, 0, wxPoint(0, 0)), wxRect(4, 5, 2, 2));
    // Inverse of the first conversion: (29 + 1) / 3 + 10 gives image x 20.
    const wxRealPoint p = WindowToImage(wxPoint(29, 0), place, 3, 1, 0);
    EXPECT_DOUBLE_EQ(p.x, 20);
    EXPECT_DOUBLE_EQ(p.y, 10);

    const struct
    {
        wxPoint a, b;
        ZoomFraction zoom;
    } rects[] = {
        {{0, 0}, {100, 50}, {3, 1}}, {{0, 0}, {900, 300}, {1, 3}}, {{0, 0}, {200, 150}, {1, 1}},
        {{5, 5}, {5, 5}, {3, 1}},    {{0, 0}, {401, 0}, {1, 2}},
    };
    // For a 400 x 300 window, a 100 x 50 band gives 3/1 and a 900 x 300 band gives 1/3. A
    // zero-size band gives 3/1 and a 401 x 0 band gives 1/2.
    for (const auto& r : rects)
        EXPECT_EQ(ZoomForRect(r.a, r.b, wxSize(400, 300)), r.zoom) << r.b.x << "x" << r.b.y;
    // A zero-width window gives 0/0.
    EXPECT_EQ(ZoomForRect(wxPoint(0, 0), wxPoint(10, 10), wxSize(0, 300)), (ZoomFraction{0, 0}));

    // 0.3 × 512 is 153.6, which comes back as 153/512 when the first argument is 1. 0.25 at 3 and
    // the tiny 1e-9 come back unchanged.
    EXPECT_NEAR(QuantisePrintFactor(1, 0.3), 153.0 / 512, 1e-12);
    EXPECT_DOUBLE_EQ(QuantisePrintFactor(3, 0.25), 0.25);
    EXPECT_DOUBLE_EQ(QuantisePrintFactor(1, 1e-9), 1e-9);
}

TEST(PreviewZoom, PrintRulerSteps)
{
    // The results match the largest of 1, 2 or 5 times a power of ten not above the span (57 gives
    // 50, 999 gives 500, 9.4 gives 5). Spans below 1 or above 10000 give 0.
    const struct
    {
        float span, step;
    } cases[] = {{3.7f, 2},  {0.9f, 0}, {3.7f * 2.54f, 5}, {10000, 10000},
                 {10001, 0}, {1, 1},    {57, 50},          {999, 500}};
    for (const auto& c : cases)
        EXPECT_EQ(PrintRulerStep(c.span), c.step) << c.span;
}

TEST(PreviewFrame, PiecesSkinsAndTitles)
{
    // The pieces are 10 pixels deep. Corner 2 is the rectangle's bottom-right less 10 each way
    // (340, 230), and corner 6 is the window's (390, 290). The strips have zero thickness and run
    // between the corners.
    const FramePieces p = LayoutFramePieces(wxRect(50, 40, 300, 200), wxSize(400, 300));
    EXPECT_EQ(p.corners[2], wxPoint(340, 230));
    EXPECT_EQ(p.strips[1], wxRect(350, 50, 0, 180));
    EXPECT_EQ(p.strips[2], wxRect(60, 240, 280, 0));
    EXPECT_EQ(p.corners[6], wxPoint(390, 290));
    EXPECT_EQ(p.strips[7], wxRect(0, 10, 0, 280));

    EXPECT_EQ(GetSkinColours(1).background, wxColour(129, 129, 129));
    EXPECT_EQ(GetSkinColours(2).titleText, wxColour(198, 198, 198));
    // An out-of-range skin such as 7 gets the colours of skin 0.
    EXPECT_EQ(GetSkinColours(7).background, GetSkinColours(0).background);
    EXPECT_EQ(GetSkinColours(-1).titleShade, wxColour(208, 208, 208));

    const wxString seventy(70, 'a');
    // A 70-character title is kept whole. A 71-character title keeps 60 characters, then " ... "
    // and its extension. An extension of 12 characters, or no dot at all, leaves just 60
    // characters and " ...".
    EXPECT_EQ(ShortenTitle(seventy), seventy);
    const wxString photo = wxString(67, 'p') + ".jpg";
    EXPECT_EQ(ShortenTitle(photo), wxString(60, 'p') + " ... .jpg");
    const wxString longExtension = wxString(60, 'q') + ".abcdefghijk";
    EXPECT_EQ(ShortenTitle(longExtension), wxString(60, 'q') + " ...");
    EXPECT_EQ(ShortenTitle(wxString(80, 'r')), wxString(60, 'r') + " ...");
}
} // namespace
