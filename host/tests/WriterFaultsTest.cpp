// The writer when the file or the disk lets it down: a file changed behind its back, a folder
// that cannot be flushed, a file that becomes writable while the question is open.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "host/tests/WriterTestSupport.h"
#include "platform/imaging/tests/FolderSyncFault.h"

namespace
{

using Next = WriterRun::Next;

class WriterFaultTest : public WriterTest
{
protected:
    // Opens the images and copies every one, as viewing them would.
    void OpenAll(const std::vector<std::string>& paths)
    {
        Open(paths);
        for (int32_t i = 1; i < int32_t(paths.size()); ++i)
        {
            callbacks.selectImage(i);
            callbacks.callAdvanceState();
            ASSERT_TRUE(host.Images()[size_t(i)]->copied);
        }
        callbacks.selectImage(0);
    }
};

TEST_F(WriterFaultTest, AFileChangedSinceItWasOpenedIsOverwrittenOrSkippedAsTheUserSays)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string& path, const std::string& other)> change;
    } changes[] = {
        {"deleted", [](const std::string& path, const std::string&) { std::filesystem::remove(path); }},
        {"replaced", [](const std::string& path, const std::string& other)
         { std::filesystem::rename(other, path); }},
        {"rewritten", [](const std::string& path, const std::string& other)
         { fixtures::WriteBytes(path, fixtures::ReadBytes(other)); }},
    };
    // Per change, one image skipped and one overwritten; an unchanged one goes without a question.
    std::vector<std::string> paths;
    for (const auto& change : changes)
        for (const char* answer : {"skip", "overwrite"})
            paths.push_back(Jpeg(std::string(change.name) + "-" + answer + ".jpg", 64, 48));
    paths.push_back(Jpeg("unchanged.jpg", 64, 48));
    OpenAll(paths);
    SetBrightPoint(20, 20);
    std::vector<std::vector<uint8_t>> left(paths.size());
    for (size_t i = 0; i + 1 < paths.size(); ++i)
    {
        // Another program's version: a picture of another size.
        const std::string other = Jpeg("other" + std::to_string(i) + ".jpg", 40, 30);
        changes[i / 2].change(paths[i], other);
        if (std::filesystem::exists(paths[i]))
            left[i] = fixtures::ReadBytes(paths[i]);
    }
    const std::vector<uint8_t> unchanged = fixtures::ReadBytes(paths.back());

    std::unique_ptr<WriterRun> run = MakeRun();
    Next next = run->Start();
    for (size_t i = 0; i + 1 < paths.size(); ++i)
    {
        SCOPED_TRACE(paths[i]);
        ASSERT_EQ(RunToStop(*run, next), Next::WaitForUser);
        ASSERT_EQ(run->GetImageIndex(), int32_t(i));
        EXPECT_EQ(run->GetErrorState(), WriterRun::FileChanged);
        next = i % 2 == 0 ? run->Skip() : run->Retry();
    }
    EXPECT_EQ(RunToStop(*run, next), Next::Finished);
    EXPECT_FALSE(run->GetResult()); // skipped images were not written

    for (size_t i = 0; i + 1 < paths.size(); ++i)
    {
        SCOPED_TRACE(paths[i]);
        if (i % 2 == 0)
        {
            EXPECT_EQ(std::filesystem::exists(paths[i]), !left[i].empty());
            if (!left[i].empty())
            {
                EXPECT_EQ(fixtures::ReadBytes(paths[i]), left[i]);
            }
            continue;
        }
        // Overwritten with the edited image of the file as it was opened.
        std::unique_ptr<imaging::ImageDecoder> written;
        ASSERT_EQ(factory_.CreateDecoderFromFilename(paths[i], written), imaging::ImagingStatus::Ok);
        EXPECT_EQ(written->Width(), 64u);
    }
    EXPECT_NE(fixtures::ReadBytes(paths.back()), unchanged);
}

TEST_F(WriterFaultTest, AFileWrittenButNotKnownOnDiskIsToldOnceAndCountsAsWritten)
{
    const std::vector<std::string> paths = {Jpeg("first.jpg", 64, 48), Jpeg("second.jpg", 64, 48)};
    Open(paths);
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> secondBefore = fixtures::ReadBytes(paths[1]);
    const fixtures::FolderSyncFault fault;
    std::unique_ptr<WriterRun> run = MakeRun();

    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::NotKnownOnDisk);
    EXPECT_EQ(run->GetErrorFileName(), "first.jpg");
    EXPECT_EQ(RunToStop(*run, run->Acknowledge()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(paths[1]), secondBefore);
}

TEST_F(WriterFaultTest, ARetryThatSucceedsClearsTheErrorAndTheNextImageIsWritten)
{
    const std::vector<std::string> paths = {Jpeg("first.jpg", 64, 48), Jpeg("second.jpg", 64, 48)};
    Open(paths);
    SetBrightPoint(20, 20);
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& path : paths)
        before.push_back(fixtures::ReadBytes(path));
    namespace fs = std::filesystem;
    fs::permissions(paths[0], fs::perms::owner_read);
    std::unique_ptr<WriterRun> run = MakeRun();

    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::CannotOpenFile);
    fs::permissions(paths[0], fs::perms::owner_read | fs::perms::owner_write);
    Next next = run->Retry();
    EXPECT_EQ(run->GetErrorState(), WriterRun::NoError);
    EXPECT_EQ(RunToStop(*run, next), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_NE(fixtures::ReadBytes(paths[i]), before[i]) << paths[i];
}

} // namespace
