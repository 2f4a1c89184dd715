#include "platform/imaging/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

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
    switch (error)
    {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return ImagingStatus::CannotOpenForWriting;
    default:
        return ImagingStatus::WriteFailed;
    }
}

// Write permission bits count even for a user who could override them: a read-only file or
// folder is one the owner asked us to leave alone.
bool Writable(const std::string& path, const struct stat& status)
{
    return (status.st_mode & kWriteBits) != 0 && access(path.c_str(), W_OK) == 0;
}

// Read rather than set and restored: umask() changes it for every thread in between.
unsigned CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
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
        if (!Writable(resolved, status))
            return ImagingStatus::CannotOpenForWriting;
    }
    else if (errno != ENOENT)
        return ImagingStatus::CannotOpenForWriting;
    struct stat folderStatus;
    const std::string folder = FolderOf(resolved);
    if (stat(folder.c_str(), &folderStatus) != 0 || !Writable(folder, folderStatus))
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
    const unsigned mode = exists ? status.st_mode & kPermissionBits : 0666 & ~CurrentUmask();
    replacement.reset(new FileReplacement(resolved, newPath, std::move(stream), exists, mode,
                                          exists ? status.st_uid : 0, exists ? status.st_gid : 0));
    return ImagingStatus::Ok;
}

ImagingStatus FileReplacement::ReadContent(std::vector<uint8_t>& bytes, uint64_t maxBytes)
{
    std::FILE* stream = stream_.get();
    if (stream == nullptr || std::fflush(stream) != 0 || std::fseek(stream, 0, SEEK_END) != 0)
        return ImagingStatus::WriteFailed;
    const long size = std::ftell(stream);
    if (size < 0 || std::fseek(stream, 0, SEEK_SET) != 0)
        return ImagingStatus::WriteFailed;
    if (static_cast<uint64_t>(size) > maxBytes)
        return ImagingStatus::OutOfMemory;
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        return ImagingStatus::WriteFailed;
    return ImagingStatus::Ok;
}

ImagingStatus FileReplacement::RewriteContent(const std::vector<uint8_t>& bytes)
{
    std::FILE* stream = stream_.get();
    if (stream == nullptr || std::fflush(stream) != 0 || std::fseek(stream, 0, SEEK_SET) != 0 ||
        ftruncate(fileno(stream), 0) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0)
        return ImagingStatus::WriteFailed;
    return ImagingStatus::Ok;
}

ImagingStatus FileReplacement::Commit()
{
    std::FILE* stream = stream_.get();
    if (committed_ || stream == nullptr)
        return ImagingStatus::InvalidArgument;
    const int descriptor = fileno(stream);
    if (targetExisted_ && fchown(descriptor, targetOwner_, targetGroup_) != 0)
    {
        // Only root may give the file away; keeping our own ownership is fine.
    }
    const bool flushed = std::fflush(stream) == 0 && std::ferror(stream) == 0 &&
                         fchmod(descriptor, targetMode_) == 0 && fsync(descriptor) == 0;
    const bool closed = std::fclose(stream_.release()) == 0;
    if (!flushed || !closed || rename(newPath_.c_str(), target_.c_str()) != 0)
        return ImagingStatus::WriteFailed;
    committed_ = true;
    SyncFolder(FolderOf(target_));
    return ImagingStatus::Ok;
}

} // namespace imaging
