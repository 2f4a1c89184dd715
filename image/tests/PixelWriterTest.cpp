/*
 * Tests the PixelWriter family. These writers gather samples into chunks and store them to the
 * image's memory through the portable, SSE or SSE2 chunk stores. CheckEveryKernelSet runs
 * writer_check::CheckWriter for each chunk store, with a non-banded PixelCursor of the same shape
 * as the row source. Further tests check Capacity and Pending around chunk boundaries, and that a
 * rectangle outside every tile writes nothing.
 */
#include "image/PixelCursors.h"
#include "image/PixelWriters.h"

#include "image/tests/ImageFixtures.h"
#include "image/tests/WriterCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using namespace writer_check;

template <int Planes, typename Sample> void CheckEveryKernelSet(int32_t planeStride)
{
    using Cursor = PixelCursor<Sample, Planes, false>;
    CheckWriter<PixelWriter<Planes, Sample, ChunkStorePortable>, Cursor>(planeStride);
    CheckWriter<PixelWriter<Planes, Sample, ChunkStoreSse>, Cursor>(planeStride);
    CheckWriter<PixelWriter<Planes, Sample, ChunkStoreSse2>, Cursor>(planeStride);
}

TEST(PixelWriter, EveryKernelSetWritesExactlyThePendingBytes)
{
    // A plane stride of one row stride times the number of rows places the planes back to back.
    CheckEveryKernelSet<1, uint8_t>(targetRowStride * targetRows);
    CheckEveryKernelSet<1, uint16_t>(targetRowStride * targetRows);
    CheckEveryKernelSet<3, uint8_t>(targetRowStride * targetRows);
    CheckEveryKernelSet<3, uint16_t>(targetRowStride * targetRows);
}

// Caller memory whose planes are not 16-byte aligned must not fault the streaming stores.
TEST(PixelWriter, UnalignedPlanesAreWrittenWithoutFaulting)
{
    // The extra 8 or 2 bytes push the second and third planes off a 16-byte boundary.
    CheckEveryKernelSet<3, uint8_t>(targetRowStride * targetRows + 8);
    CheckEveryKernelSet<3, uint16_t>(targetRowStride * targetRows + 2);
}

TEST(PixelWriter, CapacityFillsTheRestOfTheChunk)
{
    WriterTarget target(1, targetRowStride * targetRows);
    const qorRect rect{0, 0, 256, 1};
    PixelWriter3x8Ansi ansi;
    ansi.Begin(target.image.get(), &rect);
    ansi.MoveTo(16, 0);
    // Chunks here are 64 samples, so at column 16 there are 48 left. After 48 Puts the chunk is
    // written out, nothing is pending and the next chunk offers all 64.
    EXPECT_EQ(ansi.Capacity(), 48);
    for (int32_t i = 0; i < 48; ++i)
        ansi.Put(1, 2, 3);
    EXPECT_EQ(ansi.Pending(), 0);
    EXPECT_EQ(ansi.Capacity(), 64);
    ansi.End();

    WriterTarget target16(2, targetRowStride * targetRows);
    PixelWriter1x16Sse2 sse2;
    sse2.Begin(target16.image.get(), &rect);
    sse2.MoveTo(64, 0);
    EXPECT_EQ(sse2.Capacity(), 64);
    sse2.MoveTo(65, 0);
    // Column 65 is one past the chunk boundary at 64, so 63 remain.
    EXPECT_EQ(sse2.Capacity(), 63);
    // Four pixels across a boundary: the chunk is written out once full, and the rest starts the next.
    sse2.MoveTo(62, 0);
    const uint16_t four[1][4] = {{1, 2, 3, 4}};
    sse2.PutFour(four);
    // The pixels at 62 and 63 complete the chunk, which is written out, and those at 64 and 65
    // stay pending.
    EXPECT_EQ(sse2.Pending(), 2);
    EXPECT_EQ(sse2.Capacity(), 64);
    sse2.End();
    sse2.End(); // ending twice is harmless
}

TEST(PixelWriter, RectangleOutsideEveryTileWritesNothing)
{
    WriterTarget target(1, targetRowStride * targetRows);
    const std::vector<uint8_t> before = target.memory;
    // Column 600 lies past the 512-pixel width WriterTarget gives 1-byte samples.
    const qorRect outside{600, 0, 10, 1};
    PixelWriter3x8Sse2 writer;
    writer.Begin(target.image.get(), &outside);
    writer.MoveTo(600, 0);
    // 200 Puts are more than three chunks, yet the memory must stay byte for byte as before.
    for (int32_t i = 0; i < 200; ++i)
        writer.Put(1, 2, 3);
    writer.End();
    EXPECT_EQ(target.memory, before);
}

} // namespace
