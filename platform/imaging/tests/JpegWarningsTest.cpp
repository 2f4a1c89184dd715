// Every warning libjpeg gives is sorted once into those that lose data and those that do not, by
// its code in a JPEG file and by its words where libtiff passes it on from a JPEG strip; a file
// whose warning loses data is refused as damaged in either container.

#include "platform/imaging/JpegWarnings.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegDataFaults.h"
#include "platform/imaging/tests/JpegInEitherContainer.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <string>
#include <string_view>
#include <vector>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{
namespace
{
using testing::JpegContainer;
using Bytes = std::vector<uint8_t>;

struct NamedMessage
{
    int code;
    std::string_view name;
};

// Every message of the libjpeg this is built with, by its name in jerror.h, which lists them again
// wherever JMESSAGE is defined.
constexpr NamedMessage kEveryMessage[] = {
#define JMESSAGE(code, string) {code, #code},
#include <jerror.h>
};

TEST(JpegWarnings, EveryWarningOfLibjpegIsSortedOnce)
{
    size_t warnings = 0;
    for (const NamedMessage& message : kEveryMessage)
    {
        if (!message.name.starts_with("JWRN_"))
            continue;
        ++warnings;
        const auto sorted = std::count_if(JpegWarnings().begin(), JpegWarnings().end(),
                                          [&](const JpegWarning& w) { return w.code == message.code; });
        EXPECT_EQ(sorted, 1) << message.name;
    }
    EXPECT_EQ(JpegWarnings().size(), warnings) << "nothing but warnings in the table";
}

// libtiff passes on each warning as libjpeg words it, numbers filled in: the words are sorted as the
// code is. Words or codes of no warning count as a loss.
TEST(JpegWarnings, EachWarningsWordsAreSortedAsItsCode)
{
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    for (const JpegWarning& warning : JpegWarnings())
    {
        errors.msg_code = warning.code;
        const std::array<int, 4> numbers{40, 217, 3, 63};
        std::copy(numbers.begin(), numbers.end(), errors.msg_parm.i);
        std::array<char, JMSG_LENGTH_MAX> words{};
        // format_message reads no more of the struct it is given than its error manager.
        jpeg_common_struct common{};
        common.err = &errors;
        errors.format_message(&common, words.data());
        SCOPED_TRACE(words.data());
        EXPECT_EQ(JpegMessageLosesData(words.data()), warning.effect == JpegWarningEffect::LosesData);
        EXPECT_EQ(JpegWarningLosesData(warning.code), warning.effect == JpegWarningEffect::LosesData);
        EXPECT_TRUE(JpegMessageLosesData(std::string(words.data()) + " and more"));
    }
    EXPECT_TRUE(JpegMessageLosesData("Corrupt JPEG data: something else"));
    EXPECT_TRUE(JpegMessageLosesData(""));
    EXPECT_TRUE(JpegWarningLosesData(JERR_BAD_HUFF_TABLE));
    EXPECT_FALSE(JpegMessageLosesData("Corrupt JPEG data: 40 extraneous bytes before marker 0xdb"));
    EXPECT_TRUE(JpegMessageLosesData("Corrupt JPEG data: bad Huffman code"));
}

// Overwrites every byte of the scans' data with stuffed 0xFF bytes: all-ones bits, a code no
// Huffman table holds.
void MakeEveryHuffmanCodeBad(Bytes& jpeg)
{
    for (const testing::EntropyCodedSegment& segment : testing::EntropyCodedSegments(jpeg))
        for (size_t at = segment.begin; at < segment.end; ++at)
            jpeg[at] = (at - segment.begin) % 2 == 0 && at + 1 < segment.end ? 0xFF : 0x00;
}

void MakeEveryHuffmanCodeBadInFile(const std::string& path)
{
    Bytes jpeg = testing::ReadBytes(path);
    MakeEveryHuffmanCodeBad(jpeg);
    testing::WriteBytes(path, jpeg);
}

// One warning of each class, from a JPEG file and from the same stream as a TIFF's strip: the
// losses refused as damaged, the harmless opening with every row.
TEST(JpegWarnings, AFileWhoseWarningLosesDataIsRefused)
{
    constexpr uint32_t kSide = 64;
    const struct
    {
        const char* name;
        testing::JpegFixture fixture;
        std::function<void(const std::string& path)> damage;
        ImagingStatus status;
    } cases[] = {
        {"every Huffman code bad",
         {.width = kSide, .height = kSide, .components = 1},
         MakeEveryHuffmanCodeBadInFile,
         ImagingStatus::Failed},
        // libjpeg tells libtiff only a stream's first warning, here the harmless one of the order.
        {"every Huffman code bad, AC scans before the DC scan",
         {.width = kSide, .height = kSide, .components = 1, .progressive = true, .acScanFirst = true},
         MakeEveryHuffmanCodeBadInFile,
         ImagingStatus::Failed},
        {"a restart interval cut short",
         {.width = kSide, .height = kSide, .components = 1, .restartRows = 1},
         [](const std::string& path) { testing::CutEntropyCodedSegment(path, 2, 3); },
         ImagingStatus::Failed},
        {"AC scans before the DC scan",
         {.width = kSide, .height = kSide, .components = 1, .progressive = true, .acScanFirst = true},
         [](const std::string&) {},
         ImagingStatus::Ok},
    };
    testing::ScratchFolder folder;
    for (const auto& file : cases)
        for (const JpegContainer container : {JpegContainer::File, JpegContainer::TiffStrip})
        {
            SCOPED_TRACE(std::string(file.name) + ", " + testing::NameOf(container));
            const std::string stream = folder.File("stream.jpg");
            testing::WriteJpeg(stream, file.fixture);
            file.damage(stream);
            const std::string path = folder.File(std::string(file.name) + testing::NameOf(container));
            testing::WriteGreyJpeg(path, container, testing::ReadBytes(stream), kSide, kSide);
            EXPECT_EQ(testing::DecodeEveryRow(path).status, file.status);
        }
}

// libjpeg-turbo decodes a sequential Huffman stream without restart markers on a fast path wherever
// 512 bytes for each block of an MCU lie in its input, and that path passes over a bad code as a zero
// unheard. One bad code in a long run of sound ones, placed in turn at every 512 bytes of the data,
// so that it lands where that path would take it whatever the bytes handed at a time, is refused in
// both containers; without it the same stream opens flat grey.
TEST(JpegWarnings, ASingleBadCodeAmongSoundOnesIsRefused)
{
    // 16384 blocks of 2 bits: 4096 bytes of data.
    constexpr uint32_t kSide = 1024;
    constexpr size_t kBlocksIn512Bytes = 512 * 4;
    testing::ScratchFolder folder;
    const std::string path = folder.File("image");
    for (const JpegContainer container : {JpegContainer::File, JpegContainer::TiffStrip})
    {
        SCOPED_TRACE(testing::NameOf(container));
        testing::WriteGreyJpeg(path, container, testing::FlatGreyStreamWithBadCode(kSide, kSide, SIZE_MAX),
                               kSide, kSide);
        const testing::DecodedRows sound = testing::DecodeEveryRow(path);
        ASSERT_EQ(sound.status, ImagingStatus::Ok);
        EXPECT_EQ(std::count(sound.pixels.begin(), sound.pixels.end(), 128), kSide * kSide);
        for (size_t bad = kBlocksIn512Bytes / 4; bad < kSide * kSide / 64; bad += kBlocksIn512Bytes)
        {
            SCOPED_TRACE("bad code at block " + std::to_string(bad));
            testing::WriteGreyJpeg(path, container, testing::FlatGreyStreamWithBadCode(kSide, kSide, bad),
                                   kSide, kSide);
            EXPECT_EQ(testing::DecodeEveryRow(path).status, ImagingStatus::Failed);
        }
    }
}

// libtiff writes a JPEG-compressed TIFF's tables once, in its JPEGTables tag, and each strip or
// tile as a stream without them: one chunk of bad codes among sound ones is refused as damaged,
// its tables read from the tag, and the same file whole opens.
TEST(JpegWarnings, ATiffChunkOfBadHuffmanCodesBehindSharedTablesIsRefused)
{
    // Noise, coded in more bytes than bad codes take for all its blocks: libjpeg-turbo, handed such a
    // chunk whole, decodes them all on its fast path.
    auto jpegTiff = [](uint16_t photometric, uint16_t samples)
    {
        return testing::TiffFixture{.width = 512,
                                    .height = 192,
                                    .samplesPerPixel = samples,
                                    .photometric = photometric,
                                    .compression = COMPRESSION_JPEG,
                                    .rowsPerStrip = 64};
    };
    auto tiled = [](testing::TiffFixture fixture)
    {
        fixture.tileSide = 128;
        return fixture;
    };
    auto inSeparatePlanes = [](testing::TiffFixture fixture)
    {
        fixture.separatePlanes = true;
        return fixture;
    };
    const struct
    {
        const char* name;
        testing::TiffFixture fixture;
    } cases[] = {
        {"grey strips", jpegTiff(PHOTOMETRIC_MINISBLACK, 1)},
        {"grey tiles", tiled(jpegTiff(PHOTOMETRIC_MINISBLACK, 1))},
        {"YCbCr strips, chroma halved", jpegTiff(PHOTOMETRIC_YCBCR, 3)},
        {"YCbCr tiles, chroma halved", tiled(jpegTiff(PHOTOMETRIC_YCBCR, 3))},
        {"RGB in separate planes", inSeparatePlanes(jpegTiff(PHOTOMETRIC_RGB, 3))},
    };
    testing::ScratchFolder folder;
    for (const auto& file : cases)
    {
        SCOPED_TRACE(file.name);
        const std::string path = folder.File("image.tif");
        testing::WriteTiff(path, file.fixture);
        EXPECT_EQ(testing::DecodeEveryRow(path).status, ImagingStatus::Ok);

        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tiff, nullptr);
        uint32_t tablesBytes = 0;
        void* tables = nullptr;
        EXPECT_EQ(TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &tablesBytes, &tables), 1);
        const auto begin = static_cast<std::ptrdiff_t>(TIFFGetStrileOffset(tiff, 1));
        const auto end = begin + static_cast<std::ptrdiff_t>(TIFFGetStrileByteCount(tiff, 1));
        TIFFClose(tiff);
        Bytes bytes = testing::ReadBytes(path);
        Bytes stream(bytes.begin() + begin, bytes.begin() + end);
        MakeEveryHuffmanCodeBad(stream);
        std::copy(stream.begin(), stream.end(), bytes.begin() + begin);
        testing::WriteBytes(path, bytes);
        EXPECT_EQ(testing::DecodeEveryRow(path).status, ImagingStatus::Failed);
    }
}

} // namespace
} // namespace imaging
