// The working copy takes no more of the disk than the photo does: holes stay holes, a copy that
// cannot fit is refused before it writes, and one that stops gives its bytes back.
#include "host/FileCopy.h"
#include "host/tests/HostTestFiles.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "qor/tests/support/OpenMode.h"

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

constexpr off_t kMiB = 1 << 20;

// A file of `length` bytes whose given ranges hold data and whose rest is holes.
struct SparseLayout
{
    const char* name;
    off_t length;
    std::vector<std::pair<off_t, off_t>> data; // start, bytes
};

void WriteSparse(const std::string& path, const SparseLayout& layout)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    for (const auto& [start, bytes] : layout.data)
    {
        std::vector<uint8_t> run(static_cast<size_t>(bytes));
        for (size_t i = 0; i < run.size(); ++i)
            run[i] = uint8_t((size_t(start) + i) * 13 + 1);
        ASSERT_EQ(::pwrite(fd, run.data(), run.size(), start), ssize_t(run.size()));
    }
    ASSERT_EQ(::ftruncate(fd, layout.length), 0);
    ASSERT_EQ(::close(fd), 0);
}

struct stat StatusOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// Nothing of a refused or stopped copy is left on the disk.
void ExpectEmpty(const std::string& path)
{
    const struct stat status = StatusOf(path);
    EXPECT_EQ(status.st_size, 0);
    EXPECT_EQ(status.st_blocks, 0);
}

// A TIFF whose first directory lies `at` bytes in, past a hole: its entries name their values by
// offsets, which stay where they were.
void MoveFirstDirectory(const std::string& path, uint32_t at)
{
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
    ASSERT_TRUE(bytes.size() > 8 && bytes[0] == 'I' && bytes[1] == 'I');
    auto little = [&bytes](size_t offset, int size)
    {
        uint32_t value = 0;
        for (int k = size - 1; k >= 0; --k)
            value = value << 8 | bytes.at(offset + size_t(k));
        return value;
    };
    const uint32_t directory = little(4, 4);
    const size_t size = 2 + 12 * size_t(little(directory, 2)) + 4;
    const uint8_t offset[4] = {uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), uint8_t(at >> 24)};
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data() + directory, size, off_t{at}), ssize_t(size));
    EXPECT_EQ(::pwrite(fd, offset, 4, 4), 4);
    EXPECT_EQ(::close(fd), 0);
}

// A grey BigTIFF of one strip right after its header, whose only directory lies at `at`: all between
// is a hole.
void WriteFarBigTiff(const std::string& path, uint32_t width, uint32_t height, uint64_t at)
{
    std::vector<uint8_t> head{'I', 'I', 43, 0, 8, 0, 0, 0};
    auto put = [](std::vector<uint8_t>& bytes, uint64_t value, int size)
    {
        for (int k = 0; k < size; ++k)
            bytes.push_back(uint8_t(value >> (8 * k)));
    };
    put(head, at, 8);
    const uint64_t pixels = head.size();
    for (uint32_t i = 0; i < width * height; ++i)
        head.push_back(uint8_t(i * 7));
    constexpr uint16_t kShort = 3, kLong = 4, kLong8 = 16;
    const struct
    {
        uint16_t tag, type;
        uint64_t value;
    } entries[] = {{256, kLong, width}, {257, kLong, height}, {258, kShort, 8},
                   {259, kShort, 1},    {262, kShort, 1},     {273, kLong8, pixels},
                   {277, kShort, 1},    {278, kLong, height}, {279, kLong8, uint64_t{width} * height}};
    std::vector<uint8_t> directory;
    put(directory, std::size(entries), 8);
    for (const auto& entry : entries)
    {
        put(directory, entry.tag, 2);
        put(directory, entry.type, 2);
        put(directory, 1, 8);
        put(directory, entry.value, 8);
    }
    put(directory, 0, 8);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    EXPECT_EQ(::pwrite(fd, directory.data(), directory.size(), off_t(at)), ssize_t(directory.size()));
    EXPECT_EQ(::close(fd), 0);
}

} // namespace

extern "C" int __real_open64(const char* path, int flags, ...);

namespace
{
// The flags of each open of this path, while it is set.
std::string watchedPath;
std::vector<int> watchedOpens;
} // namespace

// Sees the opens of the working copy.
extern "C" int __wrap_open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOfOpen(flags, arguments);
    va_end(arguments);
    if (!watchedPath.empty() && watchedPath == path)
        watchedOpens.push_back(flags);
    return __real_open64(path, flags, mode);
}

// ext4 writes out at its close a file that was truncated on open, and the close of a copy of many
// extents then holds the loading thread, and a stop, for seconds: the reserved copy, empty, is
// opened without truncation, and still holds its source whole.
TEST_F(HostTest, ACopyOpensItsReservedCopyWithoutTruncatingIt)
{
    const std::string source = scratch_.File("source");
    WriteSparse(source, {"scattered", 4 * kMiB, {{0, 4096}, {kMiB, 4096}, {3 * kMiB, 4096}}});
    const std::string copy = scratch_.File("copy");
    ASSERT_TRUE(CreateEmptyFile(copy));
    watchedOpens.clear(); // of an earlier run of this test, repeated in one process
    watchedPath = copy;
    EXPECT_EQ(CopyFileWithProgress(source, copy, nullptr), CopyResult::Copied);
    watchedPath.clear();
    ASSERT_EQ(watchedOpens.size(), 1u) << "the copy opens its destination once";
    EXPECT_EQ(watchedOpens[0] & O_TRUNC, 0);
    EXPECT_TRUE(fixtures::ReadBytes(copy) == fixtures::ReadBytes(source)) << "the copy differs";
}

TEST_F(HostTest, ACopyKeepsTheHolesOfItsSource)
{
    const SparseLayout layouts[] = {
        {"a hole in the middle", 4 * kMiB, {{0, kMiB}, {3 * kMiB, kMiB}}},
        {"a hole at the end", 8 * kMiB, {{0, kMiB + 123}}},
        {"all hole", 8 * kMiB, {}},
        {"data only", 2 * kMiB + 5, {{0, 2 * kMiB + 5}}},
    };
    const std::string copy = scratch_.File("copy");
    for (const SparseLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.name);
        const std::string source = scratch_.File("source");
        WriteSparse(source, layout);
        std::atomic<double> progress{0};
        ASSERT_EQ(CopyFileWithProgress(source, copy, &progress), CopyResult::Copied);
        EXPECT_TRUE(fixtures::ReadBytes(copy) == fixtures::ReadBytes(source)) << "the copy differs";
        EXPECT_LE(StatusOf(copy).st_blocks, StatusOf(source).st_blocks);
        EXPECT_EQ(progress, 1.0);
    }
}

// Measured against the source's allocated blocks, not its length: a sparse photo larger than the
// free space fits when its data does.
TEST_F(HostTest, ACopyThatCannotFitIsRefusedBeforeItWrites)
{
    const std::string source = scratch_.File("source");
    WriteSparse(source, {"sparse", 8 * kMiB, {{0, kMiB}, {4 * kMiB, kMiB}}});
    const uint64_t allocated = uint64_t(StatusOf(source).st_blocks) * 512;
    const std::string copy = scratch_.File("copy");
    fixtures::WriteBytes(copy, std::vector<uint8_t>(70000, 1));

    const struct
    {
        std::optional<uint64_t> free;
        CopyResult result;
    } cases[] = {
        {allocated - 1, CopyResult::WontFit},
        {0, CopyResult::WontFit},
        {allocated, CopyResult::Copied},
        // A file system that cannot tell its free space is left to say when it is full.
        {std::nullopt, CopyResult::Copied},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.free ? std::to_string(*c.free) : "unknown");
        int queries = 0;
        const FreeSpaceQuery freeSpace = [&](int)
        {
            ++queries;
            return c.free;
        };
        EXPECT_EQ(CopyFileWithProgress(source, copy, nullptr, {}, freeSpace), c.result);
        EXPECT_EQ(queries, 1);
        if (c.result == CopyResult::WontFit)
            ExpectEmpty(copy);
        else
            EXPECT_TRUE(fixtures::ReadBytes(copy) == fixtures::ReadBytes(source)) << "the copy differs";
    }
}

// A stop is heard at the next chunk, in a long run of data as in a long walk over small runs and
// holes, and the copy is emptied.
TEST_F(HostTest, AStoppedCopyLeavesNothing)
{
    std::vector<std::pair<off_t, off_t>> scattered;
    for (off_t start = 0; start < 64 * kMiB; start += 256 * 1024)
        scattered.emplace_back(start, 4096);
    const SparseLayout layouts[] = {
        {"a long run of data", 16 * kMiB, {{0, 16 * kMiB}}},
        {"many small runs between holes", 64 * kMiB, scattered},
    };
    constexpr int kPumpsBeforeStop = 10;
    for (const SparseLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.name);
        const std::string source = scratch_.File("source");
        WriteSparse(source, layout);
        const std::string copy = scratch_.File("copy");
        std::atomic<bool> stop{false};
        int pumps = 0;
        const LoadControl control{&stop, [&]
                                  {
                                      if (++pumps == kPumpsBeforeStop)
                                          stop = true;
                                  }};
        errno = 0;
        EXPECT_EQ(CopyFileWithProgress(source, copy, nullptr, control), CopyResult::Failed);
        EXPECT_EQ(errno, ECANCELED);
        EXPECT_EQ(pumps, kPumpsBeforeStop);
        ExpectEmpty(copy);
    }
}

// A source cut short while it is copied (here after its first chunk), in a run of data or at the
// hole that follows it, gives a copy of what it holds now: never the old length, zeros past the cut.
TEST_F(HostTest, ACopyOfASourceChangedDuringItEndsAtTheShorterOfItsLengths)
{
    const struct
    {
        const char* name;
        off_t firstRun;
        off_t changedTo;
        off_t copied;
    } cases[] = {
        {"cut at the hole", 16 * 1024, 16 * 1024, 16 * 1024},
        {"cut in a run of data", kMiB, 40 * 1024, 40 * 1024},
        // What was written after the copy began may be half written: the length measured holds.
        {"grown", kMiB, 6 * kMiB, 4 * kMiB},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = scratch_.File("source");
        WriteSparse(source, {"runs apart", 4 * kMiB, {{0, c.firstRun}, {3 * kMiB, kMiB}}});
        const std::string copy = scratch_.File("copy");
        bool changed = false;
        const LoadControl control{nullptr, [&]
                                  {
                                      if (!std::exchange(changed, true))
                                      {
                                          EXPECT_EQ(::truncate(source.c_str(), c.changedTo), 0);
                                      }
                                  }};
        ASSERT_EQ(CopyFileWithProgress(source, copy, nullptr, control), CopyResult::Copied);
        const std::vector<uint8_t> copied = fixtures::ReadBytes(copy);
        std::vector<uint8_t> expected = fixtures::ReadBytes(source);
        expected.resize(size_t(c.copied));
        EXPECT_EQ(copied.size(), size_t(c.copied));
        EXPECT_TRUE(copied == expected) << "the copy differs";
    }
}

// Blocks of 512 bytes: two of the file system's 4 KiB blocks.
constexpr blkcnt_t kMapSlackBlocks = 16;

// A photo whose gigabytes are mostly holes is decided without writing them: its working copy takes
// the photo's own blocks.
TEST_F(HostTest, APhotoOfGigabytesOfHolesIsCopiedAsItsBlocks)
{
    const std::string png = scratch_.File("chunks.png");
    fixtures::PngFixture pngFixture;
    pngFixture.width = 64;
    pngFixture.height = 48;
    fixtures::WritePngWithLargePrivateChunks(png, pngFixture, 4, 0x7fffffff);
    const std::string tiff = scratch_.File("far.tif");
    fixtures::TiffFixture tiffFixture;
    tiffFixture.width = 64;
    tiffFixture.height = 48;
    fixtures::WriteTiff(tiff, tiffFixture);
    MoveFirstDirectory(tiff, 0xf0000000);
    const std::string bigTiff = scratch_.File("far-big.tif");
    ASSERT_NO_FATAL_FAILURE(WriteFarBigTiff(bigTiff, 64, 48, uint64_t{100} << 30));

    for (const std::string& photo : {png, tiff, bigTiff})
    {
        SCOPED_TRACE(photo);
        const struct stat source = StatusOf(photo);
        ASSERT_GT(source.st_size, off_t{1} << 32 >> 1);
        // The file system may map a copy of far-apart runs with a block or two more of its own.
        const blkcnt_t allowed = source.st_blocks + kMapSlackBlocks;
        ImageHost host(&factory_);
        ASSERT_EQ(host.AddImageFile(photo), ImageLoadOk);
        ASSERT_TRUE(host.Buffer().Allocate());
        host.EnableImageLoading(true);
        host.SelectImage(0);
        const std::string copy = host.Images()[0]->workingCopyPath;
        // A copy written in full would fill the disk: the load is switched off as soon as it writes
        // more than the photo holds.
        bool overran = false;
        host.SetEventPump(
            [&]
            {
                if (StatusOf(copy).st_blocks > allowed)
                {
                    overran = true;
                    host.EnableImageLoading(false);
                }
            });
        SetRecordInRect(host.Record(), {0, 0, 64, 48});
        host.CallAdvanceState();
        EXPECT_FALSE(overran);
        EXPECT_TRUE(host.ImageLoaded());
        EXPECT_TRUE(host.Images()[0]->copied);
        EXPECT_LE(StatusOf(copy).st_blocks, allowed);
        EXPECT_EQ(StatusOf(copy).st_size, source.st_size);
    }
}

// A working copy that cannot fit names its cause, leaves nothing, and loads once there is room.
TEST_F(HostTest, ALoadWhoseCopyCannotFitSaysSo)
{
    const std::string photo = Jpeg("photo.jpg", 64, 48);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(photo), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.EnableImageLoading(true);
    host.SetFreeSpaceQuery([](int) { return uint64_t{0}; });
    host.SelectImage(0);
    SetRecordInRect(host.Record(), {0, 0, 64, 48});
    host.CallAdvanceState();
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_FALSE(host.Images()[0]->copied);
    EXPECT_EQ(host.Images()[0]->loadError, ImageLoadCopyWontFit);
    ExpectEmpty(host.Images()[0]->workingCopyPath);

    host.SetFreeSpaceQuery(FreeSpaceOf);
    host.SelectImage(0);
    host.CallAdvanceState();
    EXPECT_TRUE(host.ImageLoaded());
    EXPECT_EQ(host.Images()[0]->loadError, ImageLoadOk);
}
