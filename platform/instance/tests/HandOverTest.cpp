#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/InstanceServer.h"
#include "platform/instance/SingleInstance.h"

#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/ipc.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace
{

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

const instance::HandOverTiming kQuick{6, 50, 1000};

// Each test has its own home, configuration, state, runtime and temporary folders.
class HandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.Ok());
        root_ = home_.Root();
        images_ = root_ / "images";
        fs::create_directory(images_);
        log_ = root_ / "taken.log";
        instanceFolder_ = root_ / "runtime" / "lumora";
    }
    void TearDown() override { StopServer(); }

    std::string File(const std::string& name)
    {
        const fs::path path = images_ / name;
        std::ofstream(path) << "image";
        return path.string();
    }

    void StartServer(bool refuse = false)
    {
        std::vector<std::string> args{HANDOVER_TEST_SERVER, log_.string()};
        if (refuse)
            args.push_back("refuse");
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&server_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        ASSERT_TRUE(WaitUntil([this] { return Answers(SocketPath()); }));
    }
    void StopServer(int signal = SIGTERM)
    {
        if (server_ <= 0)
            return;
        kill(server_, signal);
        waitpid(server_, nullptr, 0);
        server_ = 0;
    }

    static std::string LockName() { return "Lumora-" + wxGetUserId().utf8_string(); }
    fs::path TemporaryInstanceFolder() const
    {
        return root_ / "tmp" / ("lumora-" + std::to_string(geteuid()));
    }
    std::string SocketPath() const { return (instanceFolder_ / (LockName() + ".socket")).string(); }

    static bool Answers(const std::string& socketPath)
    {
        const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = Address(socketPath);
        const bool answers = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        return answers;
    }
    static sockaddr_un Address(const std::string& socketPath)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        return address;
    }

    std::vector<std::string> Taken() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // One raw message over the instance's socket; true when the instance says it took it.
    bool SendRaw(const std::string& bytes)
    {
        wxClient client;
        std::unique_ptr<wxConnectionBase> connection(
            client.MakeConnection("localhost", wxString::FromUTF8(SocketPath()), instance::kHandOverTopic));
        if (!connection || !connection->Execute(bytes.data(), bytes.size(), wxIPC_UTF8TEXT))
            return false;
        size_t size = 0;
        const void* answer = connection->Request(instance::kHandOverResultItem, &size);
        const bool taken = answer != nullptr && size >= 1 && *static_cast<const char*>(answer) == '1';
        connection->Disconnect();
        return taken;
    }

    testing_support::PrivateHome home_;
    fs::path root_;
    fs::path images_;
    fs::path log_;
    fs::path instanceFolder_;
    pid_t server_ = 0;
};

TEST_F(HandOverTest, RunningInstanceTakesOnlyAbsolutePathsOfExistingRegularFiles)
{
    const std::string regular = File("a.jpg");
    const std::string fifo = (images_ / "pipe.jpg").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (images_ / "link.jpg").string();
    fs::create_symlink(regular, link);
    const std::string notUtf8 = File("\xff\xfe.jpg");
    const std::string longPath = images_.string() + "/" + std::string(5000, 'x');

    StartServer();
    const struct
    {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"regular file", regular + '\0', true},
        {"link to a regular file", link + '\0', true},
        {"without its terminating NUL", regular, true},
        {"relative path", "a.jpg" + std::string(1, '\0'), false},
        {"missing file", images_.string() + "/missing.jpg" + '\0', false},
        {"directory", images_.string() + '\0', false},
        {"FIFO", fifo + '\0', false},
        {"5,000-byte path", longPath + '\0', false},
        {"name that is not UTF-8", notUtf8 + '\0', true},
        {"NUL inside", regular + '\0' + "x" + '\0', false},
        {"empty", std::string(1, '\0'), false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases)
    {
        EXPECT_EQ(SendRaw(c.bytes), c.taken) << c.what;
        if (c.taken)
            expected.push_back(c.bytes.substr(0, c.bytes.find('\0')));
    }
    StopServer();
    EXPECT_EQ(Taken(), expected);
}

TEST_F(HandOverTest, OtherTopicsAreRefused)
{
    StartServer();
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("localhost", wxString::FromUTF8(SocketPath()), "system"));
    EXPECT_EQ(connection, nullptr);
}

TEST_F(HandOverTest, SecondStartHandsOverAbsolutePathsAndNamesTheOnesNotTaken)
{
    const std::string present = File("b.jpg");
    const std::string missing = (images_ / "missing.jpg").string();
    StartServer();
    const fs::path before = fs::current_path();
    fs::current_path(images_);
    const auto lost = instance::HandOver(SocketPath(), {"b.jpg", missing}, kQuick);
    fs::current_path(before);
    EXPECT_EQ(lost, std::vector<std::string>{missing});
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>{present});
}

TEST_F(HandOverTest, RefusingInstanceLosesEveryPath)
{
    const std::string path = File("c.jpg");
    StartServer(true);
    EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick), std::vector<std::string>{path});
}

TEST_F(HandOverTest, AfterAKilledFirstInstanceTheNextStartIsFirst)
{
    const std::string path = File("d.jpg");
    StartServer();
    {
        instance::SingleInstance second;
        ASSERT_TRUE(second.IsUsable());
        EXPECT_FALSE(second.IsFirst());
    }
    StopServer(SIGKILL);
    ASSERT_TRUE(fs::exists(SocketPath()));
    EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick), std::vector<std::string>{path});

    instance::SingleInstance next;
    ASSERT_TRUE(next.IsUsable());
    EXPECT_TRUE(next.IsFirst());
    EXPECT_TRUE(next.Serve([](const std::string&) { return true; }));
}

// The lock's process id went to another live process (this one): the lock is judged by its socket.
TEST_F(HandOverTest, ALockNobodyServesIsStaleWhicheverProcessHasItsId)
{
    for (const bool deadSocket : {false, true})
    {
        SCOPED_TRACE(deadSocket ? "socket file left behind" : "no socket file");
        fs::create_directories(instanceFolder_);
        fs::permissions(instanceFolder_, fs::perms::owner_all);
        const fs::path lock = instanceFolder_ / LockName();
        std::ofstream(lock) << getpid();
        fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(SocketPath());
        const int left = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = Address(SocketPath());
        if (deadSocket)
        {
            ASSERT_EQ(bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        }
        close(left);

        const std::string path = File("g.jpg");
        StartServer();
        EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick), std::vector<std::string>{});
        StopServer();
        EXPECT_EQ(Taken(), std::vector<std::string>{path});
        fs::remove(log_);
    }
}

// su, sudo and ssh sessions have no runtime folder: every start of the user still meets in one.
TEST_F(HandOverTest, WithoutARuntimeFolderEveryStartOfTheUserMeetsTheFirst)
{
    unsetenv("XDG_RUNTIME_DIR");
    instanceFolder_ = TemporaryInstanceFolder();
    const std::string path = File("h.jpg");
    StartServer();
    EXPECT_EQ(fs::status(instanceFolder_).permissions(), fs::perms::owner_all);
    {
        instance::SingleInstance second;
        ASSERT_TRUE(second.IsUsable());
        EXPECT_FALSE(second.IsFirst());
        EXPECT_EQ(second.SocketPath(), SocketPath());
        EXPECT_EQ(instance::HandOver(second.SocketPath(), {path}, kQuick), std::vector<std::string>{});
    }
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>{path});
}

// In the shared temporary directory a folder another user could have entered is not trusted.
TEST_F(HandOverTest, TemporaryInstanceFolderIsRefusedUnlessPrivateToTheUser)
{
    unsetenv("XDG_RUNTIME_DIR");
    const fs::path folder = TemporaryInstanceFolder();
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    const struct
    {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"open to the group and others",
         [&]
         {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
             return true;
         }},
        {"another user's",
         [&] { return fs::create_directory(folder) && chown(folder.c_str(), 65534, 65534) == 0; }},
        {"a link to a private folder",
         [&]
         {
             fs::create_directory_symlink(elsewhere, folder);
             return true;
         }},
    };
    for (const auto& c : cases)
    {
        fs::remove(folder);
        if (!c.make())
        {
            std::cout << "skipped (needs privileges): " << c.what << "\n";
            continue;
        }
        const instance::SingleInstance start;
        EXPECT_FALSE(start.IsUsable()) << c.what;
    }
    for (const auto& entry : fs::recursive_directory_iterator(elsewhere))
        ADD_FAILURE() << "planted in someone else's folder: " << entry.path();
}

// The toolkit cuts a socket address short: a socket bound there would lie outside the private folder.
TEST_F(HandOverTest, RuntimeFolderTooDeepForASocketAddressIsNotUsed)
{
    const fs::path runtime = root_ / std::string(120, 'r');
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        instance::SingleInstance start;
        ASSERT_TRUE(start.IsUsable());
        EXPECT_EQ(fs::path(start.SocketPath()).parent_path(), TemporaryInstanceFolder());
        EXPECT_TRUE(start.Serve([](const std::string&) { return true; }));
    }

    const std::string deep = (runtime / "lumora" / "Lumora-x.socket").string();
    fs::create_directory(runtime / "lumora");
    instance::InstanceServer server([](const std::string&) { return true; });
    EXPECT_FALSE(server.Serve(deep));
    const std::string path = File("f.jpg");
    EXPECT_EQ(instance::HandOver(deep, {path}, kQuick), std::vector<std::string>{path});
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        EXPECT_FALSE(entry.is_socket()) << entry.path();
}

TEST_F(HandOverTest, RuntimeFolderOfSomeoneElseIsNotUsed)
{
    // A link planted where the folder belongs must not redirect the lock and the socket.
    fs::create_directory_symlink(root_ / "home", root_ / "runtime" / "lumora");
    instance::SingleInstance start;
    ASSERT_TRUE(start.IsUsable());
    EXPECT_EQ(fs::path(start.SocketPath()).parent_path(), TemporaryInstanceFolder());
}

// A first instance that accepts the connection and then never answers.
TEST_F(HandOverTest, SilentFirstInstanceEndsTheSecondStartNamingItsPaths)
{
    const std::string path = File("e.jpg");
    fs::create_directory(root_ / "runtime" / "lumora", root_ / "runtime");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(SocketPath());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    // The child runs this test again in folders of its own, so only the file's name is matched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(instance::HandOver(SocketPath(), {path}, kQuick), ::testing::ExitedWithCode(1),
                "does not answer; not handed over:\n  /.*/images/e\\.jpg\n");
    close(listener);
}

} // namespace
