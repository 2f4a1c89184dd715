/*
 * Tests the three-plane float writers and cursors in each of their Ansi, Sse and Sse2 kernel sets,
 * plus a one-plane accessor and the aligned allocation helper. Every kernel set must give the same
 * results. The writer checks run through the shared writer_check target, and the cursor checks
 * compare against FloatPattern.
 */
#include "engine/AlignedMemory.h"
#include "engine/FloatCursors.h"
#include "engine/FloatWriters.h"

#include "image/tests/ImageFixtures.h"
#include "image/tests/WriterCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Gives each sample a value that differs by column, row and plane and is exact in float, so the
// checks can use plain equality.
float FloatPattern(int32_t x, int32_t y, int32_t plane)
{
    return 0.25f * static_cast<float>(x) - 1.5f * static_cast<float>(y) + 1000.0f * static_cast<float>(plane);
}

TEST(FloatWriter, EveryKernelSetWritesExactlyThePendingBytes)
{
    using namespace writer_check;
    using Cursor = PixelCursor3x32Ansi;
    // Runs once with the planes back to back and once with a gap of 4 between them, so a writer
    // that assumes packed planes fails.
    for (int32_t planeStride : {targetRowStride * targetRows, targetRowStride * targetRows + 4})
    {
        CheckWriter<PixelWriter3x32Ansi, Cursor>(planeStride);
        CheckWriter<PixelWriter3x32Sse, Cursor>(planeStride);
        CheckWriter<PixelWriter3x32Sse2, Cursor>(planeStride);
    }
}

TEST(FloatWriter, CapacityAndEndFollowTheChunkOfTheSet)
{
    using namespace writer_check;
    WriterTarget target(4, targetRowStride * targetRows); // starts on a 128-byte boundary
    _qorImage* image = target.image.get();
    FillImage<float>(image, [](int32_t, int32_t, int32_t) { return -1.0f; });
    const qorRect rect{0, 0, 64, 2};
    PixelWriter3x32Ansi ansi;
    ansi.Begin(image, &rect);
    // The Ansi chunk is 64 bytes. At x = 4 the row is 16 bytes in, which leaves (64 - 16) / 4 = 12
    // floats.
    ansi.MoveTo(4, 0); // 16 bytes past a 64-byte boundary
    EXPECT_EQ(ansi.Capacity(), 12);
    ansi.End();

    PixelWriter3x32Sse2 sse2;
    sse2.Begin(image, &rect);
    sse2.MoveTo(32, 1);
    // The Sse2 chunk is 128 bytes, and x = 32 lies exactly on a boundary, giving 128 / 4 = 32
    // floats.
    EXPECT_EQ(sse2.Capacity(), 32);
    for (int32_t i = 0; i < 5; ++i)
        sse2.Put(0.5f, 1.5f, 2.5f);
    sse2.End();
    // After End only the five pixels that were put are written, and column 37 keeps its -1 fill.
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        for (int32_t x = 32; x < 37; ++x)
            EXPECT_EQ(ReadSample<float>(image, x, 1, plane), 0.5f + static_cast<float>(plane));
        EXPECT_EQ(ReadSample<float>(image, 37, 1, plane), -1.0f);
    }
}

// Reads every position in a border of 3 columns and 2 rows around the image, through the cursor
// and through two copies made after Begin. Reads outside the image must give the nearest edge
// sample, and the copies must read the same as the original.
template <typename Cursor> void CheckFloatCursor(const _qorImage* image)
{
    Cursor original;
    const qorRect area{-5, -5, 40, 40};
    original.Begin(image, &area);
    std::vector<Cursor> copies(2, original);
    for (Cursor* cursor : {&original, &copies[0], &copies[1]})
    {
        EXPECT_TRUE(cursor->Whole());
        for (int32_t y = -2; y < image->height + 2; ++y)
        {
            cursor->MoveTo(-3, y);
            for (int32_t x = -3; x < image->width + 3; ++x)
            {
                for (int32_t plane = 0; plane < 3; ++plane)
                    ASSERT_EQ(cursor->Get(plane), FloatPattern(ClampInt(x, 0, image->width - 1),
                                                               ClampInt(y, 0, image->height - 1), plane))
                        << x << "," << y;
                cursor->Advance();
            }
        }
    }
}

TEST(FloatCursor, ReadsAsStoredWithEdgesRepeatedAndCopiesReadTheSame)
{
    ImagePtr image = MakeImage(9, 7, qorColourRGB, 4);
    FillImage<float>(image.get(), FloatPattern);
    CheckFloatCursor<PixelCursor3x32Ansi>(image.get());
    CheckFloatCursor<PixelCursor3x32Sse>(image.get());
    CheckFloatCursor<PixelCursor3x32Sse2>(image.get());
}

TEST(FloatAccess, ReadsAndWritesOnePlane)
{
    ImagePtr image = MakeImage(4, 4, qorColourRGB, 4);
    FillImage<float>(image.get(), FloatPattern);
    PixelAccess32 access;
    const qorRect area{0, 0, 4, 4};
    access.Begin(image.get(), &area);
    // Doubles plane 1 at (1, 2) and checks that plane 0 at the same pixel is untouched.
    access.MoveTo(1, 2);
    access.Put(access.Get(1) * 2.0f, 1);
    access.End();
    EXPECT_EQ(ReadSample<float>(image.get(), 1, 2, 1), 2.0f * FloatPattern(1, 2, 1));
    EXPECT_EQ(ReadSample<float>(image.get(), 1, 2, 0), FloatPattern(1, 2, 0));
}

TEST(AlignedMemory, StartIsAlignedAboveTheRawBlockAndReleaseClearsBoth)
{
    struct Record
    {
        float values[20];
    };
    nvAlignedMemPtr<Record> records;
    // For each alignment, the aligned start must be a multiple of it and lie strictly above raw,
    // and the last float of the third record must fit in the block.
    for (size_t alignment : {4u, 16u})
    {
        records.Allocate(3, alignment);
        ASSERT_NE(records.raw, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(records.aligned) % alignment, 0u);
        EXPECT_GT(reinterpret_cast<uintptr_t>(records.aligned), reinterpret_cast<uintptr_t>(records.raw));
        records.aligned[2].values[19] = 1.0f; // the last record fits
    }
    // Release nulls both pointers, and a second call must also work.
    records.Release();
    EXPECT_EQ(records.raw, nullptr);
    EXPECT_EQ(records.aligned, nullptr);
    records.Release();
}

} // namespace
