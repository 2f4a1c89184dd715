/*
 * Tests the tiled image constructors and their accessors. CreateImageWithBuffer allocates one
 * aligned planar tile, and CreateSingleTileImage wraps memory the caller owns. CreateTiledImage
 * takes a rectangle, strides, memory and an external flag for each tile, and CreateImageLike
 * copies a model's shape. Through the accessors, lock selects the first tile holding a whole
 * request, unlock clears the lock, and findTile reports the tile under a point. The tests also
 * cover row padding, rejected types, depths and sizes, and images with no tiles.
 */
#include "image/TiledImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

TEST(TiledImage, BufferRowsArePaddedTo16Bytes)
{
    struct Case
    {
        int32_t width;
        int32_t bitsPerPixel;
        int32_t colourType;
        int32_t rowStride;
        int32_t resultBits;
    };
    // Rows are padded to 16 bytes per plane. 17 pixels at 1 byte give 32, 9 at 2 bytes (18) give
    // 32, 8 at 2 bytes give 16, 5 at 4 bytes (20) give 32, and 3 gray at 2 bytes (6) give 16. An
    // RGB request of 8 bits is raised to 24, and its 1-byte row pads to 16.
    const Case cases[] = {
        {17, 24, qorColourRGB, 32, 24}, {9, 48, qorColourRGB, 32, 48},  {8, 48, qorColourRGB, 16, 48},
        {5, 96, qorColourRGB, 32, 96},  {3, 16, qorColourGray, 16, 16}, {1, 8, qorColourRGB, 16, 24},
    };
    for (const Case& c : cases)
    {
        const qorRect rect{0, 0, c.width, 3};
        _qorImage* image = CreateImageWithBuffer(c.width, 3, c.colourType, c.bitsPerPixel, &rect);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->rowStrides[0], c.rowStride) << c.width;
        // The plane stride is the row stride times the 3 rows.
        EXPECT_EQ(image->planeStrides[0], c.rowStride * 3);
        EXPECT_EQ(image->bitsPerPixel, c.resultBits);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image->tileData[0]) % 16, 0u);
        EXPECT_EQ(image->externalFlags[0], 0);
        // The whole planar block is writable (the sanitizer run checks the bounds).
        auto* bytes = static_cast<uint8_t*>(image->tileData[0]);
        // Writes every byte of every plane, so a block shorter than channels times plane stride
        // shows up as an out-of-bounds write.
        for (int32_t i = 0; i < image->planeStrides[0] * image->channels; ++i)
            bytes[i] = static_cast<uint8_t>(i);
        FreeImage(image);
    }
}

TEST(TiledImage, UnsupportedTypesAndSizesGiveNoImage)
{
    const qorRect rect{0, 0, 4, 4};
    // Colour types 0, 3, 6 and 7 are refused by both constructors.
    for (int32_t colourType : {0, 3, 6, 7})
    {
        EXPECT_EQ(CreateImageWithBuffer(4, 4, colourType, 24, &rect), nullptr);
        EXPECT_EQ(CreateSingleTileImage(4, 4, rect, colourType, 1, 16, 64, nullptr, 1), nullptr);
    }
    // 72 bits for three planes, which is 24 bits per sample, is refused.
    EXPECT_EQ(CreateImageWithBuffer(4, 4, qorColourRGB, 72, &rect), nullptr);
    const qorRect huge{0, 0, 1 << 20, 1 << 20};
    // A gray image of 2^20 x 2^20 would need 2^40 bytes and gives null.
    EXPECT_EQ(CreateImageWithBuffer(1 << 20, 1 << 20, qorColourGray, 8, &huge), nullptr);
    const qorRect negative{0, 0, -4, 4};
    EXPECT_EQ(CreateImageWithBuffer(4, 4, qorColourGray, 8, &negative), nullptr);
    // FreeImage accepts null.
    FreeImage(nullptr);
}

TEST(TiledImage, CallerMemoryIsAlignedUpAndNotFreed)
{
    // Room to move from memory + 3 up to the next 16-byte boundary, plus three planes of 64 bytes
    // each (8 rows of 8).
    alignas(16) static uint8_t memory[16 + 64 * 3];
    _qorImage* image =
        CreateSingleTileImage(8, 8, qorRect{0, 0, 8, 8}, qorColourRGB, 1, 8, 64, memory + 3, 1);
    ASSERT_NE(image, nullptr);
    // The raw pointer is kept as passed, while the data starts at the next 16-byte boundary,
    // memory + 16.
    EXPECT_EQ(image->rawTileMemory[0], memory + 3);
    EXPECT_EQ(image->tileData[0], memory + 16);
    EXPECT_EQ(image->channels, 3);
    EXPECT_EQ(image->kind, 1);
    FreeImage(image);
}

// Two tiles side by side, 4 x 4 each, plus a third that overlaps both.
struct ThreeTiles
{
    std::vector<uint8_t> memory = std::vector<uint8_t>(3 * 64);
    _qorImage* image = nullptr;

    ThreeTiles()
    {
        const qorRect rects[] = {{0, 0, 4, 4}, {4, 0, 4, 4}, {2, 0, 4, 4}};
        const int32_t rowStrides[] = {4, 4, 4};
        const int32_t planeStrides[] = {16, 16, 16};
        void* tiles[] = {memory.data(), memory.data() + 64, memory.data() + 128};
        // Tile 1's flag 7 is stored as 1, as the test below checks.
        const uint8_t external[] = {1, 7, 1};
        image = CreateTiledImage(3, 8, 4, qorColourGray, 1, rects, rowStrides, planeStrides, tiles, external);
    }
    ~ThreeTiles() { FreeImage(image); }
};

TEST(TiledImage, LockFindsTheFirstTileHoldingTheWholeRequest)
{
    ThreeTiles tiles;
    ASSERT_NE(tiles.image, nullptr);
    EXPECT_EQ(tiles.image->externalFlags[1], 1);
    struct Case
    {
        qorRect request;
        int32_t tileX; // -1: nothing locked
    };
    // Tile 0 covers columns 0-3, tile 1 covers 4-7 and tile 2 covers 2-5. Columns 3-4 fit only
    // tile 2, and columns 3-6 fit none. Zero width at x 4 fits tile 0, which comes first. Columns
    // 5-6 fit tile 1. Column 8 is past the image.
    const Case cases[] = {
        {{3, 3, 1, 1}, 0},                     // last column and row of the first tile
        {{3, 0, 2, 1}, 2},                     // straddles tiles 0 and 1: only the overlapping tile holds it
        {{3, 0, 4, 1}, -1}, {{4, 0, 0, 1}, 0}, // width 0 at the right edge is contained
        {{5, 1, 2, 2}, 4},  {{8, 0, 1, 1}, -1},
    };
    for (const Case& c : cases)
    {
        qorTileLock lock;
        tiles.image->accessors->lock(tiles.image, &c.request, qorLockWrite, &lock);
        // The lock keeps the requested mode whether or not a tile was found.
        EXPECT_EQ(lock.mode, qorLockWrite);
        EXPECT_EQ(lock.x, c.tileX) << c.request.x << "," << c.request.width;
        if (c.tileX < 0)
        {
            EXPECT_EQ(lock.columns, 0);
            EXPECT_EQ(lock.views, nullptr);
            EXPECT_EQ(lock.width, 0);
        }
        else
        {
            // A found tile is given as one view in one column and one row.
            ASSERT_EQ(lock.columns, 1);
            EXPECT_EQ(lock.rows, 1);
            EXPECT_EQ(lock.views[0].x, c.tileX);
            EXPECT_EQ(lock.views[0].width, 4);
            EXPECT_EQ(lock.views[0].rowStride, 4);
        }
        tiles.image->accessors->unlock(tiles.image, &lock);
        // Unlock clears the views, sets x to -1 and leaves the mode alone.
        EXPECT_EQ(lock.views, nullptr);
        EXPECT_EQ(lock.x, -1);
        EXPECT_EQ(lock.mode, qorLockWrite);
        tiles.image->accessors->unlock(tiles.image, &lock); // twice is harmless
    }
}

TEST(TiledImage, FindTileAnswersTwoOutsideEveryTile)
{
    ThreeTiles tiles;
    qorTileView view{};
    // Column 6 lies only in tile 1, so findTile returns 0 and fills the view with that tile's x
    // and memory.
    EXPECT_EQ(tiles.image->accessors->findTile(tiles.image, 6, 2, &view), 0);
    EXPECT_EQ(view.x, 4);
    EXPECT_EQ(view.data, tiles.memory.data() + 64);
    view.x = 99;
    // Row 4 is below every tile, so findTile returns 2 and leaves the view as it was.
    EXPECT_EQ(tiles.image->accessors->findTile(tiles.image, 6, 4, &view), 2);
    EXPECT_EQ(view.x, 99);
}

TEST(TiledImage, NoTilesMeansNullArraysAndEmptyLocks)
{
    // With zero tiles, all tile arrays may be null and an image is still made; three 2-byte planes
    // give 48 bits.
    _qorImage* image =
        CreateTiledImage(0, 4, 4, qorColourRGB, 2, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bitsPerPixel, 48);
    EXPECT_EQ(image->tileRects, nullptr);
    EXPECT_EQ(image->tileData, nullptr);
    qorTileLock lock;
    const qorRect r{0, 0, 1, 1};
    image->accessors->lock(image, &r, qorLockRead, &lock);
    EXPECT_EQ(lock.columns, 0);
    image->accessors->unlock(image, &lock);
    FreeImage(image);
}

TEST(TiledImage, LikeCopiesTheModelsShape)
{
    const qorRect rect{2, 2, 6, 6};
    // The model is a 48-bit Lab image with a single buffered tile at the rectangle.
    _qorImage* model = CreateImageWithBuffer(20, 10, qorColourLab, 48, &rect);
    _qorImage* like = CreateImageLike(model, &rect);
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->width, 20);
    EXPECT_EQ(like->height, 10);
    EXPECT_EQ(like->colourType, qorColourLab);
    EXPECT_EQ(like->bitsPerPixel, 48);
    // The new image's tile comes from the rectangle passed, at x 2.
    EXPECT_EQ(like->tileRects[0].x, 2);
    FreeImage(like);
    FreeImage(model);
}

} // namespace
