// The writer when the file or the disk lets it down: a file changed behind its back, a folder
// that cannot be flushed, a file that becomes writable while the question is open, a full disk, a
// file whose links the save cannot keep.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "host/FileIdentity.h"
#include "host/tests/WriterTestSupport.h"
#include "platform/imaging/tests/FolderSyncFault.h"
#include "platform/testing/SmallFileSystem.h"

namespace
{

using Next = WriterRun::Next;

namespace fs = std::filesystem;

timespec ModifiedTime(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mtim;
}

// Sets the modification time, as touch -r or a tool that keeps it does.
void SetModifiedTime(const std::string& path, timespec modified)
{
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The bytes with one changed in the middle, the size kept.
std::vector<uint8_t> OneByteChanged(std::vector<uint8_t> bytes)
{
    bytes[bytes.size() / 2] ^= 0x55;
    return bytes;
}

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
        {"replaced",
         [](const std::string& path, const std::string& other) { std::filesystem::rename(other, path); }},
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
        EXPECT_EQ(run->GetErrorState(), i / 2 == 0 ? WriterRun::FileDeleted : WriterRun::FileChanged);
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

// What another program may do to an open file, and whether the writer asks before it replaces it.
// The file's change time moves with each of them; its bytes tell a change of permissions alone.
TEST_F(WriterFaultTest, EveryChangeOfTheFileIsAskedAboutAndNothingElse)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string& path)> change;
        WriterRun::ErrorState question;
    } changes[] = {
        {"left alone", [](const std::string&) {}, WriterRun::NoError},
        {"made read-only and writable again",
         [](const std::string& path)
         {
             fs::permissions(path, fs::perms::owner_read);
             fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         },
         WriterRun::NoError},
        {"replaced by a copy with its bytes and times",
         [](const std::string& path)
         {
             fs::copy_file(path, path + ".copy");
             SetModifiedTime(path + ".copy", ModifiedTime(path));
             fs::rename(path + ".copy", path);
         },
         WriterRun::FileChanged},
        {"rewritten with its bytes in the same second",
         [](const std::string& path)
         {
             timespec modified = ModifiedTime(path);
             modified.tv_nsec = modified.tv_nsec == 1 ? 2 : 1;
             fixtures::WriteBytes(path, fixtures::ReadBytes(path));
             SetModifiedTime(path, modified);
         },
         WriterRun::FileChanged},
        {"rewritten at its size, its time set back as touch -r does",
         [](const std::string& path)
         {
             const timespec modified = ModifiedTime(path);
             fixtures::WriteBytes(path, OneByteChanged(fixtures::ReadBytes(path)));
             SetModifiedTime(path, modified);
         },
         WriterRun::FileChanged},
        // A tag edited at its length by a tool that keeps whole seconds, on a file whose time
        // is a whole second: nothing but the change time tells.
        {"a tag edited at its length, its whole-second time kept",
         [](const std::string& path)
         {
             const timespec modified = ModifiedTime(path);
             ASSERT_EQ(modified.tv_nsec, 0);
             fixtures::WriteBytes(path, OneByteChanged(fixtures::ReadBytes(path)));
             SetModifiedTime(path, {modified.tv_sec, 0});
         },
         WriterRun::FileChanged},
        {"deleted", [](const std::string& path) { fs::remove(path); }, WriterRun::FileDeleted},
    };
    std::vector<std::string> paths;
    for (size_t i = 0; i < std::size(changes); ++i)
    {
        paths.push_back(Jpeg("image" + std::to_string(i) + ".jpg", 64, 48));
        SetModifiedTime(paths.back(), {ModifiedTime(paths.back()).tv_sec - 60, 0});
    }
    OpenAll(paths);
    SetBrightPoint(20, 20);
    std::vector<std::vector<uint8_t>> left(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
    {
        changes[i].change(paths[i]);
        if (fs::exists(paths[i]))
            left[i] = fixtures::ReadBytes(paths[i]);
    }

    // Every question is answered with Skip: only the files nobody changed are written.
    std::unique_ptr<WriterRun> run = MakeRun();
    Next next = run->Start();
    for (size_t i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE(changes[i].name);
        next = RunToStop(*run, next);
        if (changes[i].question == WriterRun::NoError)
        {
            EXPECT_NE(run->GetImageIndex(), int32_t(i));
            EXPECT_NE(fixtures::ReadBytes(paths[i]), left[i]);
            continue;
        }
        ASSERT_EQ(next, Next::WaitForUser);
        ASSERT_EQ(run->GetImageIndex(), int32_t(i));
        EXPECT_EQ(run->GetErrorState(), changes[i].question);
        next = run->Skip();
        EXPECT_EQ(fs::exists(paths[i]), !left[i].empty());
        if (!left[i].empty())
        {
            EXPECT_EQ(fixtures::ReadBytes(paths[i]), left[i]);
        }
    }
    EXPECT_EQ(RunToStop(*run, next), Next::Finished);
    EXPECT_EQ(run->GetUnwrittenImages(), (std::vector<int32_t>{2, 3, 4, 5, 6}));
}

// The file the writer wrote is its own: the next Save replaces it unasked, unless another
// program changed it in between.
TEST_F(WriterFaultTest, TheWritersOwnFileIsReplacedUnaskedUntilAnotherProgramChangesIt)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::Finished);
    const uint64_t once = FileIdentityOf(path).inode;

    run = MakeRun();
    EXPECT_EQ(RunToStop(*run, run->Start()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(FileIdentityOf(path).inode, once) << "not written again";

    const timespec modified = ModifiedTime(path);
    const std::vector<uint8_t> theirs = OneByteChanged(fixtures::ReadBytes(path));
    fixtures::WriteBytes(path, theirs);
    SetModifiedTime(path, modified);
    run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::FileChanged);
    EXPECT_EQ(RunToStop(*run, run->Skip()), Next::Finished);
    EXPECT_EQ(fixtures::ReadBytes(path), theirs);
}

// A Retry of a write-protected file answers that question alone: a change that another program
// made meanwhile is asked about.
TEST_F(WriterFaultTest, ARetryOfAWriteProtectedFileStillAsksAboutAChangeMadeMeanwhile)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    fs::permissions(path, fs::perms::owner_read);
    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    ASSERT_EQ(run->GetErrorState(), WriterRun::CannotOpenFile);

    // Another program writes its own version and leaves the file writable.
    const std::vector<uint8_t> theirs = OneByteChanged(fixtures::ReadBytes(path));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    fixtures::WriteBytes(path, theirs);
    ASSERT_EQ(RunToStop(*run, run->Retry()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::FileChanged);
    EXPECT_EQ(fixtures::ReadBytes(path), theirs);
    EXPECT_EQ(RunToStop(*run, run->Retry()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(path), theirs);
}

// Each cause is named as what it is, with the file as it was: a full disk is told and the image
// given up, a write-protected folder may be retried once it is writable again.
TEST_F(WriterFaultTest, AFullDiskAndAWriteProtectedFolderAreNamedAndLeaveTheFile)
{
    const std::vector<std::string> paths = {Jpeg("full.jpg", 64, 48), Jpeg("after.jpg", 64, 48)};
    Open(paths);
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> before = fixtures::ReadBytes(paths[0]);
    std::unique_ptr<WriterRun> run = MakeRun();
    {
        const fixtures::FileSyncFault full(ENOSPC);
        ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    }
    EXPECT_EQ(run->GetErrorState(), WriterRun::DiskFull);
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), before);
    EXPECT_EQ(RunToStop(*run, run->Acknowledge()), Next::Finished);
    EXPECT_EQ(run->GetUnwrittenImages(), std::vector<int32_t>{0});

    const fs::path folder = fs::path(paths[1]).parent_path();
    const fs::perms writable = fs::status(folder).permissions();
    fs::permissions(folder, fs::perms(0555));
    // Written once already: a replacement is told by its new inode.
    const uint64_t written = FileIdentityOf(paths[1]).inode;
    run = MakeRun();
    run->PassOver({true, false});
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::FolderNotWritable);
    EXPECT_EQ(FileIdentityOf(paths[1]).inode, written);
    fs::permissions(folder, writable);
    EXPECT_EQ(RunToStop(*run, run->Retry()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(FileIdentityOf(paths[1]).inode, written);
}

// A disk that really fills up while the rows stream to the encoder: a file system of its own,
// mounted where this process alone sees it and filled once the photo is open.
TEST_F(WriterFaultTest, ADiskThatFillsUpWhileTheRowsStreamIsNamedAsFull)
{
    const std::string disk = scratch_.File("disk");
    ASSERT_TRUE(fs::create_directory(disk));
    const int result = testing_support::RunOnSmallFileSystem(
        disk, "1m",
        [&]
        {
            const std::string path = Jpeg("disk/photo.jpg", 512, 384);
            Open({path});
            SetBrightPoint(100, 100);
            const std::vector<uint8_t> before = fixtures::ReadBytes(path);
            const int filler = open((disk + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const std::vector<uint8_t> block(4096, 0);
            while (write(filler, block.data(), block.size()) > 0)
            {
            }
            close(filler);
            std::unique_ptr<WriterRun> run = MakeRun();
            if (RunToStop(*run, run->Start()) != Next::WaitForUser)
                return 1;
            if (run->GetErrorState() != WriterRun::DiskFull)
                return 2;
            return fixtures::ReadBytes(path) == before ? 0 : 3;
        });
    if (result == testing_support::kNoSmallFileSystem)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(result, 0);
}

// A second name of the file would keep the unedited image: asked first; Skip leaves both names on
// the same file, Overwrite writes this one and keeps its tags.
TEST_F(WriterFaultTest, AFileWithAnotherHardLinkIsAskedAboutAndKeepsItsTags)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    const std::string other = path + ".album";
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const bool tagged = setxattr(path.c_str(), "user.xdg.tags", "sea", 3, 0) == 0;
    Open({path});
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> before = fixtures::ReadBytes(path);

    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::LinksNotKept);
    EXPECT_EQ(RunToStop(*run, run->Skip()), Next::Finished);
    EXPECT_EQ(run->GetUnwrittenImages(), std::vector<int32_t>{0});
    EXPECT_EQ(fixtures::ReadBytes(path), before);
    EXPECT_EQ(FileIdentityOf(path).inode, FileIdentityOf(other).inode);

    run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    ASSERT_EQ(run->GetErrorState(), WriterRun::LinksNotKept);
    EXPECT_EQ(RunToStop(*run, run->Retry()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(path), before);
    EXPECT_EQ(fixtures::ReadBytes(other), before);
    char tags[8] = {};
    if (tagged)
    {
        EXPECT_EQ(getxattr(path.c_str(), "user.xdg.tags", tags, sizeof tags), 3);
        EXPECT_STREQ(tags, "sea");
    }
}

// Another user's file with a second name, saved by a user who cannot give it its owner: one
// question says both what the save would make of the owner and of the other name; Overwrite
// writes this name alone.
TEST_F(WriterFaultTest, AnotherUsersFileWithASecondNameIsAskedAboutBothAtOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    constexpr uid_t kWriter = fixtures::kOtherWriter;
    constexpr gid_t kGroup = fixtures::kSharedGroup;
    const std::string path = Jpeg("photo.jpg", 64, 48);
    const std::string other = path + ".album";
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    ASSERT_TRUE(fixtures::GiveToAnotherUser(path));
    // A temporary folder the writer may make its working copies in.
    fs::permissions(tmp_, fs::perms(0777));
    const std::vector<uint8_t> before = fixtures::ReadBytes(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const gid_t groups[] = {kGroup};
        if (setgroups(1, groups) != 0 || setgid(kWriter) != 0 || setuid(kWriter) != 0)
            _exit(10);
        Open({path});
        SetBrightPoint(20, 20);
        std::unique_ptr<WriterRun> run = MakeRun();
        if (RunToStop(*run, run->Start()) != Next::WaitForUser)
            _exit(11);
        if (run->GetErrorState() != WriterRun::OwnerAndLinksNotKept)
            _exit(12);
        if (fixtures::ReadBytes(path) != before)
            _exit(13);
        _exit(RunToStop(*run, run->Retry()) == Next::Finished && run->GetResult() ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(fixtures::ReadBytes(path), before);
    EXPECT_EQ(fixtures::ReadBytes(other), before);
    EXPECT_NE(FileIdentityOf(other).inode, FileIdentityOf(path).inode);
    struct stat written;
    ASSERT_EQ(stat(path.c_str(), &written), 0);
    EXPECT_EQ(written.st_uid, kWriter);
    EXPECT_EQ(written.st_gid, kGroup);
}

// Another program puts its own file in the photo's place while the rows stream into the new file:
// even after Overwrite, the new file is not given that other file's place with the attributes of
// the photo it replaced. The image is reported unwritten and both files stay as they are.
TEST_F(WriterFaultTest, AFilePutInThePhotosPlaceWhileItIsWrittenIsLeftAsItIs)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    const std::string aside = path + "~";
    Open({path});
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> before = fixtures::ReadBytes(path);
    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(run->Start(), Next::Step);
    ASSERT_EQ(run->Step(), Next::Step); // the image started, its encoder open

    // An editor's save: the photo kept aside, its own version put in the photo's place.
    ASSERT_EQ(link(path.c_str(), aside.c_str()), 0);
    const std::string theirs = Jpeg("theirs.jpg", 40, 30);
    const std::vector<uint8_t> theirBytes = fixtures::ReadBytes(theirs);
    fs::rename(theirs, path);
    ASSERT_EQ(RunToStop(*run, Next::Step), Next::WaitForUser);
    ASSERT_EQ(run->GetErrorState(), WriterRun::FileChanged);
    ASSERT_EQ(RunToStop(*run, run->Retry()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::FileReplaced);
    EXPECT_EQ(RunToStop(*run, run->Acknowledge()), Next::Finished);
    EXPECT_EQ(run->GetUnwrittenImages(), std::vector<int32_t>{0});
    EXPECT_EQ(fixtures::ReadBytes(path), theirBytes);
    EXPECT_EQ(fixtures::ReadBytes(aside), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 3)
        << "the two files and the temporary folder, nothing left beside them";
}

} // namespace
