// Averaging a large text rendering down to label coverage.

#include "widgets/draw/TextCoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Rendering
{
    int width, height;
    std::vector<uint8_t> bytes;
    Rendering(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 3, 0) {}
    void Ink(int x, int y, uint8_t red) { bytes[(static_cast<size_t>(y) * width + x) * 3] = red; }
    RgbPixels View() const { return {bytes.data(), width, height, width * 3}; }
};

TEST(TextCoverage, NoInkGivesOneTransparentPixel)
{
    Rendering blank(30, 20);
    blank.bytes[1] = 255; // green is not ink
    const TextCoverage coverage = ScaleDownInk(blank.View(), 5, 6);
    EXPECT_EQ(coverage.width, 1);
    EXPECT_EQ(coverage.height, 1);
    EXPECT_EQ(coverage.alpha, std::vector<uint8_t>{0});
}

TEST(TextCoverage, CropsToTheInkAndAveragesBlocks)
{
    // Ink from x 12 to 21 (10 columns) and y 4 to 9 (6 rows): two full blocks of 5 × 6, the left
    // one white, the right one half grey.
    Rendering rendering(40, 30);
    for (int y = 4; y <= 9; ++y)
        for (int x = 12; x <= 21; ++x)
            rendering.Ink(x, y, x < 17 ? 255 : 128);
    const TextCoverage coverage = ScaleDownInk(rendering.View(), 5, 6);
    ASSERT_EQ(coverage.width, 2);
    ASSERT_EQ(coverage.height, 1);
    EXPECT_EQ(coverage.alpha, (std::vector<uint8_t>{255, 128}));
}

TEST(TextCoverage, InkNotFillingTheGridIsCentredOnIt)
{
    // Three columns of ink in blocks five wide: the block starts (3 mod 5) / 2 = 1 column early.
    Rendering rendering(20, 4);
    for (int x = 10; x <= 12; ++x)
        rendering.Ink(x, 0, 255);
    const TextCoverage coverage = ScaleDownInk(rendering.View(), 5, 1);
    ASSERT_EQ(coverage.width, 1);
    EXPECT_EQ(coverage.alpha[0], 3 * 255 / 5);
    // Factors below 1 count as 1 instead of dividing by zero.
    EXPECT_EQ(ScaleDownInk(rendering.View(), 0, -2).width, 3);
}

} // namespace
