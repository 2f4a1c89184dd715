// A folder holds files of other programs and of the user beside the new files that killed
// replacements left: only what is provably ours, unheld, is ever removed.

#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/LockAndPermissionFaults.h"
#include "platform/imaging/tests/NamingFaults.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

enum class EntryKind
{
    File,
    HeldFile,          // locked, as a running replacement holds its new file
    RecordLockedFile,  // a POSIX lock on one byte, held by another process
    ReadLockedFile,    // a shared POSIX lock, as a reader takes, held by another process
    LockfLockedFile,   // lockf, held by another process
    DescriptionLocked, // an open-file-description lock, held by another process
    OtherUsersFile,
    Link,
    Pipe,
};

struct FolderEntry
{
    const char* name;
    EntryKind kind;
    bool leftOver;
};

// Beside photo.png and notes.txt, files of their own, and the folder album.
constexpr FolderEntry kEntries[] = {
    {".photo.png.lumora-a1B2c3", EntryKind::File, true}, // what a killed replacement left
    {".notes.txt.lumora-000000", EntryKind::File, true},
    {".photo.png.a1B2c3", EntryKind::File, false}, // rsync's copy of photo.png while it updates it
    {".notes.txt.backup", EntryKind::File, false}, // a user's backup
    {".photo.png.lumora-held00", EntryKind::HeldFile, false},
    {".photo.png.lumora-fcntl0", EntryKind::RecordLockedFile, false},
    {".photo.png.lumora-rdlck0", EntryKind::ReadLockedFile, false},
    {".photo.png.lumora-lockf0", EntryKind::LockfLockedFile, false},
    {".photo.png.lumora-ofd000", EntryKind::DescriptionLocked, false},
    {".photo.png.lumora-their5", EntryKind::OtherUsersFile, false},
    {".photo.png.lumora-link00", EntryKind::Link, false}, // to notes.txt
    {".photo.png.lumora-pipe00", EntryKind::Pipe, false},
    {".album.lumora-a1B2c3", EntryKind::File, false},    // beside a folder, never replaced
    {".gone.png.lumora-a1B2c3", EntryKind::File, false}, // beside no file
    {".photo.png.lumora-a1B2c", EntryKind::File, false}, // names not quite ours
    {".photo.png.lumora-a1-2c3", EntryKind::File, false},
    {"photo.png.lumora-a1B2c3", EntryKind::File, false},
};

class LeftOverFolder
{
public:
    LeftOverFolder()
    {
        testing::WritePng(folder_.File("photo.png"), {});
        testing::WriteBytes(folder_.File("notes.txt"), {1});
        std::filesystem::create_directory(folder_.File("album"));
        for (const FolderEntry& entry : kEntries)
            if (Place(entry))
                placed_.push_back(entry);
        HoldRecordLocksInAChild();
    }
    ~LeftOverFolder()
    {
        for (const int descriptor : held_)
            close(descriptor);
        if (lockHolder_ > 0)
        {
            kill(lockHolder_, SIGKILL);
            waitpid(lockHolder_, nullptr, 0);
        }
    }
    LeftOverFolder(const LeftOverFolder&) = delete;
    LeftOverFolder& operator=(const LeftOverFolder&) = delete;

    const ScratchFolder& Folder() const { return folder_; }
    // The entries this user could make: another user's file needs root.
    const std::vector<FolderEntry>& Placed() const { return placed_; }

private:
    bool Place(const FolderEntry& entry)
    {
        const std::string path = folder_.File(entry.name);
        switch (entry.kind)
        {
        case EntryKind::File:
            testing::WriteBytes(path, {1, 2, 3});
            return true;
        case EntryKind::HeldFile:
        {
            testing::WriteBytes(path, {1, 2, 3});
            const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            held_.push_back(descriptor);
            return descriptor >= 0 && flock(descriptor, LOCK_EX) == 0;
        }
        case EntryKind::RecordLockedFile:
        case EntryKind::ReadLockedFile:
        case EntryKind::LockfLockedFile:
        case EntryKind::DescriptionLocked:
            testing::WriteBytes(path, {1, 2, 3});
            return true;
        case EntryKind::OtherUsersFile:
            testing::WriteBytes(path, {1, 2, 3});
            if (chown(path.c_str(), geteuid() + 1, getegid()) == 0)
                return true;
            std::filesystem::remove(path);
            return false;
        case EntryKind::Link:
            std::filesystem::create_symlink(folder_.File("notes.txt"), path);
            return true;
        case EntryKind::Pipe:
            return mkfifo(path.c_str(), 0600) == 0;
        }
        return false;
    }

    // Record locks belong to a process, and any close of the file by it drops them: they are held
    // where the clean-up's own opening and closing cannot reach them, as another program holds
    // them. Returns once every lock is taken.
    void HoldRecordLocksInAChild()
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        lockHolder_ = fork();
        ASSERT_GE(lockHolder_, 0);
        if (lockHolder_ == 0)
        {
            close(ready[0]);
            bool locked = true;
            for (const FolderEntry& entry : kEntries)
                locked = locked && TakeRecordLock(entry);
            const char answer = locked ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char answer = 0;
        EXPECT_EQ(read(ready[0], &answer, 1), 1);
        close(ready[0]);
        EXPECT_EQ(answer, 'y');
    }

    bool TakeRecordLock(const FolderEntry& entry) const
    {
        if (entry.kind != EntryKind::RecordLockedFile && entry.kind != EntryKind::ReadLockedFile &&
            entry.kind != EntryKind::LockfLockedFile && entry.kind != EntryKind::DescriptionLocked)
            return true;
        const int descriptor = open(folder_.File(entry.name).c_str(), O_RDWR | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        if (entry.kind == EntryKind::LockfLockedFile)
            return lockf(descriptor, F_TLOCK, 0) == 0;
        struct flock lock = {};
        lock.l_type = entry.kind == EntryKind::ReadLockedFile ? F_RDLCK : F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 1;
        lock.l_len = 1;
        return fcntl(descriptor, entry.kind == EntryKind::DescriptionLocked ? F_OFD_SETLK : F_SETLK, &lock) ==
               0;
    }

    ScratchFolder folder_;
    std::vector<FolderEntry> placed_;
    std::vector<int> held_;
    pid_t lockHolder_ = -1;
};

bool Exists(const std::string& path)
{
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// Opening an image clears its folder; replacing a file clears what was left beside that file.
TEST(LeftOverRemoval, OnlyOurUnheldLeftOversGo)
{
    for (const bool byTheNextReplacement : {false, true})
    {
        SCOPED_TRACE(byTheNextReplacement ? "next replacement of photo.png" : "folder cleared");
        const LeftOverFolder folder;
        const std::string photo = folder.Folder().File("photo.png");
        if (byTheNextReplacement)
        {
            std::unique_ptr<FileReplacement> replacement;
            ASSERT_EQ(FileReplacement::Begin(photo, replacement), ImagingStatus::Ok);
        }
        else
            FileReplacement::RemoveLeftOversIn(folder.Folder().Path());

        for (const FolderEntry& entry : folder.Placed())
        {
            const std::string name = entry.name;
            const bool removed = entry.leftOver && (!byTheNextReplacement || name.starts_with(".photo.png."));
            EXPECT_EQ(Exists(folder.Folder().File(name)), !removed) << name;
        }
        for (const char* name : {"photo.png", "notes.txt", "album"})
            EXPECT_TRUE(Exists(folder.Folder().File(name))) << name;
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make; the other entries were checked";
}

// Another instance of the user, on another host sharing the folder, clears it just after a named
// new file is made and before it is locked: it takes the file for a left-over and removes it. The
// replacement makes another and succeeds.
TEST(LeftOverRemoval, ANewFileRemovedBeforeItsLockIsMadeAgain)
{
    ScratchFolder folder;
    const std::string photo = folder.File("photo.png");
    testing::WritePng(photo, {});
    const testing::NoUnnamedFiles namedFromTheStart;
    std::string removed;
    const testing::BeforeTheNextLock otherInstance(
        [&](int descriptor)
        {
            char path[4096] = {};
            if (readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof path - 1) > 0)
                removed = path;
            const pid_t child = fork();
            if (child == 0)
            {
                FileReplacement::RemoveLeftOversIn(folder.Path().string());
                _exit(0);
            }
            waitpid(child, nullptr, 0);
        });

    std::unique_ptr<FileReplacement> replacement;
    ASSERT_EQ(FileReplacement::Begin(photo, replacement), ImagingStatus::Ok);
    ASSERT_FALSE(removed.empty());
    EXPECT_FALSE(Exists(removed)) << "the other instance's clean-up took the first new file";
    const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), replacement->Stream()), bytes.size());
    EXPECT_EQ(replacement->Commit(), ImagingStatus::Ok);
    replacement.reset();
    EXPECT_EQ(testing::ReadBytes(photo), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

} // namespace
} // namespace imaging
