/*
 * Checks the layout helpers the writer relies on: the per-mode pixel type table, the encoder
 * format chosen for an output layout, how an image is cut into tiles, and how PlaceTile
 * interleaves planar samples into output rows. Each test compares fixed inputs with exact values,
 * so any change to these rules shows as a mismatch.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "host/WriterLayout.h"

namespace
{

TEST(WriterLayoutTest, PixelTypeLayoutOfEveryMode)
{
    struct Case
    {
        int32_t mode, channels, bytes, colourSpace;
    };
    // Each row is mode, channels, bytes per sample and colour space; mode 5 expects zero channels,
    // zero bytes and colour space -1.
    const Case cases[] = {{1, 1, 1, 2},  {3, 3, 1, 0},  {4, 4, 1, 1},  {9, 3, 1, 3}, {10, 1, 2, 2},
                          {11, 3, 2, 0}, {12, 3, 2, 3}, {13, 4, 2, 1}, {5, 0, 0, -1}};
    for (const Case& c : cases)
    {
        const PixelTypeLayout layout = GetPixelTypeLayout(c.mode);
        // Streaming the mode into each failure names the case that broke, since one loop runs them
        // all.
        EXPECT_EQ(layout.channels, c.channels) << c.mode;
        EXPECT_EQ(layout.bytesPerSample, c.bytes) << c.mode;
        EXPECT_EQ(layout.colourSpace, c.colourSpace) << c.mode;
    }
}

TEST(WriterLayoutTest, OutputFormatOfEachLayout)
{
    using imaging::PixelFormat;
    EXPECT_EQ(OutputPixelFormat({1, 1, false}), PixelFormat::Format8bppGray);
    EXPECT_EQ(OutputPixelFormat({1, 2, false}), PixelFormat::Format16bppGray);
    EXPECT_EQ(OutputPixelFormat({3, 1, false}), PixelFormat::Format24bppRGB);
    EXPECT_EQ(OutputPixelFormat({3, 2, false}), PixelFormat::Format48bppRGB);
    // With alpha, 8-bit output is BGRA but 16-bit is RGBA, so channel order depends on sample
    // size.
    EXPECT_EQ(OutputPixelFormat({3, 1, true}), PixelFormat::Format32bppBGRA);
    EXPECT_EQ(OutputPixelFormat({3, 2, true}), PixelFormat::Format64bppRGBA);
    EXPECT_EQ(OutputPixelFormat({4, 1, false}), std::nullopt);
    EXPECT_EQ(OutputPixelFormat({0, 0, false}), std::nullopt);
}

TEST(WriterLayoutTest, TilesAreEvenAtMost1024AndSixteenAligned)
{
    const TileLayout layout = ComputeTileLayout(3000, 2000);
    EXPECT_EQ(layout.across, 3);
    EXPECT_EQ(layout.down, 2);
    // 3000 over three tiles is 1000, rounded up to 1008, a multiple of 16; three of them reach
    // 3024, so the last tile is cut short.
    EXPECT_EQ(layout.tileWidth, 1008);
    EXPECT_EQ(layout.tileHeight, 1000);
    const qorRect image{0, 0, 3000, 2000};
    const qorRect last = layout.Tile(2, 1, image);
    // The last column starts at 2 × 1008 = 2016 and keeps the remaining 3000 − 2016 = 984 columns.
    EXPECT_EQ(last.x, 2016);
    EXPECT_EQ(last.width, 984);
    EXPECT_EQ(last.height, 1000);

    // 1024 columns fit one tile, one more needs two, and a zero width gives no tiles.
    EXPECT_EQ(ComputeTileLayout(1024, 1).Count(), 1);
    EXPECT_EQ(ComputeTileLayout(1025, 1).Count(), 2);
    EXPECT_EQ(ComputeTileLayout(0, 100).Count(), 0);
}

TEST(WriterLayoutTest, PlaceTileInterleavesInTheOutputsOrder)
{
    // Two 2 × 1 planes of three colours and an alpha plane, placed at (1, 1) of a 3 × 2 output.
    const uint8_t planes[3][2] = {{10, 11}, {20, 21}, {30, 31}};
    const uint8_t alpha[2] = {200, 201};
    // Sample pointer, then column, row and plane steps in bytes: one per sample, two per row of
    // two samples, two per plane.
    const RecordPlanes colour{&planes[0][0], 1, 2, 2};
    const RecordPlanes alphaPlane{alpha, 1, 2, 2};
    const qorRect tile{1, 1, 2, 1};

    const OutputLayout bgra{3, 1, true};
    std::vector<uint8_t> output(bgra.RowBytes(3) * 2, 0);
    PlaceTile(colour, &alphaPlane, bgra, tile, output.data(), bgra.RowBytes(3));
    // Output rows are 12 bytes, so byte 12 starts row 1; its first pixel stays zero and the tile's
    // two follow.
    const std::vector<uint8_t> row1(output.begin() + 12, output.end());
    EXPECT_EQ(row1, (std::vector<uint8_t>{0, 0, 0, 0, 30, 20, 10, 200, 31, 21, 11, 201}));

    const OutputLayout rgb{3, 1, false};
    std::vector<uint8_t> plain(rgb.RowBytes(3) * 2, 0);
    PlaceTile(colour, nullptr, rgb, tile, plain.data(), rgb.RowBytes(3));
    // Without alpha a row is 9 bytes, so byte 12 is the tile's first pixel at (1, 1), in red,
    // green, blue order.
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 12, plain.end()),
              (std::vector<uint8_t>{10, 20, 30, 11, 21, 31}));

    // 16-bit samples move whole.
    const uint16_t wide[3][2] = {{1000, 1001}, {2000, 2001}, {3000, 3001}};
    const RecordPlanes widePlanes{reinterpret_cast<const uint8_t*>(&wide[0][0]), 2, 4, 4};
    const OutputLayout rgb48{3, 2, false};
    std::vector<uint16_t> out48(3 * 3 * 2, 0);
    PlaceTile(widePlanes, nullptr, rgb48, tile, reinterpret_cast<uint8_t*>(out48.data()), rgb48.RowBytes(3));
    // A row holds nine samples, so element 12 is row 1's second pixel.
    EXPECT_EQ(std::vector<uint16_t>(out48.begin() + 12, out48.end()),
              (std::vector<uint16_t>{1000, 2000, 3000, 1001, 2001, 3001}));
}

} // namespace
