// Every warning libjpeg gives is sorted once into those that lose data and those that do not, by
// its code in a JPEG file and by its words where libtiff passes it on from a JPEG strip; a file
// whose warning loses data is refused as damaged in either container.

#include "platform/imaging/JpegWarnings.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegDataFaults.h"
#include "platform/imaging/tests/JpegInEitherContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
        std::vector<JpegContainer> containers = {JpegContainer::File, JpegContainer::TiffStrip};
    } cases[] = {
        {"every Huffman code bad",
         {.width = kSide, .height = kSide, .components = 1},
         [](const std::string& path)
         {
             Bytes jpeg = testing::ReadBytes(path);
             MakeEveryHuffmanCodeBad(jpeg);
             testing::WriteBytes(path, jpeg);
         },
         ImagingStatus::Failed,
         // libtiff hands libjpeg a strip whole, and libjpeg-turbo decodes such input on a path that
         // takes a bad code for a zero without a warning.
         {JpegContainer::File}},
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
        for (const JpegContainer container : file.containers)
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

} // namespace
} // namespace imaging
