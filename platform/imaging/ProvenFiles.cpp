#include "platform/imaging/ProvenFiles.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace imaging
{

namespace
{
// Each load proves its own working copy once: a few hundred cover every image a session holds.
constexpr size_t kRemembered = 512;

std::mutex provenMutex;
std::deque<FileStamp>& Remembered()
{
    static std::deque<FileStamp> files;
    return files;
}
} // namespace

FileStamp StampOf(const struct stat& status)
{
    return {uint64_t(status.st_dev),        uint64_t(status.st_ino),         int64_t(status.st_size),
            int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec), int64_t(status.st_ctim.tv_sec),
            int64_t(status.st_ctim.tv_nsec)};
}

bool IsProvenFile(const FileStamp& file)
{
    std::lock_guard lock(provenMutex);
    const std::deque<FileStamp>& files = Remembered();
    return std::find(files.begin(), files.end(), file) != files.end();
}

void RememberProvenFile(const FileStamp& file)
{
    std::lock_guard lock(provenMutex);
    std::deque<FileStamp>& files = Remembered();
    if (std::find(files.begin(), files.end(), file) != files.end())
        return;
    if (files.size() == kRemembered)
        files.pop_front();
    files.push_back(file);
}

} // namespace imaging
