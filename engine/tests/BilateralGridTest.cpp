/*
 * Tests BilateralGrid through its calls in the order it needs them. Prepare fixes the cell layout
 * for an image size and seeds every bin with a prior count. Accumulate adds pixels from the whole
 * image or from a band. Build turns the counts into means, weights and cell centres, and leaves
 * Counts empty. SmoothGridCell is tested on its own with hand-built count arrays. The literal
 * numbers fix exact layouts and values, so any change to cell sizes, margins or rounding fails
 * here.
 */
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BilateralGrid.h"
#include "engine/tests/support/TestImages.h"
#include "image/TiledImage.h"

namespace
{

// One image size and the layout Prepare must choose for it: cells and cell size in each direction,
// the extra pixels given to the first and last cell, the prior each bin starts with, and the total
// bin count.
struct GeometryCase
{
    int32_t width, height;
    int32_t columns, cellWidth, leftMargin, rightMargin;
    int32_t rows, cellHeight, topMargin, bottomMargin;
    int32_t prior;
    size_t bins;
};

TEST(BilateralGrid, LayoutOfTheExampleSizes)
{
    // Each width splits as columns * cellWidth + leftMargin + rightMargin, e.g. 22 * 46 + 6 + 6 =
    // 1024. Bins are (columns + 4) * (rows + 4) * 256, e.g. 28 * 20 * 256 for a 24 by 16 grid and
    // 5 * 5 * 256 = 6400 for the 1 by 1 image.
    const GeometryCase cases[] = {
        {6000, 4000, 24, 250, 0, 0, 16, 250, 0, 0, 122, 28u * 20 * 256},
        {1024, 768, 22, 46, 6, 6, 16, 48, 0, 0, 4, 26u * 20 * 256},
        {640, 480, 22, 29, 1, 1, 16, 30, 0, 0, 1, 26u * 20 * 256},
        {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 6400},
    };
    for (const GeometryCase& c : cases)
    {
        BilateralGrid grid;
        grid.Prepare(c.width, c.height);
        const BilateralGridGeometry& g = grid.Geometry();
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(g.valid, 1);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.cellWidth, c.cellWidth);
        EXPECT_EQ(g.leftMargin, c.leftMargin);
        EXPECT_EQ(g.rightMargin, c.rightMargin);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.cellHeight, c.cellHeight);
        EXPECT_EQ(g.topMargin, c.topMargin);
        EXPECT_EQ(g.bottomMargin, c.bottomMargin);
        EXPECT_EQ(grid.Counts().size(), c.bins);
        EXPECT_EQ(grid.Counts().front(), c.prior);

        // The last pixel must fall in the last cell, and the first and last cells must reach the
        // image edges, so the margins lie inside those end cells.
        int32_t column = -1, row = -1;
        g.CellOf(c.width - 1, c.height - 1, &column, &row);
        EXPECT_EQ(column, c.columns - 1);
        EXPECT_EQ(row, c.rows - 1);
        int32_t x0, x1, y0, y1;
        g.CellBounds(0, 0, &x0, &x1, &y0, &y1);
        EXPECT_EQ(x0, 0);
        EXPECT_EQ(y0, 0);
        g.CellBounds(c.columns - 1, c.rows - 1, &x0, &x1, &y0, &y1);
        EXPECT_EQ(x1, c.width - 1);
        EXPECT_EQ(y1, c.height - 1);
    }
}

// With cellWidth 46 and leftMargin 6, column 0 spans x 0..51 and the last column spans 972..1023.
TEST(BilateralGrid, MarginsWidenTheFirstAndLastCells)
{
    BilateralGrid grid;
    grid.Prepare(1024, 768);
    const BilateralGridGeometry& g = grid.Geometry();
    struct Case
    {
        int32_t x, column;
    };
    // Each x is checked on both sides of a cell edge, and CellOf must agree with the ColumnCells
    // lookup table every time.
    for (const Case c : {Case{0, 0}, Case{5, 0}, Case{51, 0}, Case{52, 1}, Case{1017, 21}, Case{1023, 21}})
    {
        int32_t column = -1, row = -1;
        g.CellOf(c.x, 0, &column, &row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(grid.ColumnCells()[c.x], c.column) << c.x;
    }
    // Cells outside the grid step by the plain cellWidth with no margin, e.g. column -2 spans
    // -92..-47 and column 22 spans 1024..1069.
    int32_t x0, x1, y0, y1;
    g.CellBounds(-2, 0, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, -92);
    EXPECT_EQ(x1, -47);
    g.CellBounds(22, 0, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, 1024);
    EXPECT_EQ(x1, 1069);
}

TEST(BilateralGrid, BuildGivesSpansAndGaussianWeights)
{
    BilateralGrid grid;
    grid.Prepare(6000, 4000);
    grid.Build();
    ASSERT_TRUE(grid.Built());
    EXPECT_TRUE(grid.Counts().empty());
    // Spans are three cells: 3 * 250 = 750 here, and 3 * 1 for the 1 by 1 grid below.
    EXPECT_EQ(grid.SpanX(), 750);
    EXPECT_EQ(grid.SpanY(), 750);
    // There is one weight per offset in the span, falling from 2047 at offset 0 to 0 by offset
    // 600.
    const auto& w = grid.Weights();
    ASSERT_EQ(w.size(), 750u);
    EXPECT_EQ(w[0], 2047);
    EXPECT_EQ(w[1], 2046);
    EXPECT_EQ(w[150], 1241);
    EXPECT_EQ(w[375], 89);
    EXPECT_EQ(w[600], 0);
    // Centres are listed from two cells before the image. So index 2 is column 0, centred at (0 +
    // 249) / 2 = 124, and index 0 is row -2, which spans -500..-251.
    EXPECT_EQ(grid.ColumnCentres()[2], 124);
    EXPECT_EQ(grid.RowCentres()[0], (-500 + -251) / 2);

    BilateralGrid tiny;
    tiny.Prepare(1, 1);
    tiny.Build();
    EXPECT_EQ(tiny.SpanX(), 3);
    EXPECT_EQ(tiny.SpanY(), 3);
}

// With 122 counts in every level, the middle levels keep their own value scaled to 0..2047. For
// level 100 that is int(100.5 * 2047) / 256 = 803. The ends are drawn inwards: level 0 gives 169
// instead of 3, and level 255 gives 1877 instead of 2043.
TEST(BilateralGrid, AnEmptyCellKeepsTheLevelValuesAwayFromTheEnds)
{
    int32_t counts[256];
    std::fill(std::begin(counts), std::end(counts), 122);
    uint16_t means[256];
    SmoothGridCell(counts, means, 0.15f);
    for (int level = 45; level <= 210; ++level)
    {
        EXPECT_EQ(means[level], static_cast<int32_t>((level + 0.5) * 2047) / 256) << level;
    }
    EXPECT_EQ(means[0], 169);
    EXPECT_EQ(means[10], 195);
    EXPECT_EQ(means[220], 1748);
    EXPECT_EQ(means[255], 1877);
}

// Levels 50 and 150 keep their uniform values, 403 and 1203. The levels between them are drawn
// towards 803, the value of the heavy level 100, so its pull does not reach 50 levels away.
TEST(BilateralGrid, AFullCellPullsTheMeansTowardsItsLuma)
{
    int32_t counts[256];
    std::fill(std::begin(counts), std::end(counts), 122);
    counts[100] += 60000;
    uint16_t means[256];
    SmoothGridCell(counts, means, 0.15f);
    struct Case
    {
        int level, mean;
    };
    for (const Case c : {Case{50, 403}, Case{60, 712}, Case{70, 770}, Case{100, 803}, Case{130, 835},
                         Case{140, 893}, Case{150, 1203}})
    {
        EXPECT_EQ(means[c.level], c.mean) << c.level;
    }
}

TEST(BilateralGrid, FedInOnePieceEqualsFedInSeveral)
{
    std::mt19937 random(7);
    const auto image =
        enginetest::MakeRgbImage(97, 61, 1, [&](int32_t, int32_t, int32_t) { return random() % 256; });

    BilateralGrid whole;
    whole.Prepare(97, 61);
    whole.Accumulate(image.get(), nullptr);
    whole.Build();

    BilateralGrid pieces;
    pieces.Prepare(97, 61);
    // The three bands cover the 97 by 61 image once each: rows 0..19 whole, then rows 20..60 split
    // at column 40. So the counts, and with them the means and centres, must equal one whole-image
    // pass.
    for (const qorRect band : {qorRect{0, 0, 97, 20}, qorRect{0, 20, 40, 41}, qorRect{40, 20, 57, 41}})
    {
        pieces.Accumulate(image.get(), &band);
    }
    pieces.Build();

    EXPECT_EQ(whole.Means(), pieces.Means());
    EXPECT_EQ(whole.ColumnCentres(), pieces.ColumnCentres());
    EXPECT_EQ(whole.RowCentres(), pieces.RowCentres());
    for (uint16_t mean : whole.Means())
    {
        EXPECT_LE(mean, 2047);
    }
}

TEST(BilateralGrid, AccumulateCountsEveryPixelOnceInItsCellAndLevel)
{
    const auto image = enginetest::MakeUniformImage(40, 30, 1, 200, 100, 50);
    BilateralGrid grid;
    grid.Prepare(40, 30);
    const int32_t prior = grid.Counts().front();
    // The band runs past the 40 by 30 image, so only its 10 by 10 overlap counts. The counts above
    // the prior must sum to 100, and the corner pixel's bin must have grown.
    const qorRect outside{30, 20, 50, 50};
    grid.Accumulate(image.get(), &outside);

    const int32_t luma = BilateralGrid::Luma(200, 100, 50);
    int64_t added = 0;
    for (int32_t count : grid.Counts())
    {
        added += count - prior;
    }
    EXPECT_EQ(added, 10 * 10);
    int32_t column, row;
    grid.Geometry().CellOf(39, 29, &column, &row);
    EXPECT_GT(grid.Counts()[grid.BinIndex(column, row, luma)], prior);
}

TEST(BilateralGrid, SixteenBitSamplesCountByTheirHighByte)
{
    // The same picture at both depths, the 16-bit one with noise in its low byte.
    std::mt19937 random(11);
    std::vector<int32_t> levels(size_t(120) * 80 * 3);
    for (int32_t& level : levels)
    {
        level = int32_t(random() % 256);
    }
    const auto at = [&](int32_t x, int32_t y, int32_t plane)
    { return levels[size_t((y * 120 + x) * 3 + plane)]; };
    const auto eight = enginetest::MakeRgbImage(120, 80, 1, at);
    // Each 16-bit sample is the 8-bit level times 256 plus a low byte that varies with position.
    // Equal counts therefore show that only the high byte picks the level.
    const auto sixteen =
        enginetest::MakeRgbImage(120, 80, 2,
                                 [&](int32_t x, int32_t y, int32_t plane)
                                 { return at(x, y, plane) * 256 + (x * 7 + y + plane) % 256; });
    BilateralGrid grids[2];
    const _qorImage* images[2] = {eight.get(), sixteen.get()};
    for (int i = 0; i < 2; ++i)
    {
        grids[i].Prepare(120, 80);
        EXPECT_TRUE(grids[i].Accumulate(images[i], nullptr));
    }
    EXPECT_EQ(grids[0].Counts(), grids[1].Counts());
}

TEST(BilateralGrid, ImagesItCannotReadAreRefusedAndCountNothing)
{
    const qorRect whole{0, 0, 16, 16};
    const enginetest::ImagePtr grey(CreateImageWithBuffer(16, 16, qorColourGray, 8, &whole));
    const enginetest::ImagePtr floats(CreateImageWithBuffer(16, 16, qorColourRGB, 96, &whole));
    BilateralGrid grid;
    grid.Prepare(16, 16);
    const std::vector<int32_t> before = grid.Counts();
    // An 8-bit grey image and a 96-bit RGB image both fail CanRead. Accumulate returns false for
    // them and changes no count.
    for (const _qorImage* image : {grey.get(), floats.get()})
    {
        EXPECT_FALSE(BilateralGrid::CanRead(image));
        EXPECT_FALSE(grid.Accumulate(image, nullptr));
    }
    EXPECT_EQ(grid.Counts(), before);
}

TEST(BilateralGrid, NothingHappensBeforePrepareAndResetEmptiesIt)
{
    const auto image = enginetest::MakeUniformImage(8, 8, 1, 1, 2, 3);
    BilateralGrid grid;
    // Before Prepare, Accumulate and Build do nothing. After Prepare, Build works even with no
    // pixels added, and Reset then clears the built state, means and weights.
    grid.Accumulate(image.get(), nullptr);
    grid.Build();
    EXPECT_FALSE(grid.Built());

    grid.Prepare(8, 8);
    grid.Build();
    EXPECT_TRUE(grid.Built());
    grid.Reset();
    EXPECT_FALSE(grid.Built());
    EXPECT_TRUE(grid.Means().empty());
    EXPECT_TRUE(grid.Weights().empty());
}

} // namespace
