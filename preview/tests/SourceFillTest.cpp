/*
 * Tests how PreviewBufferPS fills itself from a fake image record: direct copies at scale 1 across
 * layouts and sample depths, local downsampling done in pieces, masks, and fills that get no data.
 * The helpers read every scaled sample through GetPixelPointer and compare each one with a plain
 * mean of the image cells, so a test counts mismatches rather than checking single pixels.
 */
#include "preview/tests/PreviewTestSupport.h"

namespace
{

// Reads sample (x, y) of plane k in the scaled block by asking for the full-resolution pixel at
// the rectangle origin plus x * scale.
uint32_t BlockSample(PreviewBuffer& block, int x, int y, int k)
{
    void* data = nullptr;
    int pixel, row, plane;
    const wxRect rect = block.GetRect();
    const int scale = block.GetScale();
    EXPECT_TRUE(block.GetPixelPointer(wxRect(rect.x + x * scale, rect.y + y * scale, 1, 1), scale, &data,
                                      &pixel, &row, &plane, false));
    const uint8_t* at = static_cast<uint8_t*>(data) + k * plane;
    if (block.GetBytesPerChannel(false) == 1)
        return *at;
    uint16_t word;
    // Two-byte samples are copied out rather than read through a cast pointer, so the address
    // needs no alignment.
    std::memcpy(&word, at, 2);
    return word;
}

// The plain definition: the truncated mean of the cell's samples inside the block.
uint32_t CellMean(const FakeImage& image, const wxRect& rect, int scale, int x, int y, int k)
{
    uint64_t sum = 0, count = 0;
    for (int v = rect.y + y * scale; v < std::min(rect.y + (y + 1) * scale, rect.GetBottom() + 1); ++v)
        for (int u = rect.x + x * scale; u < std::min(rect.x + (x + 1) * scale, rect.GetRight() + 1);
             ++u, ++count)
            sum += image.Get(u, v, k);
    return count != 0 ? uint32_t(sum / count) : 0;
}

int Mismatches(PreviewBuffer& block, const FakeImage& image, int channels)
{
    // Every channel of every scaled sample is compared, so 0 means an exact match throughout.
    const wxRect scaled = block.GetScaledRect();
    int mismatches = 0;
    for (int k = 0; k < channels; ++k)
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
                mismatches += BlockSample(block, x, y, k) !=
                              CellMean(image, block.GetRect(), block.GetScale(), x, y, k);
    return mismatches;
}

} // namespace

TEST(SourceFill, DirectFillCopiesEveryLayoutAndDepth)
{
    struct Case
    {
        int layout, bytes;
        bool wantsLayout;
    } cases[] = {{0, 1, true}, {0, 2, false}, {2, 1, true}, {2, 2, false}, {5, 1, true}, {5, 2, false}};
    for (const Case& c : cases)
    {
        FakeImage image(45, 30, 3, c.bytes);
        image.Record()->wantsLayout = c.wantsLayout;
        PreviewBufferPS block(wxRect(7, 3, 33, 20), 1, c.layout, c.bytes == 2 ? 11 : 3, image.Record(), true);
        block.BeginCompute();
        ASSERT_TRUE(block.Compute());
        // At scale 1 each block is filled with a single request.
        EXPECT_EQ(image.requests.size(), 1u);
        EXPECT_EQ(image.Record()->inputRate, 0x10000);
        EXPECT_EQ(Mismatches(block, image, 3), 0) << c.layout << " " << c.bytes;
        if (c.wantsLayout)
        {
            EXPECT_EQ(image.Record()->layout, c.layout);
        }
    }
}

TEST(SourceFill, LocalDownsamplingAveragesEachCellPieceByPiece)
{
    FakeImage image(1001, 1001, 3, 2);
    PreviewBufferPS block(wxRect(0, 0, 1001, 1001), 3, 5, 11, image.Record(), true);
    block.BeginCompute();
    ASSERT_TRUE(block.Compute());
    // 1001 x 1001 at scale 3 is read in a 4 x 4 grid of pieces, each 258 samples square (86 cells)
    // except the last row and column, which are 1001 - 774 = 227.
    ASSERT_EQ(image.requests.size(), 16u);
    EXPECT_EQ(image.requests[0].width, 258);
    EXPECT_EQ(image.requests[0].height, 258);
    EXPECT_EQ(image.requests[3].x, 774);
    EXPECT_EQ(image.requests[3].width, 227);
    EXPECT_EQ(image.requests[15].height, 227);
    // The last column and row of cells hold two of three samples.
    EXPECT_EQ(block.GetScaledRect().width, 334);
    EXPECT_EQ(Mismatches(block, image, 3), 0);

    // Sums of large cells need more than 32 bits.
    FakeImage white(600, 600, 1, 2);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            white.Set(x, y, 0, 65535);
    // Each 300 x 300 cell sums 90000 samples of 65535, about 5.9e9, which is more than a 32-bit
    // sum can hold; the mean must still come out as 65535.
    PreviewBufferPS coarse(wxRect(0, 0, 600, 600), 300, 0, 10, white.Record(), true);
    coarse.BeginCompute();
    ASSERT_TRUE(coarse.Compute());
    EXPECT_EQ(BlockSample(coarse, 1, 1, 0), 65535u);
}

TEST(SourceFill, MasksAreOpaqueOrTakenFromTheTransparencyPlane)
{
    FakeImage flat(21, 5, 3, 1);
    // Built without layout and depth, the block is a mask; a record with no transparency is filled
    // as opaque without asking the image for data.
    PreviewBufferPS opaque(wxRect(0, 0, 21, 5), 1, flat.Record(), true);
    opaque.BeginCompute();
    ASSERT_TRUE(opaque.Compute());
    EXPECT_TRUE(flat.requests.empty());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(BlockSample(opaque, x, y, 0), 255u);

    FakeImage transparent(8, 4, 3, 2, true);
    transparent.Set(0, 0, 3, 65535);
    transparent.Set(1, 0, 3, 32768);
    transparent.Set(2, 0, 3, 256);
    PreviewBufferPS alpha(wxRect(0, 0, 8, 4), 1, transparent.Record(), true);
    alpha.BeginCompute();
    ASSERT_TRUE(alpha.Compute());
    // Transparency samples 65535, 32768 and 256 become 255, 127 and 0, consistent with truncating
    // v * 255 / 65535.
    EXPECT_EQ(BlockSample(alpha, 0, 0, 0), 255u);
    EXPECT_EQ(BlockSample(alpha, 1, 0, 0), 127u);
    EXPECT_EQ(BlockSample(alpha, 2, 0, 0), 0u);
    EXPECT_EQ(transparent.Record()->inLoPlane, 3);
}

TEST(SourceFill, NoDataIsAFailedFill)
{
    FakeImage image(16, 16, 3, 1);
    PreviewBufferPS block(wxRect(0, 0, 16, 16), 1, 0, 3, image.Record(), true);
    block.Invalidate(true);
    ASSERT_TRUE(block.IsValid());

    image.deliver = false;
    block.Invalidate(true);
    EXPECT_FALSE(block.IsValid());
    // The failed refill still counts as a generation.
    EXPECT_EQ(block.GetGeneration(), 1);

    // The host answers with another mode (nothing loaded): no data for this block either.
    image.deliver = true;
    image.Record()->imageMode = 1;
    block.Invalidate(true);
    EXPECT_FALSE(block.IsValid());
    PreviewBufferPS coarse(wxRect(0, 0, 16, 16), 2, 0, 3, image.Record(), true);
    coarse.Invalidate(true);
    EXPECT_FALSE(coarse.IsValid());
}
