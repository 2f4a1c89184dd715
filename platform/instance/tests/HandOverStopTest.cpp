// A stop at every moment of a hand-over, against a running instance played by the test: the
// hand-over ends at once, and sends no path after the stop.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/WireStream.h"
#include "platform/instance/tests/InstanceTestFixture.h"
#include "platform/instance/tests/RawPeer.h"
#include "platform/instance/tests/StopWake.h"
#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// What the running instance does to a start.
enum class Script
{
    NeverAccepts,         // its queue of connections is full
    DropsEachConnection,  // the start pauses before it connects again
    DropsAndStopsLater,   // the stop comes a moment after the drop, while the start pauses
    NeverAcknowledges,    // the start waits for the connection's acknowledgement
    NeverGivesAVerdict,   // the start waits for a verdict on its first path
    AnswersEachPathSlowly // the stop comes as an answer goes out: the start is between two paths
};

using Wake = instance_testing::StopWake;

// A socket that listens on the path and accepts nothing by itself.
int ListenOn(const std::string& socketPath, int backlog)
{
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = instance_testing::Address(socketPath);
    EXPECT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listening, backlog), 0);
    return listening;
}

// A running instance that follows its script on a socket of its own, stops the hand-over at the
// script's moment, and notes what came after the stop.
class ScriptedInstance
{
public:
    ScriptedInstance(Script script, std::string socketPath, const Wake& stop)
        : script_(script), socketPath_(std::move(socketPath)), stop_(stop)
    {
        listening_ = ListenOn(socketPath_, 0);
        if (script_ == Script::NeverAccepts)
        {
            queue_ = std::make_unique<instance_testing::FullQueue>(socketPath_);
            EXPECT_TRUE(queue_->Full());
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptedInstance()
    {
        finish_.Raise();
        thread_.join();
        queue_.reset();
        close(listening_);
    }
    ScriptedInstance(const ScriptedInstance&) = delete;
    ScriptedInstance& operator=(const ScriptedInstance&) = delete;

    int ConnectionsAfterStop() const
    {
        const std::lock_guard lock(mutex_);
        return connectionsAfterStop_;
    }
    int PathsAfterStop() const
    {
        const std::lock_guard lock(mutex_);
        return pathsAfterStop_;
    }

private:
    void Stop()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        stop_.Raise();
    }

    void Run()
    {
        if (script_ == Script::NeverAccepts)
        {
            // The start tries its connect meanwhile, or right after: either way the queue is full.
            if (!WaitForFinish(std::chrono::milliseconds(100)))
                Stop();
            return;
        }
        for (;;)
        {
            pollfd waits[2] = {{listening_, POLLIN, 0}, {finish_.Read(), POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 || waits[1].revents != 0)
                return;
            const int accepted = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0)
                continue;
            {
                const std::lock_guard lock(mutex_);
                connectionsAfterStop_ += stopped_ ? 1 : 0;
            }
            if (script_ == Script::DropsEachConnection || script_ == Script::DropsAndStopsLater)
            {
                close(accepted);
                if (script_ == Script::DropsAndStopsLater && WaitForFinish(std::chrono::milliseconds(100)))
                    return;
                Stop();
                continue;
            }
            instance::WireStream connection(accepted, finish_.Read());
            Serve(connection);
        }
    }

    void Serve(instance::WireStream& connection)
    {
        const auto connect = connection.Next(kPatience, kPatience);
        if (!connect || connect->code != instance::WireCode::Connect)
            return;
        if (script_ == Script::NeverAcknowledges)
            Stop();
        else
            connection.SendAcknowledgement(instance::WireCode::Connect);
        int answered = 0;
        while (const auto message = connection.Next(kPatience, kPatience))
        {
            if (message->code == instance::WireCode::Execute)
            {
                const std::lock_guard lock(mutex_);
                pathsAfterStop_ += stopped_ ? 1 : 0;
            }
            if (message->code != instance::WireCode::Request)
                continue;
            if (script_ == Script::NeverGivesAVerdict)
            {
                Stop();
                continue;
            }
            if (WaitForFinish(std::chrono::milliseconds(20)))
                return;
            connection.Send({instance::WireCode::RequestReply,
                             {},
                             0,
                             std::string{instance::AnswerCharacter(instance::HandOverAnswer::Taken), '\0'}});
            if (++answered == 3)
                Stop();
        }
    }

    bool WaitForFinish(std::chrono::milliseconds time) const
    {
        pollfd wait{finish_.Read(), POLLIN, 0};
        return poll(&wait, 1, int(time.count())) > 0;
    }

    Script script_;
    std::string socketPath_;
    const Wake& stop_;
    Wake finish_;
    int listening_ = -1;
    std::unique_ptr<instance_testing::FullQueue> queue_;
    mutable std::mutex mutex_;
    bool stopped_ = false;
    int connectionsAfterStop_ = 0;
    int pathsAfterStop_ = 0;
    std::thread thread_;
};

struct StopMoment
{
    const char* name;
    Script script;
    // The stop came as an answer went out: the start may have looked for it just before, and
    // sent the next path then.
    int pathsOnTheirWay;
};

class HandOverStopTest : public ::testing::TestWithParam<StopMoment>
{
protected:
    void SetUp() override { ASSERT_TRUE(home_.Ok()); }

    testing_support::PrivateHome home_;
};

TEST_P(HandOverStopTest, AStopEndsTheHandOverAtOnceAndNoPathIsSentAfterIt)
{
    const StopMoment moment = GetParam();
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i)
        paths.push_back((home_.Root() / ("photo" + std::to_string(i) + ".jpg")).string());
    // Far longer than the test waits: only the stop can end the hand-over in time.
    instance::HandOverTiming timing;
    timing.pauseMs = int(std::chrono::milliseconds(2 * kPatience).count());
    timing.answerMs = timing.pauseMs;
    timing.verdictMs = timing.pauseMs;
    timing.roomMs = timing.pauseMs;

    const Wake stop;
    ScriptedInstance running(moment.script, (home_.Root() / "instance.socket").string(), stop);
    auto handed = std::async(std::launch::async,
                             [&]
                             {
                                 return instance::HandOver((home_.Root() / "instance.socket").string(), paths,
                                                           timing, {stop.Read(), {}});
                             });
    ASSERT_EQ(handed.wait_for(kPatience), std::future_status::ready) << moment.name;
    const instance::HandOverResult result = handed.get();
    EXPECT_TRUE(result.stopped) << moment.name;
    EXPECT_TRUE(result.refused.empty()) << moment.name;
    EXPECT_TRUE(result.later.empty()) << moment.name;
    EXPECT_EQ(running.ConnectionsAfterStop(), 0) << moment.name;
    EXPECT_LE(running.PathsAfterStop(), moment.pathsOnTheirWay) << moment.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryMoment, HandOverStopTest,
    ::testing::Values(StopMoment{"connecting to a full queue", Script::NeverAccepts, 0},
                      StopMoment{"dropped before connecting again", Script::DropsEachConnection, 0},
                      StopMoment{"pausing before connecting again", Script::DropsAndStopsLater, 0},
                      StopMoment{"waiting for the acknowledgement", Script::NeverAcknowledges, 0},
                      StopMoment{"waiting for a verdict", Script::NeverGivesAVerdict, 0},
                      StopMoment{"between two paths", Script::AnswersEachPathSlowly, 1}),
    [](const ::testing::TestParamInfo<StopMoment>& info)
    {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// A start in a process of its own, with the program's times, against an instance played by the test.
class HandOverDeadlineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home_.Ok()); }
    void TearDown() override { close(listening_); }

    void Listen(int backlog) { listening_ = ListenOn(SocketPath(), backlog); }
    std::string SocketPath() const { return (home_.Root() / "instance.socket").string(); }
    std::string Photo() const { return (home_.Root() / "a.jpg").string(); }
    // `mode` is that of the test's start: "plain" or "blocked".
    std::unique_ptr<ChildProcess> Start(const std::string& mode) const
    {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{HANDOVER_TEST_SOCKET_START, mode, SocketPath(), Photo()}, Said());
    }
    std::filesystem::path Said() const { return home_.Root() / "start.out"; }
    // True once the start's connection waits in the queue: the start waits for its acknowledgement.
    bool Connected() const
    {
        pollfd wait{listening_, POLLIN, 0};
        return poll(&wait, 1, int(std::chrono::milliseconds(kPatience).count())) == 1;
    }

    testing_support::PrivateHome home_;
    int listening_ = -1;
};

// True once every thread of the process sleeps, the hand-over's own among them: it has begun its
// wait for the answer's deadline, and lets its stop signals through.
bool AllAsleep(pid_t process)
{
    std::error_code error;
    int threads = 0;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error))
    {
        if (ProcessState(task.path() / "stat") != 'S')
            return false;
        ++threads;
    }
    return threads > 1;
}

// At the deadline of an answer or of a verdict, a stop wins only where the start can take it. One
// blocked in the mask the start was started with, which no handler ever takes, is no stop: the start
// ends naming its path, as without any signal. One that came while the whole start was held, as on
// a loaded machine, and is neither handled nor lost by the deadline, ends it silently; so does one
// whose handler takes longer than the answer's time, as the hand-over's own thread takes it and
// looks at the deadline only once it has been handled.
TEST_F(HandOverDeadlineTest, AtADeadlineOnlyAStopTheStartCanTakeWins)
{
    enum class Instance
    {
        NeverAccepts,
        NeverDecides, // acknowledges the connection, then keeps its verdict
    };
    enum class Stop
    {
        FromTheStart, // sent by the start to itself
        OnceAsleep,   // once every thread of the start waits
        WhileHeld,    // while the whole start is held, until past the answer's deadline
    };
    const std::string unanswered =
        "lumora: the running instance does not answer; not handed over:\n  " + Photo() + "\n";
    const struct
    {
        const char* what;
        const char* mode;
        Instance instance;
        Stop stop;
        int exitCode;
        std::string said;
    } cases[] = {
        {"blocked at the start, unanswered", "blocked", Instance::NeverAccepts, Stop::FromTheStart, 1,
         unanswered},
        {"blocked at the start, undecided", "blocked", Instance::NeverDecides, Stop::FromTheStart, 1,
         "lumora: the running instance is busy; waiting for its answer\n" + unanswered},
        {"handled past the answer's deadline", "slow", Instance::NeverAccepts, Stop::OnceAsleep, 0, ""},
        {"while the start is held", "plain", Instance::NeverAccepts, Stop::WhileHeld, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(SocketPath());
        Listen(4);
        const auto start = Start(c.mode);
        ASSERT_TRUE(Connected());
        std::unique_ptr<instance::WireStream> connection;
        if (c.instance == Instance::NeverDecides)
        {
            connection =
                std::make_unique<instance::WireStream>(accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC));
            const auto connect = connection->Next(kPatience, kPatience);
            ASSERT_TRUE(connect && connect->code == instance::WireCode::Connect);
            ASSERT_TRUE(connection->SendAcknowledgement(instance::WireCode::Connect));
        }
        if (c.stop == Stop::OnceAsleep)
        {
            // Sent once the start's threads all wait: one still on its way would take the signal as
            // it goes, whichever thread the hand-over lets take it.
            ASSERT_TRUE(WaitUntil([&] { return AllAsleep(start->Pid()); }));
            kill(start->Pid(), SIGTERM);
        }
        if (c.stop == Stop::WhileHeld)
        {
            kill(start->Pid(), SIGSTOP);
            ASSERT_TRUE(WaitUntil([&] { return start->Held(); }));
            kill(start->Pid(), SIGTERM);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(instance::HandOverTiming{}.answerMs * 3 / 2));
            kill(start->Pid(), SIGCONT);
        }
        EXPECT_EQ(start->Wait(kPatience), c.exitCode);
        EXPECT_EQ(instance_testing::ReadText(Said()), c.said);
        close(listening_);
    }
    listening_ = -1;
}

// A running instance whose queue of connections is full for a moment, as in a burst of starts: the
// start gets in once there is room, well within its time for an answer, and hands its path over.
TEST_F(HandOverDeadlineTest, AStartGetsIntoAQueueFullForAMoment)
{
    Listen(0);
    auto queue = std::make_unique<instance_testing::FullQueue>(SocketPath());
    ASSERT_TRUE(queue->Full());
    const auto start = Start("plain");
    // The start meanwhile finds no room, and tries again.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    queue.reset();
    bool answered = false;
    for (pollfd wait{listening_, POLLIN, 0}; !answered && poll(&wait, 1, int(kPatience.count() * 1000)) > 0;)
    {
        // The queue's own connections, closed, say nothing.
        instance::WireStream connection(accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC));
        const auto connect = connection.Next(kPatience, kPatience);
        if (!connect || connect->code != instance::WireCode::Connect)
            continue;
        connection.SendAcknowledgement(instance::WireCode::Connect);
        while (const auto message = connection.Next(kPatience, kPatience))
            if (message->code == instance::WireCode::Request)
                answered = connection.Send(
                    {instance::WireCode::RequestReply,
                     {},
                     0,
                     std::string{instance::AnswerCharacter(instance::HandOverAnswer::Taken), '\0'}});
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(start->Wait(kPatience), 0);
    EXPECT_EQ(instance_testing::ReadText(Said()), "");
}

} // namespace
