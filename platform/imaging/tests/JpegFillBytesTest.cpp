// Any number of fill bytes (0xFF) may stand before a marker, and libjpeg skips stray bytes between
// segments with a harmless warning: a file holding them opens with every row, also where its frame
// needs a proof, whose walk reads each of their bytes once.

#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegDataFaults.h"
#include "platform/imaging/tests/JpegInEitherContainer.h"
#include "platform/imaging/tests/ReadCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using testing::JpegContainer;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSide = 64;

// Where the bytes go in a stream libjpeg wrote, with a restart marker each row of blocks.
enum class Place
{
    BeforeScan,
    BeforeRestartMarker,
    BeforeEnd,
    AfterApplicationSegment,
};

// The offset of the first segment of `marker` among those before the first scan.
size_t SegmentOffset(const Bytes& jpeg, uint8_t marker)
{
    size_t at = 2;
    while (jpeg.at(at + 1) != marker)
        at += 2 + (size_t{jpeg.at(at + 2)} << 8 | jpeg.at(at + 3));
    return at;
}

size_t OffsetOf(const Bytes& jpeg, Place place)
{
    const std::vector<testing::EntropyCodedSegment> segments = testing::EntropyCodedSegments(jpeg);
    switch (place)
    {
    case Place::BeforeScan:
        return SegmentOffset(jpeg, 0xDA);
    case Place::BeforeRestartMarker:
        return segments.front().end;
    case Place::BeforeEnd:
        return segments.back().end;
    case Place::AfterApplicationSegment:
    {
        const size_t app0 = SegmentOffset(jpeg, 0xE0);
        return app0 + 2 + (size_t{jpeg[app0 + 2]} << 8 | jpeg[app0 + 3]);
    }
    }
    return 0;
}

const char* NameOf(Place place)
{
    switch (place)
    {
    case Place::BeforeScan:
        return "fill before the scan";
    case Place::BeforeRestartMarker:
        return "fill before a restart marker";
    case Place::BeforeEnd:
        return "fill before the end";
    case Place::AfterApplicationSegment:
        return "stray bytes after APP0";
    }
    return "";
}

TEST(JpegFillBytes, AnyCountOfFillOrStrayBytesOpensWithEveryRowReadOnce)
{
    testing::ScratchFolder folder;
    const std::string original = folder.File("original.jpg");
    testing::WriteJpeg(original, {.width = kSide, .height = kSide, .components = 1, .restartRows = 1});
    const Bytes stream = testing::ReadBytes(original);
    const testing::DecodedRows expected = testing::DecodeEveryRow(original);
    ASSERT_EQ(expected.status, ImagingStatus::Ok);
    ASSERT_GT(testing::EntropyCodedSegments(stream).size(), 1u) << "a restart marker to pad";

    int files = 0;
    for (const JpegContainer container : {JpegContainer::File, JpegContainer::TiffStrip})
        for (const Place place : {Place::BeforeScan, Place::BeforeRestartMarker, Place::BeforeEnd,
                                  Place::AfterApplicationSegment})
            for (const size_t count : {40u, 1'000u, 100'000u})
            {
                SCOPED_TRACE(std::string(testing::NameOf(container)) + ", " + NameOf(place) + ", " +
                             std::to_string(count));
                Bytes padded = stream;
                const uint8_t filler = place == Place::AfterApplicationSegment ? 0x5A : 0xFF;
                padded.insert(padded.begin() + static_cast<std::ptrdiff_t>(OffsetOf(stream, place)), count,
                              filler);
                // A file of its own: a proof is remembered for a file as long as it is unchanged.
                const std::string path = folder.File("padded" + std::to_string(++files));
                testing::WriteGreyJpeg(path, container, padded, kSide, kSide);
                const testing::ReadCounter reads;
                const testing::DecodedRows decoded = testing::DecodeEveryRow(path);
                EXPECT_EQ(decoded.status, ImagingStatus::Ok);
                EXPECT_EQ(decoded.pixels, expected.pixels);
                // The proof's walk reads the stream through pread, each byte once, as the open reads
                // the container's signature; the codecs read their own way.
                EXPECT_LE(reads.Bytes(), padded.size() + kContainerSignatureBytes);
            }
}

} // namespace
} // namespace imaging
