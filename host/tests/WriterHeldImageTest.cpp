// The image the window shows lies decoded in the shared image buffer: the writer reads it there
// rather than decode its file again, as long as those pixels are the working copy's.
#include <filesystem>

#include <gtest/gtest.h>

#include "host/tests/WriterTestSupport.h"

namespace
{

using Next = WriterRun::Next;

class WriterHeldImageTest : public WriterTest
{
protected:
    // Makes the image current and decodes it whole, as the window's load does.
    void Show(int32_t index)
    {
        callbacks.selectImage(index);
        const qorSize size = GetRecordImageSize(host.Record());
        SetRecordInRect(host.Record(), {0, 0, size.width, size.height});
        callbacks.callAdvanceState();
    }

    // Steps the run on into the image's first tile; whether that tile read the shared buffer.
    bool FirstTileReadsSharedBuffer(WriterRun& run, Next& next, int32_t index)
    {
        while (next == Next::Step && run.GetImageIndex() < index)
            next = run.Step();
        for (int step = 0; step < 2 && next == Next::Step; ++step)
            next = run.Step(); // the image's start, then its first tile
        EXPECT_EQ(next, Next::Step);
        const auto* read = static_cast<const uint8_t*>(host.Record()->inData);
        return read != nullptr && read >= host.Buffer().Data() &&
               read < host.Buffer().Data() + host.Buffer().Capacity();
    }

    void Finish(WriterRun& run, Next next)
    {
        EXPECT_EQ(RunToStop(run, next), Next::Finished);
        EXPECT_TRUE(run.GetResult());
    }
};

// Two images alike: the one shown is written from the shared buffer after the other, which was
// decoded anew and written first without touching those pixels; the files come out the same.
TEST_F(WriterHeldImageTest, TheShownImageIsReadWhereItLiesAfterAnEarlierImage)
{
    // A copy: the fixture's profile holds the time it was made.
    const std::vector<std::string> paths = {Jpeg("first.jpg", 1100, 1060), scratch_.File("second.jpg")};
    std::filesystem::copy_file(paths[0], paths[1]);
    Open(paths);
    Show(1);
    SetBrightPoint(500, 520);
    std::unique_ptr<WriterRun> run = MakeRun();
    Next next = run->Start();
    EXPECT_FALSE(FirstTileReadsSharedBuffer(*run, next, 0));
    EXPECT_TRUE(FirstTileReadsSharedBuffer(*run, next, 1));
    Finish(*run, next);
    EXPECT_TRUE(fixtures::ReadBytes(paths[0]) == fixtures::ReadBytes(paths[1]));
}

// The working copy was replaced since the window decoded it: the pixels held are not its own, and
// the writer decodes it again. Given the pixels of another image, it is written as that image is.
TEST_F(WriterHeldImageTest, AWorkingCopyReplacedSinceItsDecodeIsDecodedAgain)
{
    fixtures::JpegFixture other;
    other.width = 1100;
    other.height = 1060;
    other.pixels.assign(size_t(other.width) * other.height * 3, 0);
    for (size_t i = 0; i < other.pixels.size(); ++i)
        other.pixels[i] = uint8_t(i / 3 % other.width / 5 + i % 3 * 40);
    const std::string otherPath = scratch_.File("other.jpg");
    fixtures::WriteJpeg(otherPath, other);
    const std::vector<std::string> paths = {Jpeg("shown.jpg", 1100, 1060), otherPath};
    Open(paths);
    SetBrightPoint(500, 520);
    // The second image's working copy is made by its first load.
    Show(1);
    Show(0);
    ReplaceWorkingCopy(0, host.Images()[1]->workingCopyPath);

    std::unique_ptr<WriterRun> run = MakeRun();
    Next next = run->Start();
    EXPECT_FALSE(FirstTileReadsSharedBuffer(*run, next, 0));
    Finish(*run, next);
    EXPECT_TRUE(fixtures::ReadBytes(paths[0]) == fixtures::ReadBytes(paths[1]));
}

} // namespace
