#include "host/FileCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

ssize_t ReadSome(int fd, uint8_t* data, size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, data, size);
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

} // namespace

bool CreateEmptyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

bool CopyFileWithProgress(const std::string& source, const std::string& destination,
                          std::atomic<double>* progress, const LoadControl& control)
{
    Descriptor in(OpenRegularForReading(source));
    if (in.Get() < 0)
        return false;
    struct stat status
    {
    };
    if (::fstat(in.Get(), &status) != 0)
        return false;
    Descriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0)
        return false;

    const double length = double(status.st_size);
    uint8_t chunk[kChunkBytes];
    uint64_t written = 0;
    for (;;)
    {
        if (control.Stopped())
        {
            errno = ECANCELED;
            return false;
        }
        const ssize_t got = ReadSome(in.Get(), chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (!WriteAll(out.Get(), chunk, size_t(got)))
            return false;
        written += uint64_t(got);
        if (progress != nullptr && length > 0)
            progress->store(double(written) / length, std::memory_order_relaxed);
        control.Pump();
    }
    return out.Close();
}
