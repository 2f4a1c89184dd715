#include "app/SecondStart.h"
#include "app/StopSignals.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/tests/RawPeer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace
{
namespace fs = std::filesystem;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

// A first instance (the hand-over tests' server) that takes paths, refuses them, or leaves them
// to the sender as while it writes its images.
class SecondStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        root = home.Root();
        present = (root / "home" / "b.jpg").string();
        std::ofstream(present) << "image";
    }
    void TearDown() override { StopServer(); }

    std::unique_ptr<instance::SingleInstance> StartServer(const std::string& answer)
    {
        std::vector<std::string> args{HANDOVER_TEST_SERVER, (root / "taken.log").string()};
        if (!answer.empty())
            args.push_back(answer);
        server = std::make_unique<ChildProcess>(args, root / "server.out");
        EXPECT_TRUE(server->Started());
        // A start made before the server took the lock would be the first instance itself.
        const fs::path socket = root / "instance" / ("lumora-" + std::to_string(geteuid())) /
                                ("Lumora-" + wxGetUserId().utf8_string() + ".socket");
        EXPECT_TRUE(WaitUntil(
            [&socket]
            {
                const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
                const bool answers =
                    connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
                close(probe);
                return answers;
            }));
        auto second = std::make_unique<instance::SingleInstance>();
        EXPECT_FALSE(second->IsFirst());
        return second;
    }
    void StopServer()
    {
        if (!server)
            return;
        kill(server->Pid(), SIGTERM);
        server->Wait(kPatience);
        server.reset();
    }
    bool Logged(const std::string& path) const
    {
        std::ifstream log(root / "taken.log");
        for (std::string line; std::getline(log, line);)
            if (line == path)
                return true;
        return false;
    }

    testing_support::PrivateHome home;
    fs::path root;
    std::string present;
    std::unique_ptr<ChildProcess> server;
};

TEST_F(SecondStartTest, ExitsZeroOnlyWhenEveryPathWasTaken)
{
    const std::string missing = (root / "home" / "missing.jpg").string();
    for (const bool refusing : {false, true})
    {
        SCOPED_TRACE(refusing ? "refusing" : "taking");
        auto second = StartServer(refusing ? "refuse" : "");
        std::ostringstream err;
        SecondStart start = HandOverToRunningInstance(second, {present}, err);
        EXPECT_FALSE(start.opensWindow);
        EXPECT_EQ(start.exitCode, refusing ? 1 : 0);
        EXPECT_EQ(err.str(),
                  refusing ? "lumora: the running instance did not take:\n  " + present + "\n" : "");

        err.str("");
        start = HandOverToRunningInstance(second, {present, missing}, err);
        EXPECT_EQ(start.exitCode, 1);
        EXPECT_NE(err.str().find("  " + missing + "\n"), std::string::npos) << err.str();
        StopServer();
    }
}

// While the running instance writes its images it leaves the path to the sender, which opens it
// itself once that instance has closed.
TEST_F(SecondStartTest, APathLeftForLaterOpensHereOnceTheRunningInstanceHasClosed)
{
    const std::string missing = (root / "home" / "missing.jpg").string();
    auto second = StartServer("later");
    std::ostringstream err;
    // The running instance ends from another thread once it has been asked about the photo,
    // having refused the missing file first.
    std::atomic<bool> returned{false};
    bool waitedWhileAsked = false;
    std::thread closing(
        [&]
        {
            waitedWhileAsked = WaitUntil([&] { return Logged(present); }) && !returned;
            StopServer();
        });
    const SecondStart started =
        HandOverToRunningInstance(second, {missing, present}, err, std::chrono::milliseconds(20));
    returned = true;
    closing.join();
    EXPECT_TRUE(waitedWhileAsked) << "the start waits while the running instance writes";
    EXPECT_TRUE(started.opensWindow);
    EXPECT_EQ(started.paths, std::vector<std::string>{present});
    EXPECT_TRUE(second->IsFirst());
    EXPECT_NE(err.str().find("writing its images"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("did not take:\n  " + missing + "\n"), std::string::npos) << err.str();
}

// Where a stop finds the start: the running instance keeps its verdict back, or leaves the path for
// later and the start waits to look again. Either way the start ends at once, with exit 0 and
// without another word of the hand-over.
struct StopMoment
{
    const char* name;
    const char* answer;              // the running instance's script
    std::chrono::milliseconds pause; // between two looks at a running instance that leaves the path
    bool afterTheFirstVerdict;       // the stop comes once the path is decided, else a moment after the start
    const char* toldBeforeTheStop;   // what the start may have said by then
};

class SecondStartStopTest : public SecondStartTest, public ::testing::WithParamInterface<StopMoment>
{
};

TEST_P(SecondStartStopTest, AStoppedStartEndsSayingNothing)
{
    const StopMoment moment = GetParam();
    auto second = StartServer(moment.answer);
    ListenForStopSignals();
    // To the process, as a stop comes: any of its threads may hear it.
    std::thread stopper(
        [&]
        {
            if (moment.afterTheFirstVerdict)
                EXPECT_TRUE(WaitUntil([&] { return Logged(present); }));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(getpid(), SIGTERM);
        });
    std::ostringstream err;
    auto started = std::async(std::launch::async, [&]
                              { return HandOverToRunningInstance(second, {present}, err, moment.pause); });
    const bool ended = started.wait_for(kPatience) == std::future_status::ready;
    const bool decided = Logged(present);
    stopper.join();
    ASSERT_TRUE(ended) << moment.name;
    // The running instance keeps its verdict back for seconds: a start that heard the stop has not
    // waited for it.
    EXPECT_TRUE(moment.afterTheFirstVerdict || !decided) << moment.name;
    const SecondStart start = started.get();
    EXPECT_TRUE(StopSignalHeard());
    EXPECT_FALSE(start.opensWindow) << moment.name;
    EXPECT_EQ(start.exitCode, 0) << moment.name;
    EXPECT_TRUE(err.str().empty() || err.str() == moment.toldBeforeTheStop)
        << moment.name << ": " << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, SecondStartStopTest,
    ::testing::Values(StopMoment{"WaitingForAVerdict", "held", std::chrono::milliseconds(200), false, ""},
                      // Far longer than the test waits: only the stop ends the pause in time.
                      StopMoment{"PausingBeforeLookingAgain", "later", 2 * kPatience, true,
                                 "lumora: the running instance is closing, writing its images first if "
                                 "asked to; the photos open here once it has closed\n"}),
    [](const ::testing::TestParamInfo<StopMoment>& info) { return std::string(info.param.name); });

// Connections that said their connect and keep quiet hold every place of the running instance for
// longer than a start waits for one: the start says so and names its photo, and tells of no write.
TEST_F(SecondStartTest, AStartThatFindsNoRoomSaysSoAndNamesItsPhotos)
{
    auto second = StartServer("");
    // A place the server's own look at the socket still held is given again in a moment.
    std::vector<std::unique_ptr<instance_testing::RawPeer>> held;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            auto peer = std::make_unique<instance_testing::RawPeer>(second->SocketPath());
            peer->Send(instance_testing::Connect());
            if (peer->Receive(1) == "\x0a")
                held.push_back(std::move(peer));
            return held.size() == 8;
        }));
    std::ostringstream err;
    const SecondStart start = HandOverToRunningInstance(second, {present}, err);
    EXPECT_FALSE(start.opensWindow);
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_EQ(err.str(),
              "lumora: the running instance has no room for another start: its connections are all "
              "taken\nlumora: the running instance did not take:\n  " +
                  present + "\n");
    EXPECT_FALSE(Logged(present));
}
} // namespace
