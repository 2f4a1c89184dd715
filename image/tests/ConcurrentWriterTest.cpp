/*
 * Several threads write different row bands of one RGB image through each writer type, and then
 * one cursor reads every pixel back.
 */
#include "image/PixelCursors.h"
#include "image/PixelWriters.h"

#include "image/tests/ImageFixtures.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// Band tasks lock the same image at once and write disjoint rows; after they are joined every row
// must be visible to the thread that reads it.
template <typename Writer> void WriteBandsConcurrently()
{
    constexpr int32_t width = 203;
    constexpr int32_t height = 64;
    constexpr int32_t bands = 4;
    ImagePtr image = MakeImage(width, height, qorColourRGB, Writer::sampleSize);
    std::vector<std::thread> threads;
    for (int32_t band = 0; band < bands; ++band)
        threads.emplace_back(
            [&image, band]
            {
                // With 64 rows and 4 bands, band b covers rows 16b to 16b + 15.
                const qorRect rows{0, band * height / bands, width, height / bands};
                Writer writer;
                writer.Begin(image.get(), &rows);
                for (int32_t y = rows.y; y < rows.y + rows.height; ++y)
                {
                    writer.MoveTo(0, y);
                    for (int32_t x = 0; x < width; ++x)
                        writer.Put(x & 0xFF, y, band);
                }
                writer.End();
            });
    for (std::thread& thread : threads)
        thread.join();

    // The join above orders every write before these reads.
    PixelCursor<typename Writer::SampleType, 3, false> cursor;
    const qorRect all{0, 0, width, height};
    cursor.Begin(image.get(), &all);
    for (int32_t y = 0; y < height; ++y)
    {
        cursor.MoveTo(0, y);
        for (int32_t x = 0; x < width; ++x)
        {
            ASSERT_EQ(cursor.Get(0), x & 0xFF);
            ASSERT_EQ(cursor.Get(1), y);
            // Rows of band b must read back b, since y / 16 equals b there.
            ASSERT_EQ(cursor.Get(2), y / (height / bands));
            cursor.Advance();
        }
    }
}

TEST(ConcurrentWriters, DisjointBandsOfOneImage)
{
    // Each writer type gets a fresh image; the template takes its sample size from
    // Writer::sampleSize.
    WriteBandsConcurrently<PixelWriter3x8Ansi>();
    WriteBandsConcurrently<PixelWriter3x8Sse>();
    WriteBandsConcurrently<PixelWriter3x16Sse2>();
}

} // namespace
