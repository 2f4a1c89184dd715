/*
 * Opens libtiff handles on file descriptors with a cap on single allocations and with libtiff's
 * messages redirected. OpenTiffDescriptor lets libtiff use its own file procedures. OpenTiffReader
 * installs the procedures below, through a ReaderFile, so that each read made while the head is
 * read can consult the caller's TiffReads. Both functions take ownership of the descriptor: on
 * failure they close it, and on success the handle closes it.
 */
#include "platform/imaging/TiffFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace imaging
{

namespace
{
// Errors are discarded; returning 1 marks each one as handled.
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Without a listener, warnings are dropped. A message longer than the buffer is cut short by
// vsnprintf rather than overrunning it.
int PassWarningOn(TIFF*, void* listener, const char* module, const char* format, va_list arguments)
{
    if (listener == nullptr)
        return 1;
    // Longer than any of libjpeg's messages, which its JPEG codec passes on.
    std::array<char, 512> message{};
    std::vsnprintf(message.data(), message.size(), format, arguments);
    (*static_cast<TiffWarningListener*>(listener))(module != nullptr ? module : "", message.data());
    return 1;
}

struct OpenOptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

using OpenOptions = std::unique_ptr<TIFFOpenOptions, OpenOptionsDeleter>;

// Returns null only when libtiff cannot allocate the options, and both openers then close the
// descriptor.
OpenOptions MakeOpenOptions(uint64_t maxAllocation, TiffWarningListener* warnings)
{
    OpenOptions options(TIFFOpenOptionsAlloc());
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(maxAllocation));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), IgnoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), PassWarningOn, warnings);
    return options;
}

// The client state of a reader's handle: the descriptor it owns, read where libtiff seeks to, as
// its own procedures do, and the watch on its reads.
struct ReaderFile
{
    int descriptor = -1;
    TiffReads* reads = nullptr;
    // Follows the file offset through ReadFile and SeekFile, so that ReadFile can test it against
    // the unread ranges without asking the system.
    uint64_t position = 0;
};

bool Unread(const TiffReads& reads, uint64_t position)
{
    return std::any_of(reads.unread.begin(), reads.unread.end(),
                       [position](const auto& place)
                       { return place.first <= position && position < place.second; });
}

// While the head is read, each read first asks the stop. Once stopped is set, it stays set and
// every later head read fails, as does any read that starts inside an unread range. The loop then
// retries on EINTR and on short reads until the full size is read or an error or end of file ends
// it, returning the bytes it got.
tmsize_t ReadFile(thandle_t handle, void* into, tmsize_t size)
{
    auto* file = static_cast<ReaderFile*>(handle);
    TiffReads& reads = *file->reads;
    if (reads.readingHead)
    {
        reads.stopped = reads.stopped || (reads.stop != nullptr && StopAsked(*reads.stop));
        if (reads.stopped || Unread(reads, file->position))
            return -1;
    }
    auto* bytes = static_cast<uint8_t*>(into);
    tmsize_t done = 0;
    while (done < size)
    {
        const ssize_t read = ::read(file->descriptor, bytes + done, static_cast<size_t>(size - done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        done += read;
    }
    // Only the bytes actually read move the position, so a short read leaves it where the next
    // read would start.
    file->position += static_cast<uint64_t>(done);
    return done;
}

tmsize_t RefuseWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t SeekFile(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<ReaderFile*>(handle);
    const off_t position = lseek(file->descriptor, static_cast<off_t>(offset), whence);
    // A failed lseek leaves the tracked position as it was and returns -1 to libtiff.
    if (position >= 0)
        file->position = static_cast<uint64_t>(position);
    return static_cast<toff_t>(position);
}

// Closing the handle releases both the descriptor and the ReaderFile allocated in OpenTiffReader.
int CloseFile(thandle_t handle)
{
    auto* file = static_cast<ReaderFile*>(handle);
    const int result = close(file->descriptor);
    delete file;
    return result;
}

toff_t FileSize(thandle_t handle)
{
    struct stat status
    {
    };
    return fstat(static_cast<ReaderFile*>(handle)->descriptor, &status) == 0
               ? static_cast<toff_t>(status.st_size)
               : 0;
}

// Returning 0 tells libtiff that no mapping is available, so all of its data comes through
// ReadFile.
int MapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}
} // namespace

TiffFile OpenTiffDescriptor(int descriptor, const char* mode, uint64_t maxAllocation,
                            TiffWarningListener* warnings)
{
    const OpenOptions options = MakeOpenOptions(maxAllocation, warnings);
    TIFF* tiff = options != nullptr ? TIFFFdOpenExt(descriptor, "image", mode, options.get()) : nullptr;
    // The descriptor is closed here when libtiff cannot open it, so the caller never has to close
    // it.
    if (tiff == nullptr)
        close(descriptor);
    return TiffFile(tiff);
}

TiffFile OpenTiffReader(int descriptor, uint64_t maxAllocation, TiffReads& reads,
                        TiffWarningListener* warnings)
{
    const OpenOptions options = MakeOpenOptions(maxAllocation, warnings);
    if (options == nullptr)
    {
        close(descriptor);
        return nullptr;
    }
    // Its position starts at 0, with the descriptor's offset assumed to be at the start of the
    // file. Once the open succeeds, CloseFile owns it.
    auto* file = new ReaderFile{descriptor, &reads};
    // "D": strip and tile tables wait for their first use; "m": read, never mapped.
    TIFF* tiff = TIFFClientOpenExt("image", "rmD", file, ReadFile, RefuseWrite, SeekFile, CloseFile, FileSize,
                                   MapNothing, UnmapNothing, options.get());
    // On failure, this function closes the descriptor and frees the ReaderFile itself.
    if (tiff == nullptr)
    {
        close(descriptor);
        delete file;
        return nullptr;
    }
    // Those who read the file beside libtiff (the JPEG walks) find it there.
    TIFFSetFileno(tiff, descriptor);
    return TiffFile(tiff);
}

} // namespace imaging
