/*
 * Tests CopyImageRect and CopyImageRectInPlace. They copy a rectangle of the planes chosen by a
 * bit mask into another image, widening or narrowing between 8- and 16-bit samples by shifting.
 * The main test runs every kernel set, depth pair and mask over images whose tile boundaries cut
 * the copied region. It checks every destination sample: inside the placed rectangle on a selected
 * plane it must equal the converted source, and elsewhere it must keep the fill value. Further
 * tests cover the shift rule, gray sources, and the error codes returned before anything is
 * written.
 */
#include "image/RegionCopy.h"

#include "image/KernelSet.h"
#include "image/tests/ImageFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Varies with column, row and plane and is kept to one byte.
int32_t SourceValue(int32_t x, int32_t y, int32_t plane)
{
    return (x * 13 + y * 7 + plane * 71 + 3) & 0xFF;
}

// The destination fill value; a sample that still holds it after a copy was not written.
constexpr int32_t untouched = 0x5A;

// A destination 30 x 20 cut into four tiles, and a source cut into two horizontal strips.
struct CopyFixture
{
    TiledFixture source;
    TiledFixture destination;

    // The source is split into strips at row 8. The destination is cut at column 13 and row 9.
    CopyFixture(int32_t sourceColourType, int32_t sourceBytes, int32_t destinationBytes)
        : source(23, 17, sourceColourType, sourceBytes, {{0, 0, 23, 8}, {0, 8, 23, 9}}),
          destination(30, 20, qorColourRGB, destinationBytes,
                      {{0, 0, 13, 9}, {13, 0, 17, 9}, {0, 9, 13, 11}, {13, 9, 17, 11}})
    {
        if (sourceBytes == 1)
            FillImage<uint8_t>(source.image.get(), SourceValue);
        else
            FillImage<uint16_t>(source.image.get(), [](int32_t x, int32_t y, int32_t plane)
                                { return SourceValue(x, y, plane) * 257 + 1; });
        if (destinationBytes == 1)
            FillImage<uint8_t>(destination.image.get(), [](int32_t, int32_t, int32_t) { return untouched; });
        else
            FillImage<uint16_t>(destination.image.get(), [](int32_t, int32_t, int32_t) { return untouched; });
    }
};

int32_t Read(const _qorImage* image, int32_t x, int32_t y, int32_t plane)
{
    return BytesPerSample(image) == 1 ? ReadSample<uint8_t>(image, x, y, plane)
                                      : ReadSample<uint16_t>(image, x, y, plane);
}

// Widening shifts left and narrowing shifts right: 0xAB becomes 0xAB00, and 0x1234 becomes 0x12.
int32_t Converted(int32_t value, int32_t fromBytes, int32_t toBytes)
{
    if (fromBytes == toBytes)
        return value;
    return fromBytes == 1 ? value << 8 : value >> 8;
}

TEST(RegionCopy, CopiesAcrossTilesDepthsAndMasksInEveryKernelSet)
{
    // Placed at (5, 4), the 19 x 14 rectangle covers destination columns 5-23 and rows 4-17,
    // crossing the tile cuts at column 13 and row 9. Source rows 2-15 cross the strip boundary at
    // row 8.
    const qorRect rect{3, 2, 19, 14};
    const qorPoint at{5, 4};
    for (int32_t kernelSet : {qorKernelSetPortable, qorKernelSetSse, qorKernelSetSse2, qorKernelSetAltivec})
        for (int32_t sourceBytes : {1, 2})
            for (int32_t destinationBytes : {1, 2})
                for (uint32_t mask : {7u, 5u, 1u, 2u, 4u, 15u})
                {
                    // The kernel set is a global choice and is reset to qorKernelSetUndecided
                    // after the loops so it does not carry into other tests.
                    SetKernelImplementation(kernelSet);
                    // A fresh fixture for each combination, so every run starts from the fill
                    // value.
                    CopyFixture fixture(qorColourRGB, sourceBytes, destinationBytes);
                    ASSERT_EQ(CopyImageRect(fixture.source.image.get(), fixture.destination.image.get(),
                                            &rect, &at, mask),
                              qorCopyOk);
                    const _qorImage* source = fixture.source.image.get();
                    const _qorImage* destination = fixture.destination.image.get();
                    for (int32_t plane = 0; plane < 3; ++plane)
                        for (int32_t y = 0; y < 20; ++y)
                            for (int32_t x = 0; x < 30; ++x)
                            {
                                // A sample is inside only if its position lies in the placed
                                // rectangle and its plane's bit is set in the mask.
                                const bool inside = x >= at.x && x < at.x + rect.width && y >= at.y &&
                                                    y < at.y + rect.height && (mask & (1u << plane));
                                const int32_t expected =
                                    inside
                                        ? Converted(Read(source, x - at.x + rect.x, y - at.y + rect.y, plane),
                                                    sourceBytes, destinationBytes)
                                        : untouched;
                                ASSERT_EQ(Read(destination, x, y, plane), expected)
                                    << "set " << kernelSet << " " << sourceBytes << "->" << destinationBytes
                                    << " mask " << mask << " at " << x << "," << y << " plane " << plane;
                            }
                }
    SetKernelImplementation(qorKernelSetUndecided);
}

TEST(RegionCopy, ConvertsBetweenWidthsByShifting)
{
    ImagePtr wide = MakeImage(2, 1, qorColourRGB, 2);
    ImagePtr narrow = MakeImage(2, 1, qorColourRGB, 1);
    FillImage<uint16_t>(wide.get(), [](int32_t, int32_t, int32_t) { return 0x1234; });
    const qorRect rect{0, 0, 2, 1};
    // Mask 7 copies all three planes, and 0x1234 narrows to 0x12.
    ASSERT_EQ(CopyImageRectInPlace(wide.get(), narrow.get(), &rect, 7), qorCopyOk);
    EXPECT_EQ(ReadSample<uint8_t>(narrow.get(), 1, 0, 2), 0x12);

    FillImage<uint8_t>(narrow.get(), [](int32_t, int32_t, int32_t) { return 0xFF; });
    // Mask 2 copies plane 1 only: 0xFF widens to 0xFF00, and plane 0 keeps 0x1234.
    ASSERT_EQ(CopyImageRectInPlace(narrow.get(), wide.get(), &rect, 2), qorCopyOk);
    EXPECT_EQ(ReadSample<uint16_t>(wide.get(), 0, 0, 1), 0xFF00);
    EXPECT_EQ(ReadSample<uint16_t>(wide.get(), 0, 0, 0), 0x1234);
}

TEST(RegionCopy, GraySourcesCopyPlaneZeroOnly)
{
    CopyFixture fixture(qorColourGray, 1, 2);
    const qorRect rect{0, 0, 10, 10};
    const qorPoint at{0, 0};
    _qorImage* destination = fixture.destination.image.get();
    // The gray source has only plane 0, so masks asking for plane 1 are refused and the
    // destination stays untouched.
    EXPECT_EQ(CopyImageRect(fixture.source.image.get(), destination, &rect, &at, 2), qorCopyOutsideImage);
    EXPECT_EQ(CopyImageRect(fixture.source.image.get(), destination, &rect, &at, 7), qorCopyOutsideImage);
    EXPECT_EQ(Read(destination, 0, 0, 0), untouched);
    ASSERT_EQ(CopyImageRect(fixture.source.image.get(), destination, &rect, &at, 1), qorCopyOk);
    // Mask 1 copies plane 0 alone, widened by a left shift, and plane 1 keeps the fill value.
    EXPECT_EQ(Read(destination, 9, 9, 0), SourceValue(9, 9, 0) << 8);
    EXPECT_EQ(Read(destination, 9, 9, 1), untouched);
}

TEST(RegionCopy, RefusesWhatItCannotCopyBeforeWritingAnything)
{
    ImagePtr ten = MakeImage(10, 10, qorColourRGB, 1);
    ImagePtr other = MakeImage(10, 10, qorColourRGB, 1);
    ImagePtr gray = MakeImage(10, 10, qorColourGray, 1);
    ImagePtr cmyk = MakeImage(10, 10, qorColourCMYK, 1);
    ImagePtr floats = MakeImage(10, 10, qorColourRGB, 4);
    FillImage<uint8_t>(ten.get(), [](int32_t, int32_t, int32_t) { return 1; });
    FillImage<uint8_t>(other.get(), [](int32_t, int32_t, int32_t) { return untouched; });
    TiledFixture holes(10, 10, qorColourRGB, 1, {{0, 0, 10, 5}});
    struct Case
    {
        const char* what;
        const _qorImage* source;
        _qorImage* destination;
        qorRect rect;
        qorPoint at;
        uint32_t mask;
        int32_t expected;
    };
    // The cases run in order. Only the last one copies into other with mask 7, so every earlier
    // case must leave its corner at the fill value. A source column from 1 across 10 ends at 11,
    // past the edge, and a destination row from 6 across 5 does the same. Mask 0 succeeds even
    // with the 32-bit source. The holes destination has a tile for rows 0-4 only, so an 8-row
    // rectangle is refused.
    const Case cases[] = {
        {"source column past the edge",
         ten.get(),
         other.get(),
         {1, 0, 10, 10},
         {0, 0},
         7,
         qorCopyOutsideImage},
        {"destination row past the edge",
         ten.get(),
         other.get(),
         {0, 0, 5, 5},
         {0, 6},
         7,
         qorCopyOutsideImage},
        {"negative position", ten.get(), other.get(), {-1, 0, 5, 5}, {0, 0}, 7, qorCopyOutsideImage},
        {"gray destination, three planes",
         ten.get(),
         gray.get(),
         {0, 0, 5, 5},
         {0, 0},
         7,
         qorCopyOutsideImage},
        {"gray destination, plane 0", ten.get(), gray.get(), {0, 0, 5, 5}, {0, 0}, 1, qorCopyOk},
        {"32-bit source", cmyk.get(), other.get(), {0, 0, 5, 5}, {0, 0}, 7, qorCopyUnsupportedDepth},
        {"float destination", ten.get(), floats.get(), {0, 0, 5, 5}, {0, 0}, 7, qorCopyUnsupportedDepth},
        {"mask 0", cmyk.get(), other.get(), {0, 0, 5, 5}, {0, 0}, 0, qorCopyOk},
        {"mask 8 copies nothing", ten.get(), other.get(), {0, 0, 5, 5}, {0, 0}, 8, qorCopyOk},
        {"destination without a tile there",
         ten.get(),
         holes.image.get(),
         {0, 0, 5, 8},
         {0, 0},
         7,
         qorCopyOutsideImage},
        {"whole image, last", ten.get(), other.get(), {0, 0, 10, 10}, {0, 0}, 7, qorCopyOk},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CopyImageRect(c.source, c.destination, &c.rect, &c.at, c.mask), c.expected) << c.what;
        // The corner becomes 1 only after a successful copy of all three planes into other.
        const int32_t expectedCorner = c.expected == qorCopyOk && c.mask == 7 ? 1 : untouched;
        if (c.destination == other.get())
        {
            EXPECT_EQ(ReadSample<uint8_t>(other.get(), 0, 0, 0), expectedCorner) << c.what;
        }
    }
    const qorRect rect{0, 0, 10, 10};
    // Copying an image onto itself over its whole area is accepted.
    EXPECT_EQ(CopyImageRectInPlace(ten.get(), ten.get(), &rect, 7), qorCopyOk);
}

} // namespace
