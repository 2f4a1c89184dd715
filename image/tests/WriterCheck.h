/*
 * Shared checks for the writer tests. For each width and starting sample within a chunk,
 * CheckWriter writes the same rectangle into separate sentinel-filled targets, one for each way of
 * writing. It then compares every byte of each target with Expected, which writes ValueAt samples
 * into a sentinel-filled copy at computed byte offsets. Rows are 512 bytes and each plane has two
 * rows. WriterTarget starts the image on a 128-byte boundary, so column offsets count from chunk
 * boundaries.
 */
#pragma once

// Checks a buffered writer against the bytes it must produce: every width from 1 to 70 at every
// sample offset within a chunk, written by Put, by PutFour (with Put for the rest), by CopyRow and,
// with one plane, by PutRun, with nothing touched around them.

#include "image/tests/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace writer_check
{

// Fills all target memory; any byte outside the rectangle must still hold it after writing.
constexpr uint8_t sentinel = 0xA5;
// 512-byte rows give 512 pixels with 1-byte samples and 256 with 2-byte samples.
constexpr int32_t targetRowStride = 512;
constexpr int32_t targetRows = 2;

// Fits one byte: x 1, y 0, plane 0 gives 8.
inline int32_t ValueAt(int32_t x, int32_t y, int32_t plane)
{
    return (x * 7 + y * 31 + plane * 59 + 1) & 0xFF;
}

// Caller memory filled with a sentinel and starting on a 128-byte boundary, so that the column
// offsets below are offsets from a chunk boundary and stray bytes show up.
struct WriterTarget
{
    std::vector<uint8_t> memory;
    uint8_t* start;
    ImagePtr image;

    // Three planes plus 256 spare bytes: up to 127 are used to reach the 128-byte boundary, and
    // the rest lie after the planes, where stray writes would show.
    WriterTarget(int32_t bytesPerSample, int32_t planeStride)
        : memory(static_cast<size_t>(planeStride) * 3 + 256, sentinel)
    {
        const auto address = reinterpret_cast<uintptr_t>(memory.data());
        // Rounds up to the next multiple of 128. An address 16 past a boundary skips 112 bytes,
        // and an aligned address skips 0 thanks to the outer % 128.
        start = memory.data() + (128 - address % 128) % 128;
        const int32_t width = targetRowStride / bytesPerSample;
        image.reset(CreateSingleTileImage(width, targetRows, qorRect{0, 0, width, targetRows}, qorColourRGB,
                                          bytesPerSample, targetRowStride, planeStride, start, 1));
    }
};

template <typename Writer> void PutPixel(Writer& writer, int32_t x, int32_t y)
{
    if constexpr (Writer::planes == 1)
        writer.Put(ValueAt(x, y, 0));
    else
        writer.Put(ValueAt(x, y, 0), ValueAt(x, y, 1), ValueAt(x, y, 2));
}

// The row's pixels four at a time while four are left, then one at a time.
template <typename Writer> void PutRowInFours(Writer& writer, int32_t offset, int32_t width, int32_t y)
{
    int32_t x = offset;
    // Width 10 from offset 0 gives PutFour at 0 and 4, then Put at 8 and 9.
    for (; x + 4 <= offset + width; x += 4)
    {
        typename Writer::SampleType values[Writer::planes][4];
        for (int32_t plane = 0; plane < Writer::planes; ++plane)
            for (int32_t lane = 0; lane < 4; ++lane)
                values[plane][lane] = static_cast<typename Writer::SampleType>(ValueAt(x + lane, y, plane));
        writer.PutFour(values);
    }
    for (; x < offset + width; ++x)
        PutPixel(writer, x, y);
}

// The row in runs of up to seven samples, so that runs cross chunk boundaries.
template <typename Writer> void PutRowInRuns(Writer& writer, int32_t offset, int32_t width, int32_t y)
{
    std::vector<typename Writer::SampleType> row;
    for (int32_t x = offset; x < offset + width; ++x)
        row.push_back(static_cast<typename Writer::SampleType>(ValueAt(x, y, 0)));
    // Width 10 gives runs of 7 and 3.
    for (int32_t start = 0; start < width; start += 7)
        writer.PutRun(row.data() + start, std::min(7, width - start));
}

template <typename Writer>
std::vector<uint8_t> Expected(const WriterTarget& target, int32_t planeStride, int32_t offset, int32_t width)
{
    std::vector<uint8_t> expected(target.memory.size(), sentinel);
    const size_t base = static_cast<size_t>(target.start - target.memory.data());
    for (int32_t plane = 0; plane < Writer::planes; ++plane)
        for (int32_t y = 0; y < targetRows; ++y)
            for (int32_t x = offset; x < offset + width; ++x)
            {
                // Byte offset of a sample. For plane 1, y 1, x 3 with 2-byte samples and a plane
                // stride of 1024, it is 1024 + 512 + 6 = 1542 past start.
                const size_t at = base + static_cast<size_t>(plane * planeStride + y * targetRowStride +
                                                             x * Writer::sampleSize);
                const auto value = static_cast<typename Writer::SampleType>(ValueAt(x, y, plane));
                // memcpy lays the sample down in the host's byte order.
                std::memcpy(&expected[at], &value, sizeof value);
            }
    return expected;
}

template <typename Writer, typename SourceCursor> void CheckWriter(int32_t planeStride)
{
    using Sample = typename SourceCursor::SampleType;
    // The source planes are back to back and filled with ValueAt, so CopyRow must produce the same
    // bytes as Put.
    WriterTarget source(Writer::sampleSize, targetRowStride * targetRows);
    FillImage<Sample>(source.image.get(), ValueAt);
    for (int32_t width = 1; width <= 70; ++width)
        for (int32_t offset = 0; offset < 128 / Writer::sampleSize; ++offset)
        {
            const qorRect rect{offset, 0, width, targetRows};
            WriterTarget byPut(Writer::sampleSize, planeStride);
            WriterTarget byFour(Writer::sampleSize, planeStride);
            WriterTarget byCopy(Writer::sampleSize, planeStride);
            WriterTarget byRun(Writer::sampleSize, planeStride);
            // The runs writer is begun for every shape, but it only writes when there is one
            // plane. With three planes, its target must stay all sentinel apart from nothing.
            Writer runs;
            runs.Begin(byRun.image.get(), &rect);
            Writer writer;
            writer.Begin(byPut.image.get(), &rect);
            Writer fours;
            fours.Begin(byFour.image.get(), &rect);
            SourceCursor cursor;
            cursor.Begin(source.image.get(), &rect);
            Writer copier;
            copier.Begin(byCopy.image.get(), &rect);
            for (int32_t y = 0; y < targetRows; ++y)
            {
                writer.MoveTo(offset, y);
                for (int32_t x = offset; x < offset + width; ++x)
                    PutPixel(writer, x, y);
                fours.MoveTo(offset, y);
                PutRowInFours(fours, offset, width, y);
                if constexpr (Writer::planes == 1)
                {
                    runs.MoveTo(offset, y);
                    PutRowInRuns(runs, offset, width, y);
                }
                copier.MoveTo(offset, y);
                cursor.MoveTo(offset, y);
                // The source cursor is placed at the same row and column as the copier before each
                // row is copied.
                copier.CopyRow(cursor, width);
                // After CopyRow, nothing may be left pending.
                EXPECT_EQ(copier.Pending(), 0);
            }
            // The comparisons come after End, by which every pending sample must be in memory.
            writer.End();
            fours.End();
            copier.End();
            runs.End();
            // Expected is built for each target, since each one's alignment shift inside its own
            // vector differs.
            const std::vector<uint8_t> expected = Expected<Writer>(byPut, planeStride, offset, width);
            ASSERT_EQ(byPut.memory, expected) << "Put, width " << width << " offset " << offset;
            ASSERT_EQ(byFour.memory, Expected<Writer>(byFour, planeStride, offset, width))
                << "PutFour, width " << width << " offset " << offset;
            if constexpr (Writer::planes == 1)
            {
                ASSERT_EQ(byRun.memory, Expected<Writer>(byRun, planeStride, offset, width))
                    << "PutRun, width " << width << " offset " << offset;
            }
            ASSERT_EQ(byCopy.memory, Expected<Writer>(byCopy, planeStride, offset, width))
                << "CopyRow, width " << width << " offset " << offset;
        }
}

} // namespace writer_check
