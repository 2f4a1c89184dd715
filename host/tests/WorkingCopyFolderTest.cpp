#include "host/WorkingCopyFolder.h"
#include "host/tests/HostTestFiles.h"
#include "platform/testing/SmallFileSystem.h"
#include "qor/tests/support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// What a folder holds, by name; nothing when it is no folder.
std::vector<std::string> EntriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code unreadable;
    if (!fs::is_directory(fs::symlink_status(folder)))
        return names;
    for (const auto& entry : fs::directory_iterator(folder, unreadable))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

bool IsLocked(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}
} // namespace

// A start removes the folders of killed runs, and nothing it cannot prove is one: a folder that
// holds copies goes to the remover, or where it cannot be started, is removed by the start itself.
TEST_F(HostTest, AStartRemovesOnlyTheWorkingCopyFoldersOfRunsThatAreGone)
{
    const struct
    {
        const char* what;
        std::string remover;
    } removers[] = {{"by the remover", LUMORA_REMOVER}, {"by the start", scratch_.File("no-remover")}};
    for (const auto& r : removers)
    {
        SCOPED_TRACE(r.what);
        const fs::path tmp = scratch_.File(std::string("tmp ") + r.what);
        fs::create_directory(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const fs::path elsewhere = tmp / "elsewhere";
        auto folder = [&](const std::string& name, fs::perms mode = fs::perms::owner_all)
        {
            fs::create_directory(tmp / name);
            std::ofstream(tmp / name / "QorSoftLMR4242_0.jpg") << "copy";
            fs::permissions(tmp / name, mode);
            return true;
        };
        WorkingCopyFolder live;
        ASSERT_FALSE(live.Path().empty());
        std::ofstream(fs::path(live.Path()) / "QorSoftLMR1_0.jpg") << "copy";

        const struct
        {
            std::string name;
            std::function<bool()> make;
            bool removed;
        } cases[] = {
            {"lumora-copies-abc123", [&] { return folder("lumora-copies-abc123"); }, true},
            {"lumora-copies-empty0",
             [&]
             {
                 fs::create_directory(tmp / "lumora-copies-empty0");
                 fs::permissions(tmp / "lumora-copies-empty0", fs::perms::owner_all);
                 return true;
             },
             true},
            {fs::path(live.Path()).filename().string(), [] { return true; }, false},
            {"lumora-copies-open00",
             [&] { return folder("lumora-copies-open00", fs::perms::owner_all | fs::perms::group_exec); },
             false},
            {"lumora-copies-notes0",
             [&]
             {
                 folder("lumora-copies-notes0");
                 return static_cast<bool>(std::ofstream(tmp / "lumora-copies-notes0" / "notes.txt")
                                          << "mine");
             },
             false},
            {"lumora-copies-nested",
             [&]
             {
                 fs::create_directories(tmp / "lumora-copies-nested" / "QorSoftLMR1_1");
                 return folder("lumora-copies-nested");
             },
             false},
            {"lumora-copies-link00",
             [&]
             {
                 folder("elsewhere");
                 fs::create_directory_symlink(elsewhere, tmp / "lumora-copies-link00");
                 return true;
             },
             false},
            {"lumora-copies-others",
             [&]
             {
                 return folder("lumora-copies-others") &&
                        chown((tmp / "lumora-copies-others").c_str(), 65534, 65534) == 0;
             },
             false},
            {"lumora-copies-longer0", [&] { return folder("lumora-copies-longer0"); }, false},
            {"lumora-abc123", [&] { return folder("lumora-abc123"); }, false},
        };
        std::vector<bool> made;
        std::vector<std::vector<std::string>> held;
        for (const auto& c : cases)
        {
            made.push_back(c.make());
            held.push_back(EntriesOf(tmp / c.name));
        }
        const std::vector<std::string> heldElsewhere = EntriesOf(elsewhere);
        RemoveAbandonedWorkingCopyFolders(r.remover);
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            if (!made[i])
            {
                std::cout << "skipped (needs privileges): " << cases[i].name << "\n";
                continue;
            }
            const fs::path path = tmp / cases[i].name;
            // A folder handed over stays locked until its remover is done with it.
            EXPECT_TRUE(WaitUntil([&] { return path == live.Path() || !IsLocked(path); })) << cases[i].name;
            EXPECT_EQ(!fs::exists(fs::symlink_status(path)), cases[i].removed) << cases[i].name;
            EXPECT_EQ(EntriesOf(path), cases[i].removed ? std::vector<std::string>{} : held[i])
                << cases[i].name << " keeps all it held";
        }
        EXPECT_EQ(EntriesOf(elsewhere), heldElsewhere);
    }
}

// A TMPDIR that cannot take the working copies gives way to the system's temporary folder, rather
// than refusing every photo.
TEST_F(HostTest, AnUnusableTemporaryDirectoryGivesWayToTheSystemsOwn)
{
    const std::string file = scratch_.File("file");
    std::ofstream(file) << "not a folder";
    const struct
    {
        const char* what;
        std::string tmpdir;
        std::string parent;
    } cases[] = {
        {"a folder of the user's", tmp_, tmp_},
        {"a missing folder", scratch_.File("missing"), "/tmp"},
        {"a regular file", file, "/tmp"},
        {"a relative path to a folder", ".", "/tmp"},
        {"empty", "", "/tmp"},
    };
    for (const auto& c : cases)
    {
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        EXPECT_EQ(WorkingCopyParent(), c.parent) << c.what;
    }

    // Even root may not write on a read-only file system.
    const std::string readOnly = scratch_.File("read-only");
    fs::create_directory(readOnly);
    const int result = testing_support::RunOnSmallFileSystem(
        readOnly, "1m",
        [&]
        {
            if (::mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return testing_support::kNoSmallFileSystem;
            ::setenv("TMPDIR", readOnly.c_str(), 1);
            return WorkingCopyParent() == "/tmp" ? 0 : 1;
        });
    if (result == testing_support::kNoSmallFileSystem)
        GTEST_SKIP() << "no read-only file system can be mounted here";
    EXPECT_EQ(result, 0) << "a read-only folder";
}

extern "C" int __real_unlink(const char* path);

namespace
{
std::atomic<uint64_t> unlinks{0};
} // namespace

// Counts this process's removals of files, the working copies' among them.
extern "C" int __wrap_unlink(const char* path)
{
    ++unlinks;
    return __real_unlink(path);
}

namespace
{
// What the stand-in remover reported of how it was started.
struct RemoverReport
{
    pid_t pid = 0;
    std::map<int, std::string> descriptors; // number, what it leads to
    std::string blocked;                    // the signals, in hexadecimal as /proc gives them
    std::string ignored;
};

std::optional<RemoverReport> AwaitReport(const std::string& folder)
{
    if (!WaitUntil([&] { return fs::exists(folder + ".report"); }))
        return std::nullopt;
    RemoverReport report;
    std::ifstream text(folder + ".report");
    for (std::string word; text >> word;)
    {
        if (word == "pid")
            text >> report.pid;
        else if (word == "fd")
        {
            int number = -1;
            text >> number;
            text >> report.descriptors[number];
        }
        else if (word == "SigBlk:")
            text >> report.blocked;
        else if (word == "SigIgn:")
            text >> report.ignored;
    }
    return report;
}

// The wait status of the remover once it ended.
int AwaitEnd(pid_t pid)
{
    int status = -1;
    EXPECT_TRUE(WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) > 0; })) << "the remover ends";
    return status;
}

// Whether `pid` is a child of this process, running or ended: one that ended stays in /proc, a zombie,
// until it is reaped.
bool IsChildOfThisProcess(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program's name, in parentheses, may hold anything: its state and its parent follow it.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return false;
    std::istringstream fields(line.substr(nameEnd + 1));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent == ::getpid();
}

// The signals glibc keeps for its threads, past the standard ones and below SIGRTMIN, as /proc
// gives signals: a program it starts ignores them until it makes a thread of its own.
uint64_t SignalsOfTheCLibrary()
{
    uint64_t signals = 0;
    for (int signal = 32; signal < SIGRTMIN; ++signal)
        signals |= uint64_t{1} << (signal - 1);
    return signals;
}

// Working copies of `bytes` each, named as the host names them.
std::vector<std::string> MakeCopies(const std::string& folder, std::size_t count, std::size_t bytes)
{
    std::vector<std::string> copies;
    const std::string data(bytes, 'x');
    for (std::size_t i = 0; i < count; ++i)
    {
        copies.push_back(folder + "/QorSoftLMR1_" + std::to_string(i) + ".jpg");
        std::ofstream(copies.back()) << data;
    }
    return copies;
}

bool AllExist(const std::vector<std::string>& paths)
{
    return std::ranges::all_of(paths, [](const std::string& path) { return fs::exists(path); });
}

// Started as the program starts its remover: the folder's lock as descriptor 3, /dev/null for the
// standard ones, no signal blocked.
void ExpectStartedAsTheProgramStartsIt(const RemoverReport& report, const std::string& path)
{
    EXPECT_TRUE(IsLocked(path)) << "the remover holds the folder's lock";
    const std::map<int, std::string> kept = {{0, "/dev/null"}, {1, "/dev/null"}, {2, "/dev/null"}, {3, path}};
    EXPECT_EQ(report.descriptors, kept);
    EXPECT_EQ(report.blocked, "0000000000000000");
}

// What a program may hold when its folder ends: descriptors left open across a start of another
// program, as a library may leave them, and signals blocked, ignored or handled.
class HeldAtTheEnd
{
public:
    HeldAtTheEnd()
    {
        stray_ = ::open("/dev/null", O_RDONLY);
        EXPECT_EQ(::pipe(pipe_), 0);
        sigset_t stops;
        ::sigemptyset(&stops);
        ::sigaddset(&stops, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &stops, &mask_);
        hangUp_ = ::signal(SIGHUP, SIG_IGN);
        interrupt_ = ::signal(SIGINT, [](int) {});
    }
    ~HeldAtTheEnd()
    {
        ::signal(SIGINT, interrupt_);
        ::signal(SIGHUP, hangUp_);
        ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        ::close(stray_);
    }

private:
    int stray_ = -1;
    int pipe_[2] = {-1, -1};
    sigset_t mask_;
    sighandler_t hangUp_;
    sighandler_t interrupt_;
};
} // namespace

// A folder's end hands the removal of sizeable copies to the remover and goes on at once: the
// remover holds the folder's lock until the copies and the folder are gone, keeps only that of the
// program's descriptors, and none of its signals' dispositions. Small copies are removed at once.
TEST_F(HostTest, AFolderEndsWithoutWaitingForTheRemovalOfSizeableCopies)
{
    constexpr std::size_t kSmall = 4096;
    const struct
    {
        const char* what;
        std::size_t count;
        std::size_t bytes;
        bool handedOver;
    } cases[] = {
        {"as many small copies as are removed here", WorkingCopyFolder::kCopiesRemovedHere, kSmall, false},
        {"one small copy more", WorkingCopyFolder::kCopiesRemovedHere + 1, kSmall, true},
        {"small copies of half the bytes removed here", 8, WorkingCopyFolder::kBytesRemovedHere / 16, false},
        {"one copy of more bytes", 1, WorkingCopyFolder::kBytesRemovedHere + kSmall, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto folder = std::make_unique<WorkingCopyFolder>(REMOVER_PROBE);
        const std::string path = folder->Path();
        ASSERT_FALSE(path.empty());
        const std::vector<std::string> copies = MakeCopies(path, c.count, c.bytes);
        const uint64_t before = unlinks;
        {
            HeldAtTheEnd held;
            folder->RemoveCopies(copies);
            folder.reset();
        }
        const uint64_t removedHere = unlinks - before;
        if (!c.handedOver)
        {
            EXPECT_EQ(removedHere, c.count);
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        EXPECT_EQ(removedHere, 0u);
        const std::optional<RemoverReport> report = AwaitReport(path);
        ASSERT_TRUE(report) << "the remover starts";
        // The remover waits for the word to go on: the end did not.
        EXPECT_TRUE(AllExist(copies));
        ExpectStartedAsTheProgramStartsIt(*report, path);
        EXPECT_EQ(std::stoull(report->ignored, nullptr, 16) & ~SignalsOfTheCLibrary(), 0u) << report->ignored;

        std::ofstream(path + ".go").close();
        const int status = AwaitEnd(report->pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_FALSE(fs::exists(path)) << "the copies and their folder go";
    }
}

// A stop ends the remover at once; a start meanwhile makes its own folder and leaves the locked one
// alone, and the next start removes what the remover left.
TEST_F(HostTest, ARemoverEndedByAStopLeavesItsCopiesToTheNextStart)
{
    auto folder = std::make_unique<WorkingCopyFolder>(REMOVER_PROBE);
    const std::string path = folder->Path();
    ASSERT_FALSE(path.empty());
    const std::vector<std::string> copies = MakeCopies(path, WorkingCopyFolder::kCopiesRemovedHere + 1, 16);
    folder->RemoveCopies(copies);
    folder.reset();
    const std::optional<RemoverReport> report = AwaitReport(path);
    ASSERT_TRUE(report) << "the remover starts";

    WorkingCopyFolder meanwhile;
    EXPECT_FALSE(meanwhile.Path().empty());
    EXPECT_NE(meanwhile.Path(), path);
    RemoveAbandonedWorkingCopyFolders();
    EXPECT_TRUE(AllExist(copies)) << "a folder still locked is left alone";

    ASSERT_EQ(::kill(report->pid, SIGTERM), 0);
    const int status = AwaitEnd(report->pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::exists(path));
    RemoveAbandonedWorkingCopyFolders();
    EXPECT_FALSE(fs::exists(path)) << "the next start removes what was left";
    EXPECT_FALSE(meanwhile.Path().empty());
    EXPECT_TRUE(fs::exists(meanwhile.Path())) << "the live start's folder stays";
}

// What a stopped remover left goes to a remover of its own, however little: the start's sweep returns
// before a copy is removed, and the remover, holding the folder's lock meanwhile, removes the copies
// and the folder. The start goes on with its window: its thread for the removers reaps each that
// ended, which would stay a zombie until the window closes.
TEST_F(HostTest, AStartHandsTheCopiesAStoppedRemoverLeftToARemover)
{
    const struct
    {
        const char* name;
        std::size_t copies;
    } cases[] = {{"lumora-copies-many00", 4000}, {"lumora-copies-one000", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = tmp_ + "/" + c.name;
        fs::create_directory(path);
        fs::permissions(path, fs::perms::owner_all);
        const std::vector<std::string> copies = MakeCopies(path, c.copies, 16);
        {
            HeldAtTheEnd held;
            RemoveAbandonedWorkingCopyFolders(REMOVER_PROBE);
        }
        const std::optional<RemoverReport> report = AwaitReport(path);
        ASSERT_TRUE(report) << "the remover starts";
        // The remover waits for the word to go on: the sweep did not.
        EXPECT_TRUE(AllExist(copies));
        ExpectStartedAsTheProgramStartsIt(*report, path);

        std::ofstream(path + ".go").close();
        EXPECT_TRUE(WaitUntil([&] { return !fs::exists(path); })) << "the copies and their folder go";
        EXPECT_TRUE(WaitUntil([&] { return !IsChildOfThisProcess(report->pid); }))
            << "the ended remover is reaped, not left a zombie";
    }
}

// The remover removes the working copies of its folder, and the folder only when nothing else is
// in it: never a file of another name, a folder, nor a link or what it leads to.
TEST_F(HostTest, TheRemoverRemovesOnlyTheWorkingCopiesOfItsFolder)
{
    const std::string outside = scratch_.File("outside.jpg");
    std::ofstream(outside) << "someone's";
    const struct
    {
        const char* what;
        std::function<void(const fs::path& folder)> add;
        bool folderStays;
    } cases[] = {
        {"nothing else", [](const fs::path&) {}, false},
        {"a file of another name",
         [](const fs::path& folder) { std::ofstream(folder / "notes.txt") << "mine"; }, true},
        {"a folder of a copy's name",
         [](const fs::path& folder) { fs::create_directory(folder / "QorSoftLMR9_9"); }, true},
        {"a link of a copy's name",
         [&](const fs::path& folder) { fs::create_symlink(outside, folder / "QorSoftLMR9_9.jpg"); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto folder = std::make_unique<WorkingCopyFolder>(REMOVER_PROBE);
        const std::string path = folder->Path();
        ASSERT_FALSE(path.empty());
        const std::vector<std::string> copies =
            MakeCopies(path, WorkingCopyFolder::kCopiesRemovedHere + 1, 16);
        c.add(path);
        folder->RemoveCopies(copies);
        folder.reset();
        // Its own remover, by its process id: an earlier test's remover may end meanwhile.
        const std::optional<RemoverReport> report = AwaitReport(path);
        ASSERT_TRUE(report) << "the remover starts";
        std::ofstream(path + ".go").close();
        const int status = AwaitEnd(report->pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.folderStays ? 1 : 0)) << status;
        EXPECT_TRUE(std::ranges::none_of(copies, [](const std::string& copy) { return fs::exists(copy); }));
        EXPECT_EQ(fs::exists(path), c.folderStays);
        if (c.folderStays)
        {
            EXPECT_EQ(std::distance(fs::directory_iterator(path), fs::directory_iterator()), 1)
                << "the other stays";
        }
        fs::remove_all(path);
    }
    std::string kept;
    std::ifstream(outside) >> kept;
    EXPECT_EQ(kept, "someone's");
}

// Where the remover cannot be started, as beside a program it is not installed with, a host's end
// removes its copies itself, and the folder with them.
TEST_F(HostTest, AHostWhoseRemoverCannotStartRemovesItsCopiesItself)
{
    ASSERT_FALSE(fs::exists(WorkingCopyRemoverBesideProgram()));
    const std::string photo = Jpeg("photo.jpg");
    const std::size_t images = WorkingCopyFolder::kCopiesRemovedHere + 1;
    auto host = std::make_unique<ImageHost>(&factory_);
    for (std::size_t i = 0; i < images; ++i)
        ASSERT_EQ(host->AddImageFile(photo), ImageLoadOk);
    const fs::path folder = WorkingFolder(*host);
    // Copies that hold their photo's blocks, as those of images shown do.
    for (const auto& entry : fs::directory_iterator(folder))
        fs::copy_file(photo, entry.path(), fs::copy_options::overwrite_existing);
    const uint64_t before = unlinks;
    host.reset();
    EXPECT_EQ(unlinks - before, images);
    EXPECT_FALSE(fs::exists(folder));
}
