// What the writer makes of each image of a run: its own settings, its refusals, and a file it
// writes without all of the original's metadata.
#include <filesystem>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "host/RIRFilterObject.h"
#include "host/tests/WriterTestSupport.h"
#include "preview/FilterData.h"
#include "preview/FullImageBufferSet.h"

namespace
{

using Next = WriterRun::Next;

// The summed samples of a square of the file's pixels around (x, y).
int64_t Brightness(const imaging::ImagingFactory& factory, const std::string& path, int32_t x, int32_t y)
{
    std::unique_ptr<imaging::ImageDecoder> decoder;
    EXPECT_EQ(factory.CreateDecoderFromFilename(path, decoder), imaging::ImagingStatus::Ok);
    constexpr int32_t kSide = 5;
    std::vector<uint8_t> pixels(kSide * kSide * 3);
    EXPECT_EQ(decoder->CopyPixels({x - kSide / 2, y - kSide / 2, kSide, kSide},
                                  imaging::PixelFormat::Format24bppRGB, kSide * 3, pixels.size(),
                                  pixels.data()),
              imaging::ImagingStatus::Ok);
    int64_t sum = 0;
    for (const uint8_t sample : pixels)
        sum += sample;
    return sum;
}

TEST_F(WriterTest, EachImageIsWrittenWithItsOwnSettings)
{
    const std::vector<std::string> paths = {Tiff("first.tif", 96, 64, 8), Tiff("second.tif", 96, 64, 8)};
    Open(paths);
    SetBrightPoint(16, 16, 0);
    SetBrightPoint(80, 48, 1);
    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    // Alike before, each is brighter than the other where its own point lies.
    EXPECT_GT(Brightness(factory_, paths[0], 16, 16), Brightness(factory_, paths[1], 16, 16));
    EXPECT_GT(Brightness(factory_, paths[1], 80, 48), Brightness(factory_, paths[0], 80, 48));
}

// Runs once when the writer's next load through the callbacks is done.
std::function<void()> afterNextLoad;

int32_t LoadThenChange()
{
    const int32_t result = CallAdvanceStateCallback();
    if (afterNextLoad)
        std::exchange(afterNextLoad, nullptr)();
    return result;
}

TEST_F(WriterTest, AnImageTheGuardsRefuseIsNotWritten)
{
    const std::vector<std::string> paths = {Jpeg("resized.jpg", 64, 48), Jpeg("damaged.jpg", 64, 48),
                                            Jpeg("sound.jpg", 64, 48)};
    Open(paths);
    SetBrightPoint(20, 20);
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& path : paths)
        before.push_back(fixtures::ReadBytes(path));
    // The first image's working copy turns into one of another size once the image is loaded.
    callbacks.callAdvanceState = LoadThenChange;
    afterNextLoad = [smaller = Jpeg("smaller.jpg", 40, 30), workingCopy = host.Images()[0]->workingCopyPath]
    { std::filesystem::copy_file(smaller, workingCopy, std::filesystem::copy_options::overwrite_existing); };
    // The second image's stored settings claim more records than their block holds.
    std::fill_n(host.Images()[1]->settingsBlock + ParameterBlockLayout::CountOffset, 4, uint8_t{0x7f});

    std::unique_ptr<WriterRun> run = MakeRun();
    Next next = run->Start();
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(paths[i]);
        ASSERT_EQ(RunToStop(*run, next), Next::WaitForUser);
        EXPECT_EQ(run->GetImageIndex(), int32_t(i));
        EXPECT_EQ(run->GetErrorState(), WriterRun::WritingFailed);
        EXPECT_EQ(fixtures::ReadBytes(paths[i]), before[i]);
        next = run->Acknowledge();
    }
    EXPECT_EQ(RunToStop(*run, next), Next::Finished);
    EXPECT_FALSE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(paths[2]), before[2]);
}

// A multi-picture index that points outside the file cannot be carried: the image is written
// without it all the same, and counts as written.
TEST_F(WriterTest, AFileWhoseSegmentsCannotAllBeCarriedIsWrittenAndCounted)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    fixtures::AddSecondPicture(path, fixtures::ReadBytes(Jpeg("preview.jpg")), 1000000);
    Open({path});
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> before = fixtures::ReadBytes(path);
    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(path), before);
    EXPECT_TRUE(fixtures::MultiPictureEntries(fixtures::ReadBytes(path)).empty());
    EXPECT_GT(Brightness(factory_, path, 20, 20),
              Brightness(factory_, host.Images()[0]->workingCopyPath, 20, 20));
}

// The engine's result for the loaded image filtered as one piece, left in the record's planes.
RecordPlanes FilterWhole(FilterRecord* record, RIRFilterObject* filter)
{
    const qorSize size = GetRecordImageSize(record);
    const wxRect whole(0, 0, size.width, size.height);
    filter->ResetCaches();
    filter->SetImageSize(whole.GetSize());
    filter->SetImageRect(whole);
    filter->SetHostImageMode(record->imageMode);
    FullImageBufferSet(record, nullptr, filter, 8, nullptr, false).PrepareFilter();
    record->inputRate = record->maskRate = kUnitRate;
    const std::unique_ptr<FilterData> data(filter->CreateFilterData(1));
    filter->RefreshFilterData(data.get());
    wxRect source;
    filter->GetSourceRect(&source, whole, 1);
    SetRecordOutRect(record, {0, 0, size.width, size.height});
    SetRecordInRect(record, {source.x, source.y, source.width, source.height});
    record->inLoPlane = 0;
    record->inHiPlane = 2;
    EXPECT_EQ(record->advanceState(), 0);
    EXPECT_EQ(filter->FilterRegion(1, &source, record->inColumnBytes, record->inRowBytes,
                                   record->inPlaneBytes, record->inData, &whole, record->outColumnBytes,
                                   record->outRowBytes, record->outPlaneBytes, record->outData, data.get()),
              0);
    filter->ResetCaches();
    return {static_cast<const uint8_t*>(record->outData), record->outColumnBytes, record->outRowBytes,
            record->outPlaneBytes};
}

// The same, interleaved as 8-bit RGB.
std::vector<uint8_t> FilteredWhole(FilterRecord* record, RIRFilterObject* filter)
{
    const qorSize size = GetRecordImageSize(record);
    const RecordPlanes planes = FilterWhole(record, filter);
    std::vector<uint8_t> rgb(size_t(size.width) * size.height * 3);
    PlaceTile(planes, nullptr, {3, 1, false}, {0, 0, size.width, size.height}, rgb.data(), size.width * 3);
    return rgb;
}

// Larger than a tile both ways, with a point where four tiles meet: the tiles join without a
// seam into what the engine makes of the whole image at once.
TEST_F(WriterTest, AnImageOfSeveralTilesIsWrittenAsOneFilteredWhole)
{
    const std::string path = Tiff("large.tif", 1100, 1060, 8);
    Open({path});
    const TileLayout tiles = ComputeTileLayout(1100, 1060);
    ASSERT_EQ(tiles.Count(), 4);
    SetBrightPoint(tiles.tileWidth, tiles.tileHeight);
    const std::vector<uint8_t> whole = FilteredWhole(host.Record(), registry->GetFilterObject("qor::Pinx"));

    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::Finished);
    ASSERT_TRUE(run->GetResult());
    const auto pixels = [this](const std::string& file)
    {
        std::unique_ptr<imaging::ImageDecoder> decoder;
        EXPECT_EQ(factory_.CreateDecoderFromFilename(file, decoder), imaging::ImagingStatus::Ok);
        std::vector<uint8_t> rows(size_t(1100) * 1060 * 3);
        EXPECT_EQ(decoder->CopyPixels({0, 0, 1100, 1060}, imaging::PixelFormat::Format24bppRGB, 1100 * 3,
                                      rows.size(), rows.data()),
                  imaging::ImagingStatus::Ok);
        return rows;
    };
    const std::vector<uint8_t> rows = pixels(path);
    ASSERT_NE(rows, pixels(host.Images()[0]->workingCopyPath)); // the point did something
    size_t differing = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        differing += rows[i] != whole[i];
    EXPECT_EQ(differing, 0u);
}

// An image larger than a tile both ways: its name, bits per sample (a JPEG of 8 or a TIFF of 16),
// EXIF orientation (none when 0), and whether the writer decodes it again rather than read the
// pixels the shared buffer holds.
struct WholeCase
{
    const char* name;
    uint16_t bits;
    uint16_t orientation;
    bool decodedAgain = false;
};

class WriterWholeFileTest : public WriterTest, public ::testing::WithParamInterface<WholeCase>
{
protected:
    std::string Make()
    {
        const WholeCase& c = GetParam();
        const std::string path =
            c.bits == 16 ? Tiff("image.tif", 1100, 1060, 16, 5) : Jpeg("image.jpg", 1100, 1060);
        if (c.orientation != 0)
        {
            fixtures::MetadataFixture metadata;
            metadata.orientation = c.orientation;
            fixtures::AddMetadata(path, metadata);
        }
        return path;
    }
};

// However the rows reach the encoder (a row of tiles at a time, or the whole image at the save),
// and wherever the writer reads the pixels, the file is byte for byte the one the engine's
// whole-image result makes when encoded at once.
TEST_P(WriterWholeFileTest, TheFileIsTheOneTheWholeImageMakes)
{
    const std::string path = Make();
    const std::string reference = path + ".reference";
    std::filesystem::copy_file(path, reference);
    Open({path});
    SetBrightPoint(500, 520);
    const qorSize size = GetRecordImageSize(host.Record());
    ASSERT_GT(ComputeTileLayout(size.width, size.height).down, 1);
    const std::string workingCopy = host.Images()[0]->workingCopyPath;
    const OutputLayout layout{3, host.Record()->depth / 8, false};
    std::vector<uint8_t> whole(layout.RowBytes(size.width) * size.height);
    PlaceTile(FilterWhole(host.Record(), registry->GetFilterObject("qor::Pinx")), nullptr, layout,
              {0, 0, size.width, size.height}, whole.data(), layout.RowBytes(size.width));
    const OutputImage image{whole.data(), whole.size(), uint32_t(size.width), uint32_t(size.height), layout};
    ASSERT_EQ(
        SaveBatchImage(factory_, reference, workingCopy, ReadWorkingCopyInfo(factory_, workingCopy), image),
        SaveOutcome::Written);
    if (GetParam().decodedAgain)
        ReplaceWorkingCopy(0, workingCopy);

    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::Finished);
    ASSERT_TRUE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(path), fixtures::ReadBytes(workingCopy));
    EXPECT_TRUE(fixtures::ReadBytes(path) == fixtures::ReadBytes(reference));
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterWholeFileTest,
                         ::testing::Values(WholeCase{"Jpeg", 8, 0}, WholeCase{"TurnedJpeg", 8, 6},
                                           WholeCase{"Tiff16", 16, 0},
                                           WholeCase{"JpegDecodedAgain", 8, 0, true},
                                           WholeCase{"TurnedJpegDecodedAgain", 8, 6, true}),
                         [](const ::testing::TestParamInfo<WholeCase>& info) { return info.param.name; });

} // namespace
