#include "platform/imaging/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace imaging
{

namespace
{
constexpr unsigned kPermissionBits = 07777;
constexpr unsigned kWriteBits = 0222;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ImagingStatus StatusOfCreateError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? ImagingStatus::CannotOpenForWriting
                                                               : ImagingStatus::WriteFailed;
}

bool SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    close(descriptor);
    return synced;
}
} // namespace

FileReplacement::FileReplacement(std::string target, std::string newPath, StdioFile stream,
                                 bool targetExisted, unsigned targetMode, unsigned targetOwner,
                                 unsigned targetGroup)
    : target_(std::move(target)), newPath_(std::move(newPath)), stream_(std::move(stream)),
      targetExisted_(targetExisted), targetMode_(targetMode), targetOwner_(targetOwner),
      targetGroup_(targetGroup)
{
}

FileReplacement::~FileReplacement()
{
    stream_.reset();
    if (!committed_)
        unlink(newPath_.c_str());
}

ImagingStatus FileReplacement::Begin(const std::string& target, std::unique_ptr<FileReplacement>& replacement)
{
    std::string resolved = target;
    struct stat status;
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists)
    {
        // The rename must replace the file itself, not a link that points at it.
        char buffer[PATH_MAX];
        if (!S_ISREG(status.st_mode) || realpath(target.c_str(), buffer) == nullptr)
            return ImagingStatus::CannotOpenForWriting;
        resolved = buffer;
        // Write permission bits count even for a user who could override them: a read-only
        // file is one the owner asked us to leave alone.
        if ((status.st_mode & kWriteBits) == 0 || access(resolved.c_str(), W_OK) != 0)
            return ImagingStatus::CannotOpenForWriting;
    }
    else if (errno != ENOENT)
        return ImagingStatus::CannotOpenForWriting;

    std::string newPath = FolderOf(resolved) + "/." + NameOf(resolved) + ".XXXXXX";
    // mkstemp creates the file exclusively with mode 0600, never through an existing link.
    const int descriptor = mkostemp(newPath.data(), O_CLOEXEC);
    if (descriptor < 0)
        return StatusOfCreateError(errno);
    StdioFile stream(fdopen(descriptor, "w+b"));
    if (stream == nullptr)
    {
        close(descriptor);
        unlink(newPath.c_str());
        return ImagingStatus::WriteFailed;
    }
    const mode_t mask = umask(0);
    umask(mask);
    const unsigned mode = exists ? status.st_mode & kPermissionBits : 0666 & ~mask;
    replacement.reset(new FileReplacement(resolved, newPath, std::move(stream), exists, mode,
                                          exists ? status.st_uid : 0, exists ? status.st_gid : 0));
    return ImagingStatus::Ok;
}

ImagingStatus FileReplacement::FinishWriting()
{
    if (stream_ == nullptr)
        return ImagingStatus::Ok;
    const bool flushed = std::fflush(stream_.get()) == 0 && std::ferror(stream_.get()) == 0;
    const bool closed = std::fclose(stream_.release()) == 0;
    return flushed && closed ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
}

ImagingStatus FileReplacement::Commit()
{
    if (committed_)
        return ImagingStatus::InvalidArgument;
    if (FinishWriting() != ImagingStatus::Ok)
        return ImagingStatus::WriteFailed;
    // The new file may have been rewritten by path since, so it is opened again to flush it.
    const int descriptor = open(newPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return ImagingStatus::WriteFailed;
    if (targetExisted_ && fchown(descriptor, targetOwner_, targetGroup_) != 0)
    {
        // Only the owner or root may give the file away; keeping our own ownership is fine.
    }
    const bool ready = fchmod(descriptor, targetMode_) == 0 && fsync(descriptor) == 0;
    close(descriptor);
    if (!ready || rename(newPath_.c_str(), target_.c_str()) != 0)
        return ImagingStatus::WriteFailed;
    committed_ = true;
    SyncFolder(FolderOf(target_));
    return ImagingStatus::Ok;
}

} // namespace imaging
