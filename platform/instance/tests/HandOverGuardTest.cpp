// Each guard of the hand-over server, seen from a peer that runs into it and from what the server
// holds meanwhile: a peer's bytes cost the server nothing beyond the caps, and a peer that says
// nothing holds a place for a bounded time only.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/HandOverWire.h"
#include "platform/instance/tests/InstanceTestFixture.h"
#include "platform/instance/tests/RawPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace instance_testing;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

#ifdef LUMORA_SANITIZED_TREE
static_assert(instance::kAnswerSlowdown > 1,
              "the sanitizer's slowdown is not seen: the times would not allow for it");
#endif

class HandOverGuardTest : public InstanceTest
{
protected:
    void SetUp() override
    {
        InstanceTest::SetUp();
        server_ = StartServer();
    }
    void TearDown() override { Stop(*server_); }

    // A peer past the connect, whose request the server would answer.
    std::unique_ptr<RawPeer> ConnectedPeer()
    {
        auto peer = std::make_unique<RawPeer>(SocketPath());
        peer->Send(Connect());
        EXPECT_EQ(peer->Receive(1), "\x0a");
        return peer;
    }

    std::unique_ptr<ChildProcess> server_;
};

const std::string kResultRequest = "\x02" + Length(6) + "result\x11";

// A length up to its cap is read and the message answered. A message the server would not read
// whole ends the connection there: the request behind it, which a connection that went on would
// answer, gets nothing.
TEST_F(HandOverGuardTest, ALengthUpToItsCapIsReadAndAfterALyingOneTheNextRequestGetsNoAnswer)
{
    using instance::kMaxWireDataBytes;
    using instance::kMaxWireNameBytes;
    // A path with its NUL, `bytes` long in all.
    const auto path = [](std::size_t bytes) { return "/" + std::string(bytes - 2, 'x') + '\0'; };
    const auto execute = [](const std::string& data)
    { return "\x01\x11" + Length(std::uint32_t(data.size())) + data; };
    const auto request = [](std::size_t itemBytes)
    { return "\x02" + Length(std::uint32_t(itemBytes)) + std::string(itemBytes, 'r') + "\x11"; };
    // The path cannot be opened, so the instance refuses it.
    const std::string refusedReply = std::string("\x08\x02\x00\x00\x00", 5) + std::string("0\0", 2);
    const struct
    {
        const char* what;
        bool connectFirst;
        std::string bytes;
        std::string answer; // none for a message the server does not read
    } cases[] = {
        {"a topic of the longest length, not the instance's", false,
         "\x0a" + Length(kMaxWireNameBytes) + std::string(kMaxWireNameBytes, 't'), "\x09"},
        {"a topic longer than any", false,
         "\x0a" + Length(kMaxWireNameBytes + 1) + std::string(kMaxWireNameBytes + 1, 't'), ""},
        {"an execute of the longest path", true, execute(path(kMaxWireDataBytes)), refusedReply},
        {"an execute of a path longer than any", true, execute(path(kMaxWireDataBytes + 1)), ""},
        {"an empty execute", true, std::string("\x01\x11\x00\x00\x00\x00", 6), ""},
        {"a request of an item of the longest length, not the result", true, request(kMaxWireNameBytes),
         "\x09" + refusedReply},
        {"a request of an item longer than any", true, request(kMaxWireNameBytes + 1), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto peer = c.connectFirst ? ConnectedPeer() : std::make_unique<RawPeer>(SocketPath());
        peer->Send(c.bytes + kResultRequest);
        EXPECT_EQ(peer->Receive(std::max<std::size_t>(c.answer.size(), 1)), c.answer);
        if (c.answer.empty())
        {
            EXPECT_TRUE(peer->Dropped());
        }
    }
}

// A path as long as the system's longest is carried, with or without its NUL; a byte more is not.
TEST(HandOverPathTest, APathOfTheLongestLengthIsOneAndAByteMoreIsNot)
{
    const std::string longest = "/" + std::string(instance::kMaxHandOverPathBytes - 1, 'x');
    const struct
    {
        const char* what;
        std::string data;
        bool carried;
    } cases[] = {
        {"the longest, with its NUL", longest + '\0', true},
        {"the longest, without", longest, true},
        {"a byte more, with its NUL", longest + "x" + '\0', false},
        {"a byte more, without", longest + "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instance::HandOverPath(c.data.data(), c.data.size()).has_value(), c.carried) << c.what;
}

// A peer that really sends the bytes it declared is stopped at the declaration: the server takes
// no more than its socket holds, and never holds the message.
TEST_F(HandOverGuardTest, TheBytesOfAMessageLongerThanAnyAreNotTaken)
{
    constexpr std::uint32_t kDeclared = 64'000'000;
    auto peer = ConnectedPeer();
    ASSERT_TRUE(peer->Send("\x01\x11" + Length(kDeclared) + "/"));
    EXPECT_LT(peer->SendUntilDropped('x', kDeclared - 1), kDeclared / 4);
    EXPECT_LT(StatusKilobytes(server_->Pid(), "VmHWM"), 100'000);
}

// A message must come whole within its time of its first byte, however its bytes trickle in: a
// byte every 90 ms never leaves the connection idle, and it is dropped at the message's time all
// the same, well before the time a connection may idle between messages.
TEST_F(HandOverGuardTest, AMessageTrickledByteByByteIsDroppedAtItsTime)
{
    constexpr std::chrono::milliseconds kByteEvery{90};
    // As many as go in 2.7 times the message's time, where the idle time is five times it: a loaded
    // machine sends fewer in that time, never more.
    const std::size_t kBytesPastItsTime = std::size_t(27 * instance::kMessageTime / kByteEvery / 10);
    auto peer = ConnectedPeer();
    const std::string path = "/" + std::string(4000, 'x') + '\0';
    const std::string message = "\x01\x11" + Length(std::uint32_t(path.size())) + path;
    ASSERT_GT(message.size(), kBytesPastItsTime);
    std::size_t sent = 0;
    while (sent < kBytesPastItsTime && peer->Held() && peer->Send(message.substr(sent, 1)))
    {
        ++sent;
        std::this_thread::sleep_for(kByteEvery);
    }
    EXPECT_LT(sent, kBytesPastItsTime) << "the trickle was held past the message's time";
    EXPECT_TRUE(peer->Dropped());
}

// The server gives a thread to so many connections at most: the next one is dropped unanswered
// while those it holds go on.
TEST_F(HandOverGuardTest, TheNinthPeerIsRefusedWhileEightAreHeld)
{
    std::vector<std::unique_ptr<RawPeer>> held;
    for (int i = 0; i < 8; ++i)
        held.push_back(ConnectedPeer());
    RawPeer ninth(SocketPath());
    ninth.Send(Connect());
    EXPECT_EQ(ninth.Receive(1), "") << "no acknowledgement";
    EXPECT_TRUE(ninth.Dropped());
    for (auto& peer : held)
        EXPECT_TRUE(peer->Held());
}

// Connections that never finish their connect, whether they say nothing or trickle it a byte at a
// time, are dropped once a second start would have said its own whole: a start that found every
// place taken gets one then.
TEST_F(HandOverGuardTest, ASecondStartIsServedOnceThePeersThatNeverConnectAreDropped)
{
    std::vector<std::string> handed;
    for (const bool trickling : {false, true})
    {
        SCOPED_TRACE(trickling ? "trickling peers" : "silent peers");
        // Accepted in the order they came, before the start's connection.
        UnconnectedPeers peers(SocketPath(), 8, trickling);
        handed.push_back(File(trickling ? "b.jpg" : "a.jpg"));
        const auto result = instance::HandOver(SocketPath(), {handed.back()}, kQuick);
        EXPECT_EQ(result.refused, std::vector<std::string>{});
        EXPECT_FALSE(result.full);
        EXPECT_TRUE(peers.AllDropped());
    }
    Stop(*server_);
    EXPECT_EQ(Taken(), handed);
}

// Connections that said their connect and keep quiet are held longer than a start waits for a
// place: the start names its paths as not handed over, for want of room.
TEST_F(HandOverGuardTest, ASecondStartThatFindsNoRoomSaysSo)
{
    std::vector<std::unique_ptr<RawPeer>> held;
    for (int i = 0; i < 8; ++i)
        held.push_back(ConnectedPeer());
    const std::string path = File("a.jpg");
    const auto result = instance::HandOver(SocketPath(), {path}, kQuick);
    EXPECT_TRUE(result.full);
    EXPECT_EQ(result.refused, std::vector<std::string>{path});
    Stop(*server_);
    EXPECT_EQ(Taken(), std::vector<std::string>{});
}

std::map<int, std::string> OpenDescriptors(pid_t process)
{
    std::map<int, std::string> open;
    const fs::path folder = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        open[std::stoi(entry.path().filename().string())] = fs::read_symlink(entry.path(), error).string();
    return open;
}

// The descriptor the process would open next: a limit there lets it open none.
rlim_t LowestFreeDescriptor(pid_t process)
{
    const auto open = OpenDescriptors(process);
    int lowest = 0;
    while (open.count(lowest) != 0)
        ++lowest;
    return rlim_t(lowest);
}

int Sockets(pid_t process)
{
    int count = 0;
    for (const auto& [descriptor, target] : OpenDescriptors(process))
        count += target.rfind("socket:", 0) == 0 ? 1 : 0;
    return count;
}

// Clock ticks of processor time the process has used.
long ProcessorTicks(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Past the command's name in parentheses: state, then eleven fields, then user and system time.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skipped;
    for (int i = 0; i < 12; ++i)
        fields >> skipped;
    long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

// Out of descriptors, a waiting connection stays readable and cannot be accepted: the server tries
// again now and then instead of spinning a core, and serves the connection once one is free.
TEST_F(HandOverGuardTest, OutOfDescriptorsTheServerWaitsRatherThanSpins)
{
    const pid_t pid = server_->Pid();
    // Once it has answered a start the server's event loop runs, with every descriptor it needs. What
    // is left of that hand-over may still need one (UBSan opens a pipe the first time it checks the
    // class of an object, as of the asking event when it is deleted): the server says when it is done.
    ASSERT_EQ(instance::HandOver(SocketPath(), {File("a.jpg")}, kQuick).refused, std::vector<std::string>{});
    ASSERT_TRUE(WaitUntil([&] { return Sockets(pid) == 1; })) << "only the listening socket is open";
    ASSERT_TRUE(
        WaitUntil([&] { return ReadText(root_ / "server.out").find("settled") != std::string::npos; }))
        << ReadText(root_ / "server.out");
    rlimit descriptors{};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &descriptors), 0);
    const rlimit none{LowestFreeDescriptor(pid), descriptors.rlim_max};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &none, nullptr), 0);
    RawPeer waiting(SocketPath());
    waiting.Send(Connect());

    // A spinning server is busy in every span; a loaded machine may charge it a burst in one.
    std::ostringstream spans;
    bool quiet = false;
    for (int span = 0; span < 3 && !quiet; ++span)
    {
        const long ticksBefore = ProcessorTicks(pid);
        const auto before = std::chrono::steady_clock::now();
        // A span to measure over, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double spanTicks =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count() *
            double(sysconf(_SC_CLK_TCK));
        const long used = ProcessorTicks(pid) - ticksBefore;
        quiet = double(used) < spanTicks / 4;
        spans << used << " of " << spanTicks << " ticks; ";
    }
    EXPECT_TRUE(quiet) << "a core spun: " << spans.str();

    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &descriptors, nullptr), 0);
    EXPECT_EQ(waiting.Receive(1), "\x0a")
        << "served once a descriptor is free; " << ReadText(root_ / "server.out");
}

} // namespace
