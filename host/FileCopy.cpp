#include "host/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

constexpr size_t kChunkBytes = 0x8000;

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A FIFO or device would block or never end; only regular files are copied.
int OpenRegularForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        // No call fails for a file that is no regular one: errno would still hold an earlier cause.
        const bool irregular = status.st_mode != 0 && !S_ISREG(status.st_mode);
        const int error = irregular ? (S_ISDIR(status.st_mode) ? EISDIR : EINVAL) : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

ssize_t ReadAt(int fd, uint8_t* data, size_t size, off_t offset)
{
    ssize_t got;
    do
        got = ::pread(fd, data, size, offset);
    while (got < 0 && errno == EINTR);
    return got;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO;
        if (put <= 0)
            return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

// Whether the file system tells the file's holes from its data: one that cannot (or an older
// kernel) answers the first question with an error other than "no data at all".
bool HolesKnown(int fd)
{
    return ::lseek(fd, 0, SEEK_DATA) >= 0 || errno == ENXIO;
}

// A run of bytes that may hold data, [start, end); holes lie between runs.
struct DataRun
{
    off_t start = 0;
    off_t end = 0;
};

// The run at or after `from`, cut at the length; one that starts at the length when only a hole is
// left. Where holes cannot be told, all that is left is one run.
bool NextDataRun(int fd, bool holesKnown, off_t from, off_t length, DataRun& run)
{
    if (!holesKnown)
    {
        run = {from, length};
        return true;
    }
    const off_t start = ::lseek(fd, from, SEEK_DATA);
    if (start < 0)
    {
        if (errno != ENXIO)
            return false;
        run = {length, length};
        return true;
    }
    const off_t end = ::lseek(fd, start, SEEK_HOLE);
    if (end < 0)
        return false;
    run = {std::min(start, length), std::min(end, length)};
    return true;
}

// Empties a copy that did not complete, keeping errno: its bytes go back to the disk.
CopyResult GiveBack(int fd)
{
    const int error = errno;
    // Should even this fail, the first cause is the one to tell.
    [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);
    errno = error;
    return CopyResult::Failed;
}

} // namespace

bool CreateEmptyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

std::optional<uint64_t> FreeSpaceOf(int fd)
{
    struct statvfs status
    {
    };
    // A file system without a size (tmpfs with none set) has no bound to check against.
    if (::fstatvfs(fd, &status) != 0 || status.f_blocks == 0)
        return std::nullopt;
    return uint64_t(status.f_bavail) * status.f_frsize;
}

CopyResult CopyFileWithProgress(const std::string& source, const std::string& destination,
                                std::atomic<double>* progress, const LoadControl& control,
                                const FreeSpaceQuery& freeSpace)
{
    Descriptor in(OpenRegularForReading(source));
    if (in.Get() < 0)
        return CopyResult::Failed;
    struct stat status
    {
    };
    if (::fstat(in.Get(), &status) != 0)
        return CopyResult::Failed;
    // No O_TRUNC: ext4 writes out at its close a file truncated on open, taking it for one being
    // replaced, and the close of a copy of many extents would then hold the loading thread, and a
    // stop, for seconds. The reserved copy is empty; a destination that holds bytes is emptied
    // first, so that none of them stays in the copy's holes.
    Descriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0)
        return CopyResult::Failed;
    struct stat held
    {
    };
    if (::fstat(out.Get(), &held) != 0 || (held.st_size != 0 && ::ftruncate(out.Get(), 0) != 0))
        return CopyResult::Failed;

    // Kept holes cost nothing: a sparse file of gigabytes needs only its allocated blocks. Where
    // holes cannot be told, every byte will be written.
    const bool holesKnown = HolesKnown(in.Get());
    const uint64_t needed = holesKnown ? uint64_t(status.st_blocks) * 512 : uint64_t(status.st_size);
    if (const std::optional<uint64_t> free = freeSpace(out.Get()); free && needed > *free)
        return CopyResult::WontFit;

    off_t length = status.st_size;
    uint8_t chunk[kChunkBytes];
    off_t offset = 0;
    DataRun run;
    // Each turn copies one chunk, after skipping any hole before it: a stop is heard as soon in a
    // long run of data as in a long walk over small runs and holes.
    while (offset < length)
    {
        if (control.Stopped())
        {
            errno = ECANCELED;
            return GiveBack(out.Get());
        }
        if (offset >= run.end)
        {
            if (!NextDataRun(in.Get(), holesKnown, offset, length, run))
                return GiveBack(out.Get());
            offset = run.start;
            if (offset >= length)
                break;
            // The hole before the run is passed over, never written.
            if (::lseek(out.Get(), offset, SEEK_SET) != offset)
                return GiveBack(out.Get());
        }
        const ssize_t got =
            ReadAt(in.Get(), chunk, size_t(std::min<off_t>(kChunkBytes, run.end - offset)), offset);
        if (got < 0)
            return GiveBack(out.Get());
        // The file was cut short since it was measured: the copy is what it holds now.
        if (got == 0)
        {
            length = offset;
            break;
        }
        if (!WriteAll(out.Get(), chunk, size_t(got)))
            return GiveBack(out.Get());
        offset += got;
        if (progress != nullptr)
            progress->store(double(offset) / double(length), std::memory_order_relaxed);
        control.Pump();
    }
    // A source cut short since it was measured ends where it ends now, whether the cut fell in a
    // run of data or before a hole that the walk then found no data after.
    if (::fstat(in.Get(), &status) == 0 && status.st_size < length)
        length = status.st_size;
    // A hole at the end is written as the file's length alone.
    if (::ftruncate(out.Get(), length) != 0)
        return GiveBack(out.Get());
    if (progress != nullptr && length > 0)
        progress->store(1.0, std::memory_order_relaxed);
    return out.Close() ? CopyResult::Copied : CopyResult::Failed;
}
