// A JPEG's ICC profile, split over APP2 chunks as writers split a large one: gathered whole and in
// order, or not at all, as libjpeg's own reader does; never held twice, never leaked.
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/ReadCounter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace imaging
{
namespace
{

using testing::ScratchFolder;

struct Chunk
{
    uint8_t sequence;
    uint8_t count;
    size_t part; // of the profile's three
};

testing::JpegSegment ProfileChunk(uint8_t sequence, uint8_t count, const std::vector<uint8_t>& bytes)
{
    const std::string signature("ICC_PROFILE\0", 12);
    testing::JpegSegment segment{0xE2, {signature.begin(), signature.end()}};
    segment.payload.push_back(sequence);
    segment.payload.push_back(count);
    segment.payload.insert(segment.payload.end(), bytes.begin(), bytes.end());
    return segment;
}

// The `part`th of three about equal parts of `bytes`.
std::vector<uint8_t> Third(const std::vector<uint8_t>& bytes, size_t part)
{
    const size_t third = (bytes.size() + 2) / 3;
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), part * third));
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), (part + 1) * third));
    return {begin, end};
}

TEST(JpegProfileChunks, AProfileIsGatheredWholeAndInOrderOrNotAtAll)
{
    ScratchFolder folder;
    const std::vector<uint8_t> profile = testing::MakeProfile(false);
    const testing::JpegSegment otherData{0xE2, std::vector<uint8_t>(300, 'x')};
    const struct
    {
        const char* name;
        std::vector<Chunk> chunks;
        bool gathered;
    } cases[] = {
        {"in order", {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}}, true},
        {"stored in reverse", {{3, 3, 2}, {2, 3, 1}, {1, 3, 0}}, true},
        {"a chunk missing", {{1, 3, 0}, {3, 3, 2}}, false},
        {"a chunk twice", {{1, 3, 0}, {2, 3, 1}, {2, 3, 1}, {3, 3, 2}}, false},
        {"a chunk twice and another missing", {{1, 3, 0}, {2, 3, 1}, {2, 3, 1}}, false},
        {"a chunk telling another count", {{1, 3, 0}, {2, 4, 1}, {3, 3, 2}}, false},
        {"a chunk numbered past the count", {{1, 3, 0}, {2, 3, 1}, {4, 3, 2}}, false},
        {"a chunk numbered 0", {{0, 3, 0}, {2, 3, 1}, {3, 3, 2}}, false},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder.File("chunks.jpg");
        testing::WriteJpeg(path, {});
        // Other APP2 data between the chunks is no part of the profile.
        std::vector<testing::JpegSegment> segments{otherData};
        for (const Chunk& chunk : c.chunks)
            segments.insert(
                segments.end(),
                {ProfileChunk(chunk.sequence, chunk.count, Third(profile, chunk.part)), otherData});
        testing::InsertJpegSegments(path, segments);
        for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
        {
            SCOPED_TRACE(std::string(c.name) + (check == FrameCheck::Prove ? ", proving" : ", header only"));
            std::unique_ptr<ImageDecoder> decoder;
            ASSERT_EQ(ImageDecoder::Open(path, {}, decoder, check), ImagingStatus::Ok);
            if (!c.gathered)
            {
                EXPECT_TRUE(decoder->ColourContexts().empty());
                continue;
            }
            ASSERT_EQ(decoder->ColourContexts().size(), 1u);
            EXPECT_TRUE(decoder->ColourContexts().front().Bytes() == profile);
        }
    }
}

// A chunk that the head's bound cuts, here after the frame header, is no part of the profile: the
// header-only open describes the frame without one, whatever order the chunks came in before, and
// the load gathers it whole.
TEST(JpegProfileChunks, AChunkCutByTheHeadsBoundLeavesNoProfile)
{
    ScratchFolder folder;
    const std::string path = folder.File("cut.jpg");
    std::vector<uint8_t> profile(60000);
    for (size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<uint8_t>(i * 7);
    // Reads of the source's whole buffer: the last of them ends inside the third chunk.
    ImagingLimits limits;
    limits.maxStreamHeadBytes = 256 + 3 * 16 * 1024;
    const struct
    {
        const char* name;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"in order", {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}}},
        {"the first after the second", {{2, 3, 1}, {1, 3, 0}, {3, 3, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::WriteJpeg(path, {.width = 64, .height = 48});
        std::vector<testing::JpegSegment> segments;
        for (const Chunk& chunk : c.chunks)
            segments.push_back(ProfileChunk(chunk.sequence, chunk.count, Third(profile, chunk.part)));
        testing::InsertJpegSegments(path, segments, testing::JpegFrameHeaderEnd(testing::ReadBytes(path)));
        std::unique_ptr<ImageDecoder> header;
        ASSERT_EQ(ImageDecoder::Open(path, limits, header, FrameCheck::HeaderOnly), ImagingStatus::Ok);
        EXPECT_TRUE(header->ColourContexts().empty());
        std::unique_ptr<ImageDecoder> load;
        ASSERT_EQ(ImageDecoder::Open(path, {}, load, FrameCheck::Prove), ImagingStatus::Ok);
        ASSERT_EQ(load->ColourContexts().size(), 1u);
        EXPECT_TRUE(load->ColourContexts().front().Bytes() == profile);
    }
}

// A chunk that declares more than the file holds ends the open; under the sanitizers, with nothing
// of the chunk left behind.
TEST(JpegProfileChunks, AChunkCutShortByTheFilesEndEndsTheOpenHoldingNothing)
{
    ScratchFolder folder;
    const std::string path = folder.File("cut.jpg");
    {
        std::ofstream file(path, std::ios::binary);
        const std::string head("\xFF\xD8\xFF\xE2\x02\x5A"
                               "ICC_PROFILE\0\x01\x03",
                               20);
        file << head << std::string(200, '\x01');
    }
    for (const FrameCheck check : {FrameCheck::HeaderOnly, FrameCheck::Prove})
    {
        std::unique_ptr<ImageDecoder> decoder;
        EXPECT_NE(ImageDecoder::Open(path, {}, decoder, check), ImagingStatus::Ok);
    }
}

// The profile is taken at the open: a later decode of the file seeks over its chunks, 16 MB here.
TEST(JpegProfileChunks, ALaterDecodePassesOverTheChunks)
{
    ScratchFolder folder;
    const std::string path = folder.File("large-profile.jpg");
    testing::JpegFixture jpeg;
    jpeg.width = 64;
    jpeg.height = 48;
    testing::WriteJpeg(path, jpeg);
    constexpr uint8_t kChunks = 255;
    std::vector<testing::JpegSegment> segments;
    const std::vector<uint8_t> chunkBytes(65533 - 14, 0x5A);
    for (int sequence = 1; sequence <= kChunks; ++sequence)
        segments.push_back(ProfileChunk(static_cast<uint8_t>(sequence), kChunks, chunkBytes));
    testing::InsertJpegSegments(path, segments);
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImageDecoder::Open(path, {}, decoder, FrameCheck::Prove), ImagingStatus::Ok);
    const PixelRect whole{0, 0, int32_t(jpeg.width), int32_t(jpeg.height)};
    std::vector<uint8_t> pixels(size_t(jpeg.width) * jpeg.height * 3);
    auto decode = [&]
    {
        return decoder->CopyPixels(whole, PixelFormat::Format24bppRGB, jpeg.width * 3, pixels.size(),
                                   pixels.data());
    };
    ASSERT_EQ(decode(), ImagingStatus::Ok);
    const testing::ReadCounter reads;
    ASSERT_EQ(decode(), ImagingStatus::Ok);
    EXPECT_LT(reads.Bytes() + reads.SequentialBytes(), 1u << 20);
}

} // namespace
} // namespace imaging
