// Every start of the user on this machine meets in one instance folder and one lock, whatever its
// environment says and whatever another user planted.
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/tests/InstanceTestFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace
{
using namespace instance_testing;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

using Environment = ChildProcess::Environment;

class InstanceFolderTest : public InstanceTest
{
protected:
    // A start as a process of its own: 0 when it handed its paths to a running instance.
    std::optional<int> HandOverFrom(const std::vector<std::string>& paths,
                                    const Environment& environment = {})
    {
        std::vector<std::string> arguments{HANDOVER_TEST_START};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        ChildProcess start(arguments, root_ / "start.out", environment);
        return start.Wait(kPatience);
    }

    // A private folder standing for one session's runtime or temporary directory.
    std::string Private(const std::string& name)
    {
        const fs::path folder = root_ / name;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        return folder.string();
    }
};

// A desktop launcher, a shell without a session, sudo -u and ssh give a start different runtime
// and temporary folders, or none: each start still meets the one that runs.
TEST_F(InstanceFolderTest, EveryStartOfTheUserMeetsTheRunningInstanceWhateverItsEnvironment)
{
    const Environment session{{"XDG_RUNTIME_DIR", Private("session-runtime")},
                              {"TMPDIR", Private("session-tmp")}};
    const Environment bare{{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", std::nullopt}};
    const Environment other{{"XDG_RUNTIME_DIR", Private("other-runtime")}, {"TMPDIR", Private("other-tmp")}};
    const Environment tmpOnly{{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", Private("tmp-only")}};
    const struct
    {
        const char* what;
        Environment first, second;
    } cases[] = {
        {"session, then none", session, bare},
        {"none, then session", bare, session},
        {"one session, then another", session, other},
        {"a temporary folder only, then a session", tmpOnly, session},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = File("a.jpg");
        auto server = StartServer("", c.first);
        ASSERT_FALSE(Ended(*server)) << ReadText(root_ / "server.out");
        EXPECT_EQ(HandOverFrom({path}, c.second), 0) << ReadText(root_ / "start.out");
        Stop(*server);
        EXPECT_EQ(Taken(), std::vector<std::string>{path});
        fs::remove(log_);
    }
}

// Another user may create the shared folder's name first, or make it a link or open to all:
// then every start of the user meets in a folder of its own home, which no one else can take.
TEST_F(InstanceFolderTest, ASharedFolderAnotherUserCouldHaveTakenIsLeftForTheUsersOwn)
{
    const fs::path shared = SharedFolder();
    const fs::path elsewhere = Private("elsewhere");
    const struct
    {
        const char* what;
        std::function<bool()> plant;
    } cases[] = {
        {"open to all",
         [&]
         {
             fs::create_directory(shared);
             fs::permissions(shared, fs::perms::all);
             return true;
         }},
        {"open to the group and others to enter",
         [&]
         {
             fs::create_directory(shared);
             fs::permissions(shared, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
             return true;
         }},
        {"another user's, private to them",
         [&]
         {
             return fs::create_directory(shared) && chown(shared.c_str(), 65534, 65534) == 0 &&
                    chmod(shared.c_str(), 0700) == 0;
         }},
        {"a link to a private folder",
         [&]
         {
             fs::create_directory_symlink(elsewhere, shared);
             return true;
         }},
        {"a file", [&] { return std::ofstream(shared).good(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(OwnFolder().parent_path());
        fs::remove(shared);
        if (!c.plant())
        {
            std::cout << "skipped (needs privileges): " << c.what << "\n";
            continue;
        }
        {
            const instance::SingleInstance start;
            ASSERT_TRUE(start.IsUsable()) << start.Trouble();
            EXPECT_EQ(fs::path(start.SocketPath()).parent_path(), OwnFolder());
        }
        const std::string path = File("b.jpg");
        auto server = StartServer();
        EXPECT_EQ(HandOverFrom({path}), 0) << ReadText(root_ / "start.out");
        Stop(*server);
        EXPECT_EQ(Taken(), std::vector<std::string>{path});
        fs::remove(log_);
        EXPECT_EQ(fs::status(OwnFolder()).permissions(), fs::perms::owner_all);
    }
    for (const auto& entry : fs::recursive_directory_iterator(elsewhere))
        ADD_FAILURE() << "planted in someone else's folder: " << entry.path();
}

// The user's first start found the shared name another user's and serves in the user's own folder;
// once that user removes the shared folder, the next start still meets the running instance there
// rather than making the shared folder anew and serving a second window.
TEST_F(InstanceFolderTest, AStartMeetsTheInstanceInTheUsersOwnFolderAfterTheSharedNameIsGivenUp)
{
    const fs::path shared = SharedFolder();
    if (!fs::create_directory(shared) || chown(shared.c_str(), 65534, 65534) != 0 ||
        chmod(shared.c_str(), 0777) != 0)
        GTEST_SKIP() << "needs privileges to plant another user's folder";
    auto server = StartServer();
    ASSERT_FALSE(Ended(*server)) << ReadText(root_ / "server.out");
    ASSERT_EQ(fs::path(SocketPath()).parent_path(), OwnFolder());
    fs::remove(shared);

    const std::string path = File("a.jpg");
    EXPECT_EQ(HandOverFrom({path}), 0) << "2 is a second first instance; " << ReadText(root_ / "start.out");
    Stop(*server);
    EXPECT_EQ(Taken(), std::vector<std::string>{path});
}

TEST_F(InstanceFolderTest, WithBothFoldersTakenAStartRunsAloneAndSaysWhy)
{
    for (const fs::path& folder : {SharedFolder(), OwnFolder()})
    {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
    }
    const instance::SingleInstance start;
    EXPECT_FALSE(start.IsUsable());
    EXPECT_NE(start.Trouble().find(SharedFolder().string()), std::string::npos) << start.Trouble();
    EXPECT_NE(start.Trouble().find(OwnFolder().string()), std::string::npos) << start.Trouble();
}

// The toolkit's checker gives up, with a dialog of its own, on a lock file it did not make; no
// instance of the user can have made one of another mode or owner, so it is replaced.
TEST_F(InstanceFolderTest, ALockFileNoInstanceCouldHaveMadeIsReplaced)
{
    const struct
    {
        const char* what;
        std::function<bool(const fs::path&)> plant;
    } cases[] = {
        {"open to all",
         [](const fs::path& lock)
         {
             std::ofstream(lock) << "1";
             fs::permissions(lock, fs::perms::all);
             return true;
         }},
        {"another user's",
         [](const fs::path& lock)
         {
             return std::ofstream(lock).good() && chown(lock.c_str(), 65534, 65534) == 0 &&
                    chmod(lock.c_str(), 0600) == 0;
         }},
        {"a directory", [](const fs::path& lock) { return fs::create_directory(lock); }},
        {"empty, its maker killed before it wrote its id",
         [](const fs::path& lock) { return std::ofstream(lock).good() && chmod(lock.c_str(), 0600) == 0; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::create_directories(SharedFolder());
        fs::permissions(SharedFolder(), fs::perms::owner_all);
        fs::remove_all(LockPath());
        if (!c.plant(LockPath()))
        {
            std::cout << "skipped (needs privileges): " << c.what << "\n";
            continue;
        }
        const std::string path = File("c.jpg");
        auto server = StartServer();
        ASSERT_FALSE(Ended(*server)) << ReadText(root_ / "server.out");
        EXPECT_EQ(HandOverFrom({path}), 0) << ReadText(root_ / "start.out");
        Stop(*server);
        EXPECT_EQ(Taken(), std::vector<std::string>{path});
        fs::remove(log_);
    }
}

// Starts at the same moment decide one after the other: one of them is the first instance, and
// each other one finds it serving rather than taking its lock for a dead one.
TEST_F(InstanceFolderTest, OfStartsRacingOneAloneIsFirst)
{
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int i = 0; i < 10; ++i)
        starts.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{HANDOVER_TEST_SERVER, log_.string()},
                                           root_ / ("server" + std::to_string(i) + ".out")));
    auto running = [&]
    {
        int count = 0;
        for (auto& start : starts)
            count += Ended(*start) ? 0 : 1;
        return count;
    };
    EXPECT_TRUE(WaitUntil([&] { return running() <= 1; })) << running() << " first instances";
    EXPECT_EQ(running(), 1);
    EXPECT_TRUE(Answers(SocketPath()));
}

std::string OpenFileOf(pid_t process, int descriptor)
{
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(process) + "/fd/" + std::to_string(descriptor), error)
        .string();
}

bool HoldsOpen(pid_t process, const std::string& path)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
        if (OpenFileOf(process, std::stoi(entry.path().filename().string())) == path)
            return true;
    return false;
}

// A first instance holds the start guard from taking its lock until it serves: a start meanwhile
// waits for it instead of taking the unanswered lock for a dead instance's.
TEST_F(InstanceFolderTest, AStartWaitsForTheFirstInstanceToServe)
{
    instance::SingleInstance first;
    ASSERT_TRUE(first.IsUsable() && first.IsFirst());
    ChildProcess start({HANDOVER_TEST_START}, root_ / "start.out");
    ASSERT_TRUE(WaitUntil([&] { return Ended(start) || HoldsOpen(start.Pid(), LockPath() + ".start"); }));
    ASSERT_TRUE(first.Serve([](const std::string&) { return instance::HandOverAnswer::Taken; }));
    EXPECT_EQ(start.Wait(kPatience), 0) << "2 is a second first instance; " << ReadText(root_ / "start.out");
}
} // namespace
