// Writing over a file never damages it: on any failure its bytes stay as they were and no new
// file is left beside it.

#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/FolderSyncFault.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/LockAndPermissionFaults.h"
#include "platform/imaging/tests/NamingFaults.h"
#include "platform/imaging/tests/ZeroedWriteFault.h"
#include "platform/testing/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

constexpr uint32_t kSide = 96;

std::vector<std::string> FolderEntries(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    return names;
}

// Noise compresses badly, so the encoded file is well above a few kilobytes.
std::vector<uint8_t> NoiseRows()
{
    std::mt19937 generator(11);
    std::vector<uint8_t> rows(kSide * kSide * 3);
    for (uint8_t& sample : rows)
        sample = static_cast<uint8_t>(generator());
    return rows;
}

// With `metadataFrom`, that file's metadata goes into the new one.
ImagingStatus EncodeNoise(const std::string& path, uint32_t rowsToWrite,
                          ContainerFormat container = ContainerFormat::Png,
                          const std::string& metadataFrom = {})
{
    std::unique_ptr<ImageEncoder> encoder;
    ImagingStatus status = ImagingFactory().CreateEncoder(container, path, encoder);
    if (status != ImagingStatus::Ok)
        return status;
    PixelFormat accepted = PixelFormat::Format24bppRGB;
    encoder->SetSize(kSide, kSide);
    encoder->SetPixelFormat(PixelFormat::Format24bppRGB, accepted);
    std::unique_ptr<ImageDecoder> source;
    if (!metadataFrom.empty())
    {
        status = ImagingFactory().CreateDecoderFromFilename(metadataFrom, source);
        if (status != ImagingStatus::Ok)
            return status;
        encoder->CopyMetadataFrom(*source);
    }
    const std::vector<uint8_t> rows = NoiseRows();
    status =
        encoder->WriteRows(PixelFormat::Format24bppRGB, rowsToWrite, kSide * 3, rows.size(), rows.data());
    if (status != ImagingStatus::Ok)
        return status;
    return encoder->Commit();
}

class SafeReplacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        original_ = folder_.File("photo.png");
        testing::WritePng(original_, {});
        bytes_ = testing::ReadBytes(original_);
    }

    void ExpectOriginalUntouched()
    {
        EXPECT_EQ(testing::ReadBytes(original_), bytes_);
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"photo.png"});
    }

    ScratchFolder folder_;
    std::string original_;
    std::vector<uint8_t> bytes_;
};

TEST_F(SafeReplacement, SuccessReplacesTheFileAndKeepsItsPermissions)
{
    std::filesystem::permissions(original_, std::filesystem::perms(0640));
    ASSERT_EQ(EncodeNoise(original_, kSide), ImagingStatus::Ok);
    EXPECT_NE(testing::ReadBytes(original_), bytes_);
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"photo.png"});
    struct stat status;
    ASSERT_EQ(stat(original_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(SafeReplacement, ThroughALinkTheLinkStaysAndItsTargetIsReplaced)
{
    const std::string link = folder_.File("link.png");
    std::filesystem::create_symlink(original_, link);
    ASSERT_EQ(EncodeNoise(link, kSide), ImagingStatus::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(testing::ReadBytes(original_), bytes_);
}

// After the rename only the folder's flush can fail: the file is in place, but a crash could
// still bring the old one back, which the caller must hear of.
TEST_F(SafeReplacement, AFolderThatCannotBeFlushedAfterTheRenameIsReported)
{
    for (const ContainerFormat container :
         {ContainerFormat::Png, ContainerFormat::Jpeg, ContainerFormat::Tiff})
    {
        SCOPED_TRACE(static_cast<int>(container));
        const testing::FolderSyncFault fault;
        EXPECT_EQ(EncodeNoise(original_, kSide, container), ImagingStatus::NotKnownOnDisk);
        EXPECT_NE(testing::ReadBytes(original_), bytes_);
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"photo.png"});
    }
}

// Writes past `bytes` fail while it lives, as on a disk full for a moment; then room comes back.
class BriefFileSizeLimit
{
public:
    // A write past the limit fails with EFBIG instead of ending the process.
    explicit BriefFileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~BriefFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    BriefFileSizeLimit(const BriefFileSizeLimit&) = delete;
    BriefFileSizeLimit& operator=(const BriefFileSizeLimit&) = delete;

private:
    void (*previousHandler_)(int);
    rlimit saved_{};
};

enum class CommitFault
{
    WriteFailedOnTheWay, // an earlier write failed though the final flush succeeds
    FileNotFlushed,
    RenameFailed,
};

// Each of these fails the commit, leaves the original as it was and removes the new file, whether
// the file system gives the new file a name from the start or only just before the rename.
TEST_F(SafeReplacement, AFailedCommitLeavesTheOriginalAndNoNewFile)
{
    const std::vector<uint8_t> rows = NoiseRows();
    for (const bool unnamedFiles : {true, false})
        for (const CommitFault fault :
             {CommitFault::WriteFailedOnTheWay, CommitFault::FileNotFlushed, CommitFault::RenameFailed})
        {
            SCOPED_TRACE(::testing::Message() << (unnamedFiles ? "unnamed" : "named") << " new file, fault "
                                              << static_cast<int>(fault));
            std::optional<testing::NoUnnamedFiles> namedFromTheStart;
            if (!unnamedFiles)
                namedFromTheStart.emplace();
            std::unique_ptr<FileReplacement> replacement;
            ASSERT_EQ(FileReplacement::Begin(original_, replacement), ImagingStatus::Ok);
            if (!unnamedFiles)
            {
                ASSERT_EQ(FolderEntries(folder_).size(), 2u);
            }
            if (fault == CommitFault::WriteFailedOnTheWay)
            {
                const BriefFileSizeLimit limit(4096);
                EXPECT_LT(std::fwrite(rows.data(), 1, rows.size(), replacement->Stream()), rows.size());
            }
            else
                ASSERT_EQ(std::fwrite(rows.data(), 1, rows.size(), replacement->Stream()), rows.size());
            std::optional<testing::FileSyncFault> fileNotFlushed;
            std::optional<testing::RenameFault> renameFailed;
            if (fault == CommitFault::FileNotFlushed)
                fileNotFlushed.emplace();
            if (fault == CommitFault::RenameFailed)
                renameFailed.emplace();
            EXPECT_EQ(replacement->Commit(), ImagingStatus::WriteFailed);
            replacement.reset();
            ExpectOriginalUntouched();
        }
}

TEST_F(SafeReplacement, EncoderFailureAfterOpeningLeavesTheOriginal)
{
    EXPECT_EQ(EncodeNoise(original_, kSide / 2), ImagingStatus::InvalidArgument); // rows missing at commit
    ExpectOriginalUntouched();
}

TEST_F(SafeReplacement, DroppedEncoderLeavesTheOriginal)
{
    {
        std::unique_ptr<ImageEncoder> encoder;
        ASSERT_EQ(ImagingFactory().CreateEncoder(ContainerFormat::Png, original_, encoder),
                  ImagingStatus::Ok);
        PixelFormat accepted{};
        encoder->SetSize(kSide, kSide);
        encoder->SetPixelFormat(PixelFormat::Format24bppRGB, accepted);
        const std::vector<uint8_t> rows = NoiseRows();
        ASSERT_EQ(encoder->WriteRows(PixelFormat::Format24bppRGB, 4, kSide * 3, rows.size(), rows.data()),
                  ImagingStatus::Ok);
    }
    ExpectOriginalUntouched();
}

// A new file that does not open again replaces nothing and is removed, named or not: here the disk
// keeps zeros in place of what the metadata's rewrite gives it, and reports every byte written.
TEST_F(SafeReplacement, ANewFileThatDoesNotOpenLeavesTheOriginal)
{
    const ScratchFolder sources;
    // Metadata that Exiv2 copies, writing the new file with write() again: a PNG's own chunks go
    // into a PNG as they are, so a PNG's comes from a JPEG.
    const std::string pngWithMetadata = sources.File("metadata.png");
    testing::WritePng(pngWithMetadata, {});
    testing::AddMetadata(pngWithMetadata, {});
    const std::string jpegWithMetadata = sources.File("metadata.jpg");
    testing::WriteJpeg(jpegWithMetadata, {});
    testing::AddMetadata(jpegWithMetadata, {});
    for (const bool unnamedFiles : {true, false})
        for (const ContainerFormat container :
             {ContainerFormat::Png, ContainerFormat::Jpeg, ContainerFormat::Tiff})
        {
            SCOPED_TRACE(::testing::Message() << (unnamedFiles ? "unnamed" : "named")
                                              << " new file, container " << static_cast<int>(container));
            std::optional<testing::NoUnnamedFiles> namedFromTheStart;
            if (!unnamedFiles)
                namedFromTheStart.emplace();
            const testing::ZeroedWriteFault zeroed;
            const std::string& withMetadata =
                container == ContainerFormat::Png ? jpegWithMetadata : pngWithMetadata;
            EXPECT_EQ(EncodeNoise(original_, kSide, container, withMetadata), ImagingStatus::WriteFailed);
            ExpectOriginalUntouched();
        }
}

// Alike for every user, root included: the rename needs only the folder, but a read-only file is
// one its owner asked us to leave alone. The two are told apart.
TEST_F(SafeReplacement, ReadOnlyFileOrFolderCannotBeOpenedForWriting)
{
    for (const bool readOnlyFolder : {false, true})
    {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "read-only file");
        const std::filesystem::path protectedPath =
            readOnlyFolder ? folder_.Path() : std::filesystem::path(original_);
        const auto writable = std::filesystem::status(protectedPath).permissions();
        std::filesystem::permissions(protectedPath, std::filesystem::perms(0555));
        EXPECT_EQ(EncodeNoise(original_, kSide),
                  readOnlyFolder ? ImagingStatus::FolderNotWritable : ImagingStatus::CannotOpenForWriting);
        std::filesystem::permissions(protectedPath, writable);
        ExpectOriginalUntouched();
    }
}

// A full disk, simulated by a file-size limit in a child process: writes past it fail as they
// would on a full file system.
TEST_F(SafeReplacement, FullDiskLeavesTheOriginal)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        for (const ContainerFormat container :
             {ContainerFormat::Png, ContainerFormat::Jpeg, ContainerFormat::Tiff})
            if (EncodeNoise(original_, kSide, container) != ImagingStatus::WriteFailed)
                failures |= 1 << static_cast<int>(container);
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectOriginalUntouched();
}

// A disk that is really full: a file system of two pages, mounted where this process alone sees it,
// with the original in one. Each container names the cause and leaves the original.
TEST_F(SafeReplacement, ARealFullDiskIsNamedAndLeavesTheOriginal)
{
    const int result = testing_support::RunOnSmallFileSystem(
        folder_.Path(), "8k",
        [&]
        {
            testing::WriteBytes(original_, bytes_);
            int failures = 0;
            for (const ContainerFormat container :
                 {ContainerFormat::Png, ContainerFormat::Jpeg, ContainerFormat::Tiff})
                if (EncodeNoise(original_, kSide, container) != ImagingStatus::NoSpace ||
                    testing::ReadBytes(original_) != bytes_ || FolderEntries(folder_).size() != 1)
                    failures |= 1 << static_cast<int>(container);
            return failures;
        });
    if (result == testing_support::kNoSmallFileSystem)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(result, 0);
    ExpectOriginalUntouched();
}

// Metadata larger than the room left on disk: JPEG segments go in with the pixels, Exiv2
// rewrites a TIFF after them. Either way a cut-off file must not replace the original.
TEST_F(SafeReplacement, FullDiskWhileAddingMetadataLeavesTheOriginal)
{
    for (const ContainerFormat container : {ContainerFormat::Jpeg, ContainerFormat::Tiff})
    {
        SCOPED_TRACE(static_cast<int>(container));
        ScratchFolder sourceFolder;
        const std::string source = sourceFolder.File("source");
        if (container == ContainerFormat::Jpeg)
        {
            testing::JpegFixture fixture;
            fixture.width = fixture.height = 8;
            testing::WriteJpeg(source, fixture);
        }
        else
        {
            testing::TiffFixture fixture;
            fixture.width = fixture.height = 8;
            testing::WriteTiff(source, fixture);
        }
        testing::MetadataFixture metadata;
        metadata.label.assign(20000, 'x');
        testing::AddMetadata(source, metadata);
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(source, decoder), ImagingStatus::Ok);
        std::vector<uint8_t> pixels(8 * 8 * 3);
        ASSERT_EQ(
            decoder->CopyPixels({0, 0, 8, 8}, PixelFormat::Format24bppRGB, 24, pixels.size(), pixels.data()),
            ImagingStatus::Ok);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{8192, 8192};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::unique_ptr<ImageEncoder> encoder;
            PixelFormat accepted{};
            ImagingStatus status = ImagingFactory().CreateEncoder(container, original_, encoder);
            for (const auto& step :
                 std::initializer_list<std::function<ImagingStatus()>>{
                     [&] { return encoder->SetSize(8, 8); },
                     [&] { return encoder->SetPixelFormat(PixelFormat::Format24bppRGB, accepted); },
                     [&] { return encoder->CopyMetadataFrom(*decoder); },
                     [&] {
                         return encoder->WriteRows(PixelFormat::Format24bppRGB, 8, 24, pixels.size(),
                                                   pixels.data());
                     },
                     [&] { return encoder->Commit(); }})
                if (status == ImagingStatus::Ok)
                    status = step();
            _exit(status == ImagingStatus::WriteFailed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ExpectOriginalUntouched();
    }
}

TEST_F(SafeReplacement, NewFileIsPrivateUntilItReplacesTheOriginal)
{
    std::unique_ptr<FileReplacement> replacement;
    ASSERT_EQ(FileReplacement::Begin(original_, replacement), ImagingStatus::Ok);
    struct stat status;
    struct stat folderStatus;
    ASSERT_EQ(stat(replacement->NewFilePath().c_str(), &status), 0);
    ASSERT_EQ(stat(folder_.Path().c_str(), &folderStatus), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_dev, folderStatus.st_dev); // so that the rename is atomic
    replacement.reset();
    ExpectOriginalUntouched();
}

TEST_F(SafeReplacement, KilledWriteLeavesNoNewFileBehind)
{
    for (const bool unnamedFiles : {true, false})
    {
        SCOPED_TRACE(unnamedFiles ? "unnamed new file" : "named new file");
        std::optional<testing::NoUnnamedFiles> namedFromTheStart;
        if (!unnamedFiles)
            namedFromTheStart.emplace();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            std::unique_ptr<FileReplacement> replacement;
            if (FileReplacement::Begin(original_, replacement) != ImagingStatus::Ok)
                _exit(1);
            const std::vector<uint8_t> rows = NoiseRows();
            std::fwrite(rows.data(), 1, rows.size(), replacement->Stream());
            std::fflush(replacement->Stream());
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // A named new file stays, until the next replacement of the same file clears it.
        if (!unnamedFiles)
        {
            EXPECT_EQ(FolderEntries(folder_).size(), 2u);
        }
        if (FolderEntries(folder_).size() > 1)
        {
            ASSERT_EQ(EncodeNoise(original_, kSide), ImagingStatus::Ok);
        }
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"photo.png"});
    }
}

// A pipe or a folder in the file's place is no file to write over: the rename would put a file in
// its place.
TEST_F(SafeReplacement, OnlyARegularFileIsWrittenOver)
{
    const std::string pipe = folder_.File("pipe.png");
    const std::string album = folder_.File("album.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(album));
    for (const std::string& path : {pipe, album})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(EncodeNoise(path, kSide), ImagingStatus::CannotOpenForWriting);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(album));
    EXPECT_EQ(FolderEntries(folder_).size(), 3u);
}

enum class Stage
{
    Begin,  // the fault is there when the new file is made
    Commit, // the fault comes before the commit
};

// Each fault is named for its cause, with the original as it was and nothing left beside it; a
// folder that refused the new file's name may be tried again once it takes it.
TEST_F(SafeReplacement, EachFaultOfTheNewFileIsNamedForItsCause)
{
    using Fault = std::function<std::shared_ptr<void>()>;
    const struct
    {
        const char* name;
        Stage stage;
        Fault fault;
        ImagingStatus status;
    } cases[] = {
        {"the folder refuses the new file after its check", Stage::Begin,
         [] { return std::make_shared<testing::CreateFault>(EACCES); }, ImagingStatus::FolderNotWritable},
        {"the folder's file system turned read-only", Stage::Begin,
         [] { return std::make_shared<testing::CreateFault>(EROFS); }, ImagingStatus::FolderNotWritable},
        {"the disk has no room for a new file", Stage::Begin,
         [] { return std::make_shared<testing::CreateFault>(ENOSPC); }, ImagingStatus::NoSpace},
        {"the user's quota has no room for a new file", Stage::Begin,
         [] { return std::make_shared<testing::CreateFault>(EDQUOT); }, ImagingStatus::NoSpace},
        {"the new file cannot be made for another cause", Stage::Begin,
         [] { return std::make_shared<testing::CreateFault>(EIO); }, ImagingStatus::WriteFailed},
        {"the user's quota fills up while the new file is flushed", Stage::Commit,
         [] { return std::make_shared<testing::FileSyncFault>(EDQUOT); }, ImagingStatus::NoSpace},
        {"the folder was made write-protected meanwhile", Stage::Commit,
         [] { return std::make_shared<testing::RenameFault>(EACCES); }, ImagingStatus::FolderNotWritable},
        {"the new file cannot be given the original's permissions", Stage::Commit,
         [] { return std::make_shared<testing::PermissionsFault>(EPERM); }, ImagingStatus::AttributesNotKept},
    };
    const std::vector<uint8_t> rows = NoiseRows();
    for (const bool unnamedFiles : {true, false})
        for (const auto& fault : cases)
        {
            SCOPED_TRACE(::testing::Message()
                         << (unnamedFiles ? "unnamed" : "named") << " new file: " << fault.name);
            std::optional<testing::NoUnnamedFiles> namedFromTheStart;
            if (!unnamedFiles)
                namedFromTheStart.emplace();
            std::unique_ptr<FileReplacement> replacement;
            if (fault.stage == Stage::Begin)
            {
                const std::shared_ptr<void> active = fault.fault();
                EXPECT_EQ(FileReplacement::Begin(original_, replacement), fault.status);
                ExpectOriginalUntouched();
                continue;
            }
            ASSERT_EQ(FileReplacement::Begin(original_, replacement), ImagingStatus::Ok);
            ASSERT_EQ(std::fwrite(rows.data(), 1, rows.size(), replacement->Stream()), rows.size());
            {
                const std::shared_ptr<void> active = fault.fault();
                EXPECT_EQ(replacement->Commit(), fault.status);
                EXPECT_EQ(testing::ReadBytes(original_), bytes_);
            }
            if (fault.status == ImagingStatus::FolderNotWritable)
            {
                EXPECT_EQ(replacement->Commit(), ImagingStatus::Ok);
                EXPECT_EQ(testing::ReadBytes(original_), rows);
                testing::WriteBytes(original_, bytes_);
            }
            replacement.reset();
            ExpectOriginalUntouched();
        }
}

} // namespace
} // namespace imaging
