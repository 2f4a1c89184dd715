#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/InstanceServer.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/tests/InstanceTestFixture.h"
#include "platform/instance/tests/RawPeer.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/ipc.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace instance_testing;
using instance_testing::kQuick;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

class HandOverTest : public InstanceTest
{
protected:
    void TearDown() override { StopServer(); }

    void StartServer(bool refuse = false) { server_ = InstanceTest::StartServer(refuse ? "refuse" : ""); }
    void StopServer(int signal = SIGTERM)
    {
        if (server_)
            Stop(*server_, signal);
        server_.reset();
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

    std::unique_ptr<ChildProcess> server_;
};

// A cleaner of the temporary folder took the instance's socket, and a later start made its own under
// the name: the instance's end leaves that socket, which still takes hand-overs.
TEST_F(HandOverTest, AnInstancesEndLeavesTheSocketALaterStartMadeUnderItsName)
{
    const std::string socketPath = (root_ / "instance.socket").string();
    const instance::AdmitHandOver takeAll = [](const std::string&)
    { return instance::HandOverAnswer::Taken; };
    auto first = std::make_unique<instance::InstanceServer>(takeAll);
    ASSERT_TRUE(first->Serve(socketPath));
    ASSERT_TRUE(fs::remove(socketPath));
    instance::InstanceServer later(takeAll);
    ASSERT_TRUE(later.Serve(socketPath));
    first.reset();
    EXPECT_TRUE(Answers(socketPath)) << "the later start's socket is left";
}

TEST_F(HandOverTest, RunningInstanceTakesOnlyAbsolutePathsOfExistingRegularFiles)
{
    const std::string regular = File("a.jpg");
    const std::string fifo = (images_ / "pipe.jpg").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (images_ / "link.jpg").string();
    fs::create_symlink(regular, link);
    const std::string notUtf8 = File("\xff\xfe.jpg");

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
    // Longer than any the instance reads: it is not sent, and the connection goes on.
    const std::string longPath = images_.string() + "/" + std::string(5000, 'x');
    StartServer();
    const fs::path before = fs::current_path();
    fs::current_path(images_);
    const auto lost = instance::HandOver(SocketPath(), {"b.jpg", longPath, missing}, kQuick);
    fs::current_path(before);
    EXPECT_EQ(lost.refused, (std::vector<std::string>{longPath, missing}));
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>{present});
}

TEST_F(HandOverTest, RefusingInstanceLosesEveryPath)
{
    const std::string path = File("c.jpg");
    StartServer(true);
    EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick).refused, std::vector<std::string>{path});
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
    EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick).refused, std::vector<std::string>{path});

    instance::SingleInstance next;
    ASSERT_TRUE(next.IsUsable());
    EXPECT_TRUE(next.IsFirst());
    EXPECT_TRUE(next.Serve([](const std::string&) { return instance::HandOverAnswer::Taken; }));
}

// A window that keeps its verdict back, as one behind a modal dialog does, holds a start past its
// wait for an answer but well within its wait for a verdict: the start says that it waits, and
// nothing else, and the path is taken.
TEST_F(HandOverTest, AStartWaitsForAVerdictTheWindowHoldsBack)
{
    const std::string path = File("h.jpg");
    server_ = InstanceTest::StartServer("held");
    ChildProcess start({HANDOVER_TEST_START, path}, root_ / "start.out");
    EXPECT_EQ(start.Wait(kPatience), 0);
    EXPECT_EQ(ReadText(root_ / "start.out"),
              "lumora: the running instance is busy; waiting for its answer\n");
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>{path});
}

// The instance closes while its window has not yet decided on a handed-over path: the path is never
// admitted, and the sender is told to open it itself once the instance has gone.
TEST_F(HandOverTest, APathAClosingInstanceNeverDecidedOnIsLeftToTheSender)
{
    const std::string path = File("n.jpg");
    bool admitted = false;
    auto first = std::make_unique<instance::SingleInstance>();
    ASSERT_TRUE(first->IsUsable() && first->IsFirst());
    ASSERT_TRUE(first->Serve(
        [&admitted](const std::string&)
        {
            admitted = true;
            return instance::HandOverAnswer::Taken;
        }));
    instance::HandOverResult result;
    std::thread second([&] { result = instance::HandOver(first->SocketPath(), {path}, kQuick); });
    // This thread is the instance's GUI thread, and it runs no events until it has closed.
    EXPECT_TRUE(WaitUntil([] { return wxAppConsole::GetInstance()->HasPendingEvents(); }));
    first.reset();
    second.join();
    EXPECT_EQ(result.later, std::vector<std::string>{path});
    EXPECT_EQ(result.refused, std::vector<std::string>{});
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_FALSE(admitted);
}

// The lock's process id went to another live process (this one): the lock is judged by its socket.
TEST_F(HandOverTest, ALockNobodyServesIsStaleWhicheverProcessHasItsId)
{
    for (const bool deadSocket : {false, true})
    {
        SCOPED_TRACE(deadSocket ? "socket file left behind" : "no socket file");
        fs::create_directories(SharedFolder());
        fs::permissions(SharedFolder(), fs::perms::owner_all);
        const fs::path lock = LockPath();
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
        EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick).refused, std::vector<std::string>{});
        StopServer();
        EXPECT_EQ(Taken(), std::vector<std::string>{path});
        fs::remove(log_);
    }
}

// A first instance that accepts the connection and then never answers.
// A frozen running instance whose queue of connections is full is still the running instance: the
// next start decides so at once, instead of waiting, deaf to a stop, for a place in the queue.
TEST_F(HandOverTest, AStartDecidesAtOnceWhenAFrozenInstanceHasNoRoomInItsQueue)
{
    StartServer();
    kill(server_->Pid(), SIGSTOP);
    auto queue = std::make_unique<FullQueue>(SocketPath());
    EXPECT_TRUE(queue->Full());
    auto deciding = std::async(std::launch::async,
                               []
                               {
                                   const instance::SingleInstance start;
                                   return start.IsUsable() && !start.IsFirst();
                               });
    const bool decided = deciding.wait_for(kPatience) == std::future_status::ready;
    kill(server_->Pid(), SIGCONT);
    queue.reset();
    ASSERT_TRUE(decided);
    EXPECT_TRUE(deciding.get()) << "the frozen instance is still the first";
}

TEST_F(HandOverTest, SilentFirstInstanceEndsTheSecondStartNamingItsPaths)
{
    const std::string path = File("e.jpg");
    fs::create_directory(SharedFolder(), root_ / "instance");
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

namespace
{
// Lengths a peer declares are checked before anything is read or allocated: the connection that
// lies is dropped, no toolkit assertion is raised, and the next second start is served at once.
TEST_F(HandOverTest, AMessageWithALyingLengthDropsItsConnectionAndTheInstanceServesOn)
{
    const std::string path = File("k.jpg");
    StartServer();
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"topic declaring 4 GB", std::string("\x0a\xf0\xff\xff\xff", 5)},
        {"topic of 200 MB", "\x0a" + Length(200'000'000) + std::string(65536, 't')},
        {"execute declaring 4 GB", Connect() + "\x01\x11" + Length(0xffffffff) + "/x"},
        {"execute of a 5,000-byte path",
         Connect() + "\x01\x11" + Length(5001) + "/" + std::string(4999, 'x') + '\0'},
        {"poke declaring 4 GB", Connect() + "\x03" + Length(6) + "result\x11" + Length(0xffffffff)},
        {"empty execute", Connect() + std::string("\x01\x11\x00\x00\x00\x00", 6)},
        {"request item declaring 4 GB", Connect() + "\x02" + Length(0xfffffff0)},
    };
    for (const auto& c : cases)
    {
        RawPeer liar(SocketPath());
        ASSERT_TRUE(liar.Connected()) << c.what;
        liar.Send(c.bytes);
        EXPECT_TRUE(liar.Dropped()) << c.what;
        EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick).refused, std::vector<std::string>{})
            << c.what;
    }
    EXPECT_LT(StatusKilobytes(server_->Pid(), "VmRSS"), 100'000);
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>(std::size(cases), path));
    const std::string output = ReadText(root_ / "server.out");
    EXPECT_EQ(output.find("assert"), std::string::npos) << output;
}

// A peer that stops in the middle of a message, or never says anything, holds no one up.
TEST_F(HandOverTest, ASilentPeerDoesNotHoldUpTheNextSecondStart)
{
    const std::string path = File("l.jpg");
    StartServer();
    RawPeer silent(SocketPath());
    RawPeer halfway(SocketPath());
    halfway.Send(Connect() + "\x01\x11" + Length(100) + "/only a part");
    ASSERT_EQ(halfway.Receive(1), "\x0a");
    EXPECT_EQ(instance::HandOver(SocketPath(), {path}, kQuick).refused, std::vector<std::string>{});
    EXPECT_TRUE(halfway.Dropped()) << "the message never completed";
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>{path});
}

// The verdict comes as the toolkit's request reply, the message whole however it arrives.
TEST_F(HandOverTest, AMessageSentAByteAtATimeIsAnswered)
{
    const std::string path = File("m.jpg");
    StartServer();
    RawPeer peer(SocketPath());
    const std::string message = Connect() + "\x01\x11" + Length(std::uint32_t(path.size() + 1)) + path +
                                std::string(1, '\0') + "\x02" + Length(6) + "result\x11";
    for (const char byte : message)
        peer.Send(std::string(1, byte));
    EXPECT_EQ(peer.Receive(8), std::string("\x0a\x08\x02\x00\x00\x00"
                                           "1\0",
                                           8));
    StopServer();
    EXPECT_EQ(Taken(), std::vector<std::string>{path});
}
} // namespace
