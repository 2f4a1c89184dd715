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

// Stamps of files, the oldest forgotten past kRemembered; any thread may ask and add.
class RememberedFiles
{
public:
    bool Holds(const FileStamp& file)
    {
        std::lock_guard lock(mutex_);
        return std::find(files_.begin(), files_.end(), file) != files_.end();
    }

    void Add(const FileStamp& file)
    {
        std::lock_guard lock(mutex_);
        if (std::find(files_.begin(), files_.end(), file) != files_.end())
            return;
        if (files_.size() == kRemembered)
            files_.pop_front();
        files_.push_back(file);
    }

private:
    std::mutex mutex_;
    std::deque<FileStamp> files_;
};

RememberedFiles& Proven()
{
    static RememberedFiles files;
    return files;
}

RememberedFiles& HeardClean()
{
    static RememberedFiles files;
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
    return Proven().Holds(file);
}

void RememberProvenFile(const FileStamp& file)
{
    Proven().Add(file);
}

bool IsHeardCleanFile(const FileStamp& file)
{
    return HeardClean().Holds(file);
}

void RememberHeardCleanFile(const FileStamp& file)
{
    HeardClean().Add(file);
}

} // namespace imaging
