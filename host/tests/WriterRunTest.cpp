/*
 * Drives a WriterRun through whole runs against a test host and checks its progress, its stops for
 * the user, and what each answer leaves on disk. Each test opens images, sets a bright point,
 * makes a run, then calls Start and Step, or RunToStop, until the run waits for the user or
 * finishes; Retry, Skip and Acknowledge resume from a WaitForUser stop. The files' bytes before
 * and after show which images were written.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "host/tests/WriterTestSupport.h"

namespace
{

using Next = WriterRun::Next;

TEST_F(WriterTest, ProgressPassesLoadingFilteringAndWriting)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    std::unique_ptr<WriterRun> run = MakeRun();
    // Before Start the run reports index -2 rather than any image's index.
    EXPECT_EQ(run->GetImageIndex(), -2);
    std::vector<double> progress;
    Next next = run->Start();
    // Progress is sampled after Start and after each Step, then once at the end, so three steps
    // give four values.
    while (next == Next::Step)
    {
        progress.push_back(run->GetProgress());
        next = run->Step();
    }
    progress.push_back(run->GetProgress());
    EXPECT_EQ(next, Next::Finished);
    // Start only picks the image; its load is the first step.
    EXPECT_EQ(progress, (std::vector<double>{0.0, 0.2, 0.8, 1.0}));
    EXPECT_TRUE(run->GetResult());
}

TEST_F(WriterTest, AReadOnlyFileOffersRetryAndSkipGoesOn)
{
    const std::string first = Jpeg("first.jpg", 64, 48);
    const std::string second = Jpeg("second.jpg", 64, 48);
    Open({first, second});
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> original = fixtures::ReadBytes(first);
    // Only read permission is left, so opening the first file for writing fails.
    std::filesystem::permissions(first, std::filesystem::perms::owner_read);
    std::unique_ptr<WriterRun> run = MakeRun();

    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::CannotOpenFile);
    EXPECT_EQ(run->GetErrorFileName(), "first.jpg");
    // Retry writes the same pixels again, and still cannot.
    ASSERT_EQ(run->Retry(), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::CannotOpenFile);

    const std::vector<uint8_t> secondBefore = fixtures::ReadBytes(second);
    // Skip leaves the first file and goes on to write the second, yet the run finishes with a
    // false result.
    ASSERT_EQ(RunToStop(*run, run->Skip()), Next::Finished);
    EXPECT_EQ(run->GetErrorState(), WriterRun::NoError);
    EXPECT_FALSE(run->GetResult());
    std::filesystem::permissions(first,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(fixtures::ReadBytes(first), original);
    EXPECT_NE(fixtures::ReadBytes(second), secondBefore);
}

TEST_F(WriterTest, AnImageThatDoesNotLoadIsNotWritten)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    // The working copy breaks after it was made: the image no longer decodes.
    const std::string workingCopy = host.Images()[0]->workingCopyPath;
    // Halving the working copy truncates its encoded data, so its load fails and the run stops
    // with WritingFailed.
    std::filesystem::resize_file(workingCopy, std::filesystem::file_size(workingCopy) / 2);
    const std::vector<uint8_t> original = fixtures::ReadBytes(path);
    std::unique_ptr<WriterRun> run = MakeRun();

    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::WritingFailed);
    EXPECT_EQ(run->Acknowledge(), Next::Finished);
    EXPECT_FALSE(run->GetResult());
    EXPECT_EQ(fixtures::ReadBytes(path), original);
}

// A file deleted behind our back before its image was first read: there is nothing to write from
// and no original to restore, and the message says so.
TEST_F(WriterTest, AnImageWhoseFileWasDeletedBeforeItLoadedIsNotWritten)
{
    const std::vector<std::string> paths = {Jpeg("first.jpg", 64, 48), Jpeg("second.jpg", 64, 48)};
    Open(paths);
    SetBrightPoint(20, 20);
    // The second image has not been copied, so removing its file leaves the run nothing to read it
    // from.
    ASSERT_FALSE(host.Images()[1]->copied);
    std::filesystem::remove(paths[1]);
    std::unique_ptr<WriterRun> run = MakeRun();

    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    // The first image wrote without a stop; the run waits only at index 1.
    EXPECT_EQ(run->GetImageIndex(), 1);
    EXPECT_EQ(run->GetErrorState(), WriterRun::DeletedFileNotWritten);
    EXPECT_EQ(run->Acknowledge(), Next::Finished);
    EXPECT_EQ(run->GetUnwrittenImages(), std::vector<int32_t>{1});
    EXPECT_FALSE(std::filesystem::exists(paths[1]));
}

TEST_F(WriterTest, WithoutTheSelectedFilterTheRunEndsAtOnce)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    const std::vector<uint8_t> original = fixtures::ReadBytes(path);
    // An empty name and a name with no registered filter both make Start return Finished with no
    // Step and a false result.
    for (const char* name : {"", "no::Such"})
    {
        store.SetString("SelectedFilter", name);
        std::unique_ptr<WriterRun> run = MakeRun();
        EXPECT_EQ(run->Start(), Next::Finished);
        EXPECT_FALSE(run->GetResult());
    }
    // A null registry ends the run the same way, and after all three runs the file is unchanged.
    WriterRun withoutRegistry(&callbacks, 1, host.Record(), nullptr, &store, &host.Images());
    EXPECT_EQ(withoutRegistry.Start(), Next::Finished);
    EXPECT_EQ(fixtures::ReadBytes(path), original);
}

TEST_F(WriterTest, AnAdmissionWhileTheBufferIsHeldNeitherFreesNorMovesIt)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    std::unique_ptr<WriterRun> run = MakeRun();
    // The buffer's address is taken before Start so a later move can be detected.
    const uint8_t* buffer = run->GetSharedBuffer();
    ASSERT_EQ(run->Start(), Next::Step);
    // An image larger than the buffer arrives from a second start.
    ASSERT_LT(host.Buffer().Capacity(), 400u * 300 * 3);
    callbacks.addImage(Jpeg("large.jpg", 400, 300).c_str());
    EXPECT_EQ(host.Buffer().Data(), buffer);
    // The run resumes with Step, as if Start had just returned it.
    EXPECT_EQ(RunToStop(*run, Next::Step), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    run.reset();
    // Once the run is destroyed and the buffer released, the host holds both images.
    callbacks.releaseImageBuffer();
    EXPECT_EQ(host.ImageCount(), 2);
}

} // namespace
