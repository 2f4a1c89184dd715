#include "platform/imaging/FileReplacement.h"

#include "platform/imaging/ExtendedAttributes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace imaging
{

namespace
{
constexpr unsigned kPermissionBits = 07777;
constexpr unsigned kWriteBits = 0222;
// As many as the system follows in one path.
constexpr int kMostLinksFollowed = 40;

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

// New files are named "." + the target's name + our tag + six letters or digits, as mkostemp
// makes them. Without the tag the name would be the one rsync gives the copy it is writing, or
// a user's backup such as ".photo.jpg.before", and a clean-up would delete them.
constexpr std::string_view kNewFileTag = ".lumora-";
constexpr size_t kSuffixLength = 6;
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string NewFilePrefix(std::string_view targetName)
{
    return "." + std::string(targetName) + std::string(kNewFileTag);
}

bool IsNewFileName(std::string_view name, std::string_view prefix)
{
    return name.size() == prefix.size() + kSuffixLength && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char letter) { return kSuffixLetters.find(letter) != std::string_view::npos; });
}

std::string RandomSuffix()
{
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, kSuffixLetters.size() - 1);
    std::string suffix(kSuffixLength, ' ');
    for (char& letter : suffix)
        letter = kSuffixLetters[pick(source)];
    return suffix;
}

// The file a name of ours is the new file of, in the folder: "photo.jpg" for
// ".photo.jpg.lumora-a1B2c3".
std::string_view TargetOfNewFileName(std::string_view name)
{
    const size_t decoration = 1 + kNewFileTag.size() + kSuffixLength;
    if (name.size() <= decoration || name.front() != '.')
        return {};
    const std::string_view target = name.substr(1, name.size() - decoration);
    return IsNewFileName(name, NewFilePrefix(target)) ? target : std::string_view();
}

// Whether a record lock of any kind, POSIX (fcntl, lockf) or open-file-description, is held on
// any part of the file. Such a lock conflicts with the one asked about here even when this
// process holds it.
bool HoldsRecordLock(int descriptor)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(descriptor, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// A replacement holds a lock on its new file until the rename; a named new file of ours that
// nobody holds, by any kind of lock, was left by a process that was killed.
void RemoveIfLeftOver(int folder, const char* name)
{
    const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        flock(descriptor, LOCK_EX | LOCK_NB) == 0 && !HoldsRecordLock(descriptor))
        unlinkat(folder, name, 0);
    close(descriptor);
}

// Removes the left-over new files in the folder whose names `isLeftOver` accepts.
template <typename Accept> void RemoveLeftOvers(const std::string& folder, Accept isLeftOver)
{
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries))
        if (isLeftOver(dirfd(entries), std::string_view(entry->d_name)))
            RemoveIfLeftOver(dirfd(entries), entry->d_name);
    closedir(entries);
}

void RemoveStaleNewFiles(const std::string& folder, const std::string& target)
{
    const std::string prefix = NewFilePrefix(NameOf(target));
    RemoveLeftOvers(folder, [&](int, std::string_view name) { return IsNewFileName(name, prefix); });
}

// A file without a name, which vanishes with the process, where the file system offers one;
// its /proc path lets us open and name it later.
int OpenUnnamed(const std::string& folder, std::string& path)
{
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return -1;
    path = "/proc/self/fd/" + std::to_string(descriptor);
    if (access(path.c_str(), W_OK) != 0)
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// Naming a file in the folder, refused by the folder's permissions or a read-only file system.
ImagingStatus StatusOfNamingError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? ImagingStatus::FolderNotWritable
                                                               : StatusOfWriteError(error);
}

// Creating a file in the folder, which may also be gone.
ImagingStatus StatusOfCreateError(int error)
{
    return error == ENOENT || error == ENOTDIR ? ImagingStatus::FolderNotWritable
                                               : StatusOfNamingError(error);
}

// Giving the new file a permission or an attribute of the original: only the disk's room is a
// cause of its own.
ImagingStatus StatusOfAttributeError(int error)
{
    const ImagingStatus status = StatusOfWriteError(error);
    return status == ImagingStatus::NoSpace ? status : ImagingStatus::AttributesNotKept;
}

// Whether this user may give a file of the user's own this owner and group: then only the file
// system can have refused them.
bool MayGiveOwnerAndGroup(const struct stat& status)
{
    if (status.st_uid != geteuid())
        return false;
    if (status.st_gid == getegid())
        return true;
    std::vector<gid_t> groups(size_t(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(int(groups.size()), groups.data());
    return count > 0 &&
           std::find(groups.begin(), groups.begin() + count, status.st_gid) != groups.begin() + count;
}

bool SameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether the name still leads to the open file.
bool StillNamed(int descriptor, const std::string& path)
{
    struct stat open;
    struct stat named;
    return fstat(descriptor, &open) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(open, named);
}

// A new file for the replacement, locked before any clean-up can take it for a left-over: an
// unnamed one where the file system offers it, else one named with the prefix.
ImagingStatus CreateLockedNewFile(const std::string& folder, const std::string& prefix, int& descriptor,
                                  std::string& path, bool& named)
{
    descriptor = OpenUnnamed(folder, path);
    named = descriptor < 0;
    // A named file is seen before it is locked: a clean-up of another instance of the user, on
    // another host sharing the folder, may remove it in between. Once locked it is safe, so one
    // that lost its name is made again.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (named)
        {
            path = prefix + "XXXXXX";
            // mkstemp creates the file exclusively with mode 0600, never through an existing link.
            descriptor = mkostemp(path.data(), O_CLOEXEC);
            if (descriptor < 0)
                return StatusOfCreateError(errno);
        }
        if (flock(descriptor, LOCK_EX) != 0)
        {
            const int error = errno;
            if (named)
                unlink(path.c_str());
            close(descriptor);
            return StatusOfWriteError(error);
        }
        if (!named || StillNamed(descriptor, path))
            return ImagingStatus::Ok;
        close(descriptor);
    }
    return ImagingStatus::WriteFailed;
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

// A descriptor closed when it goes, unless handed on.
struct ClosedOnExit
{
    int descriptor = -1;

    ClosedOnExit() = default;
    ClosedOnExit(const ClosedOnExit&) = delete;
    ClosedOnExit& operator=(const ClosedOnExit&) = delete;
    ~ClosedOnExit()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    int Release() { return std::exchange(descriptor, -1); }
};

// The end of a chain of symbolic links that leads to no file: the name the file they name is made
// under, in its folder as it really is, so that the links stay. Empty when the chain is too long
// or its end cannot be a file's name.
std::string EndOfDanglingLinks(std::string path)
{
    for (int followed = 0;; ++followed)
    {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0)
        {
            const std::string name = NameOf(path);
            char folder[PATH_MAX];
            if (errno != ENOENT || name.empty() || name == "." || name == ".." ||
                realpath(FolderOf(path).c_str(), folder) == nullptr)
                return {};
            return (std::string_view(folder) == "/" ? "" : std::string(folder)) + "/" + name;
        }
        if (!S_ISLNK(status.st_mode) || followed == kMostLinksFollowed)
            return {};
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || size_t(length) >= link.size())
            return {};
        link.resize(size_t(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
}

// The file a replacement takes the place of, followed through symbolic links, and its folder.
struct ReplacedFile
{
    std::string path;
    ClosedOnExit original; // open when the file exists
    struct stat status = {};
};

ImagingStatus OpenReplacedFile(const std::string& target, ReplacedFile& replaced)
{
    replaced.path = target;
    if (stat(target.c_str(), &replaced.status) == 0)
    {
        // The rename must replace the file itself, not a link that points at it; what the file
        // has is taken from it as opened here, never through a link put in its place.
        char buffer[PATH_MAX];
        if (realpath(target.c_str(), buffer) == nullptr)
            return ImagingStatus::CannotOpenForWriting;
        replaced.path = buffer;
        replaced.original.descriptor =
            open(replaced.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (replaced.original.descriptor < 0 || fstat(replaced.original.descriptor, &replaced.status) != 0 ||
            !S_ISREG(replaced.status.st_mode) || !Writable(replaced.path, replaced.status))
            return ImagingStatus::CannotOpenForWriting;
    }
    else if (const int cause = errno; cause != ENOENT && cause != ELOOP)
        return ImagingStatus::CannotOpenForWriting;
    else if (struct stat link; lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    {
        // A link to no file: the file it names is made, and the link stays. A chain longer than
        // the walk follows, or a loop, is refused there.
        replaced.path = EndOfDanglingLinks(target);
        if (replaced.path.empty())
            return ImagingStatus::CannotOpenForWriting;
    }
    else if (cause == ELOOP)
        return ImagingStatus::CannotOpenForWriting;
    struct stat folderStatus;
    const std::string folder = FolderOf(replaced.path);
    if (stat(folder.c_str(), &folderStatus) != 0 || !Writable(folder, folderStatus))
        return ImagingStatus::FolderNotWritable;
    return ImagingStatus::Ok;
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

FileReplacement::FileReplacement(std::string target, int original, std::string newPath, bool named,
                                 StdioFile stream, unsigned newMode)
    : target_(std::move(target)), original_(original), newPath_(std::move(newPath)), named_(named),
      stream_(std::move(stream)), newMode_(newMode)
{
}

FileReplacement::~FileReplacement()
{
    // Removed while still locked, so that no other replacement takes it for a stale one.
    if (!committed_ && named_)
        unlink(newPath_.c_str());
    stream_.reset();
    if (original_ >= 0)
        close(original_);
}

void FileReplacement::RemoveLeftOversIn(const std::string& folder)
{
    RemoveLeftOvers(folder,
                    [](int descriptor, std::string_view name)
                    {
                        const std::string target(TargetOfNewFileName(name));
                        struct stat status;
                        return !target.empty() &&
                               fstatat(descriptor, target.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                               S_ISREG(status.st_mode);
                    });
}

ImagingStatus FileReplacement::Begin(const std::string& target, std::unique_ptr<FileReplacement>& replacement)
{
    ReplacedFile replaced;
    if (const ImagingStatus opened = OpenReplacedFile(target, replaced); opened != ImagingStatus::Ok)
        return opened;
    const std::string& resolved = replaced.path;
    const std::string folder = FolderOf(resolved);

    RemoveStaleNewFiles(folder, resolved);
    int descriptor = -1;
    std::string newPath;
    bool named = false;
    if (const ImagingStatus created = CreateLockedNewFile(
            folder, folder + "/" + NewFilePrefix(NameOf(resolved)), descriptor, newPath, named);
        created != ImagingStatus::Ok)
        return created;
    StdioFile stream(fdopen(descriptor, "w+b"));
    if (stream == nullptr)
    {
        const int error = errno;
        if (named)
            unlink(newPath.c_str());
        close(descriptor);
        return StatusOfWriteError(error);
    }
    replacement.reset(new FileReplacement(resolved, replaced.original.Release(), newPath, named,
                                          std::move(stream), 0666 & ~CurrentUmask()));
    return ImagingStatus::Ok;
}

ImagingStatus FileReplacement::Check(const std::string& target)
{
    ReplacedFile replaced;
    if (const ImagingStatus opened = OpenReplacedFile(target, replaced); opened != ImagingStatus::Ok)
        return opened;
    if (replaced.original.descriptor < 0)
        return ImagingStatus::Ok;
    ReplacementLosses losses;
    losses.owner = geteuid() != 0 && !MayGiveOwnerAndGroup(replaced.status);
    losses.links = replaced.status.st_nlink > 1;
    return losses.Any() ? StatusOfLosses(losses) : ImagingStatus::Ok;
}

bool FileReplacement::LinkBesideTarget()
{
    const std::string prefix = FolderOf(target_) + "/" + NewFilePrefix(NameOf(target_));
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string name = prefix + RandomSuffix();
        if (linkat(AT_FDCWD, newPath_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        {
            newPath_ = std::move(name);
            named_ = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

ImagingStatus FileReplacement::FinishNewFile(ReplacementLosses& losses)
{
    const int descriptor = fileno(stream_.get());
    // The original as it is now, while its name still leads to it; one deleted since the
    // beginning has nothing left to keep but its permissions, and the new file is written anew.
    struct stat original = {};
    struct stat named;
    bool present = false;
    if (original_ >= 0)
    {
        if (fstat(original_, &original) != 0)
            return StatusOfAttributeError(errno);
        present = lstat(target_.c_str(), &named) == 0;
        if (!present && errno != ENOENT)
            return StatusOfAttributeError(errno);
        if (present && !SameFile(original, named))
            return ImagingStatus::TargetReplaced;
    }
    if (present)
    {
        // Owner and group first: a change of owner clears the set-user and set-group bits, and the
        // mode comes last, so that it and the ACL's mask end as the original's.
        if (fchown(descriptor, original.st_uid, original.st_gid) != 0)
        {
            // Another user's file keeps at least its group where this user may give it. What the
            // new file ends with counts: a refusal of the owner and group it already has loses
            // nothing.
            if (fchown(descriptor, uid_t(-1), original.st_gid) != 0)
            {
                // The new file keeps the user's group, which the question about the owner covers.
            }
            struct stat made;
            if (fstat(descriptor, &made) != 0)
                return StatusOfAttributeError(errno);
            losses.owner = made.st_uid != original.st_uid || made.st_gid != original.st_gid;
        }
        losses.ownerRefused = losses.owner && MayGiveOwnerAndGroup(original);
        if (const int error = CopyExtendedAttributes(original_, descriptor); error != 0)
            return StatusOfAttributeError(error);
        losses.links = original.st_nlink > 1;
    }
    if (fchmod(descriptor, original_ >= 0 ? original.st_mode & kPermissionBits : newMode_) != 0)
        return StatusOfAttributeError(errno);
    return fsync(descriptor) == 0 ? ImagingStatus::Ok : StatusOfWriteError(errno);
}

ImagingStatus FileReplacement::Commit()
{
    if (committed_ || stream_ == nullptr)
        return ImagingStatus::InvalidArgument;
    std::FILE* stream = stream_.get();
    errno = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0)
        return StatusOfWriteError(errno);
    ReplacementLosses losses;
    if (const ImagingStatus finished = FinishNewFile(losses); finished != ImagingStatus::Ok)
        return finished;
    // After the flush, which may take long: a change made meanwhile is seen.
    if (checkBeforeRename_ && !checkBeforeRename_())
        return ImagingStatus::TargetChanged;
    if (losses.Any() && !(mayLoseOwnerOrLinks_ && mayLoseOwnerOrLinks_(losses)))
        return StatusOfLosses(losses);
    if (original_ < 0)
    {
        // A file made anew takes its name only while no other file has it, as O_EXCL would.
        if (linkat(AT_FDCWD, newPath_.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return errno == EEXIST ? ImagingStatus::TargetReplaced : StatusOfCreateError(errno);
        if (named_)
            unlink(newPath_.c_str());
    }
    else
    {
        if (!named_ && !LinkBesideTarget())
            return StatusOfCreateError(errno);
        if (rename(newPath_.c_str(), target_.c_str()) != 0)
            return StatusOfNamingError(errno);
    }
    committed_ = true;
    stream_.reset();
    return SyncFolder(FolderOf(target_)) ? ImagingStatus::Ok : ImagingStatus::NotKnownOnDisk;
}

} // namespace imaging
