// A stop while another start holds the start guard, as one suspended while it decides does: the
// wait for the guard ends at the stop, and a stopped start decides nothing.
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/StartGuard.h"
#include "platform/instance/tests/InstanceTestFixture.h"
#include "platform/instance/tests/StopWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

std::atomic<int> refusedTries{0};

extern "C" int __real_flock(int descriptor, int operation);

// Counts the tries for a lock that another holds: a wait that did not hear the stop tries again and
// again until its time is up.
extern "C" int __wrap_flock(int descriptor, int operation)
{
    const int result = __real_flock(descriptor, operation);
    if (result != 0 && errno == EWOULDBLOCK)
        ++refusedTries;
    return result;
}

namespace
{
using namespace instance_testing;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

// The guard held by another start: a descriptor of its own with the lock.
class HeldGuard
{
public:
    explicit HeldGuard(const std::string& path)
        : descriptor_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        EXPECT_EQ(flock(descriptor_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldGuard() { close(descriptor_); }
    HeldGuard(const HeldGuard&) = delete;
    HeldGuard& operator=(const HeldGuard&) = delete;

private:
    int descriptor_;
};

class StartGuardStopTest : public InstanceTest
{
protected:
    std::string GuardPath()
    {
        EXPECT_FALSE(instance::MakeInstanceFolder(LockName()).path.empty());
        return instance::StartGuardPathOf(LockPath());
    }
};

// Only a stop can end a wait far longer than the test's: the guard's wait hears it. A free guard is
// taken whatever the stop, and a held one without a stop is given up at the wait's end.
TEST_F(StartGuardStopTest, AStopEndsTheWaitForAHeldGuard)
{
    const struct
    {
        const char* what;
        bool held;
        bool stopped;
        std::chrono::milliseconds wait;
        bool taken;
    } cases[] = {
        {"held, stopped", true, true, 20 * kPatience, false},
        {"held, not stopped", true, false, std::chrono::milliseconds(50), false},
        {"free, stopped", false, true, 20 * kPatience, true},
        {"free, not stopped", false, false, 20 * kPatience, true},
    };
    const std::string path = GuardPath();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const StopWake stop;
        instance::StartGuard guard;
        std::future<bool> taking; // ends, after a failure, once the other start lets the guard go
        std::optional<HeldGuard> other;
        if (c.held)
            other.emplace(path);
        taking = std::async(std::launch::async, [&] { return guard.Take(path, stop.Read(), c.wait); });
        if (c.stopped)
            stop.Raise();
        ASSERT_EQ(taking.wait_for(kPatience), std::future_status::ready);
        EXPECT_EQ(taking.get(), c.taken);
    }
}

// A start stopped while another holds the guard makes no lock; a first instance stopped while it
// ends gives its lock up without waiting for the guard.
TEST_F(StartGuardStopTest, AStoppedStartDecidesNothingAndAStoppedEndDoesNotWaitForTheGuard)
{
    const StopWake stop;
    const std::string path = GuardPath();
    // A wait that hears the stop tries the guard once; one that does not, every 10 ms for seconds.
    constexpr int kTriesOfWaitsThatHeardTheStop = 2;
    // The user's cache folder, where it is private, is looked at first: an instance that found the
    // shared folder taken serves there.
    for (const bool cacheFolder : {false, true})
    {
        SCOPED_TRACE(cacheFolder ? "the guard of the user's cache folder held" : "the shared guard held");
        if (cacheFolder)
        {
            fs::create_directories(OwnFolder());
            fs::permissions(OwnFolder(), fs::perms::owner_all);
        }
        const HeldGuard other(instance::StartGuardPathOf(LockPath()));
        stop.Raise();
        refusedTries = 0;
        std::unique_ptr<instance::SingleInstance> start;
        auto starting = std::async(std::launch::async,
                                   [&] { start = std::make_unique<instance::SingleInstance>(stop.Read()); });
        ASSERT_EQ(starting.wait_for(kPatience), std::future_status::ready);
        EXPECT_LE(refusedTries, kTriesOfWaitsThatHeardTheStop) << "a start waited for the guard";
        EXPECT_FALSE(start->IsUsable());
        EXPECT_TRUE(start->Trouble().empty());
        for (const fs::path& folder : {SharedFolder(), OwnFolder()})
            EXPECT_FALSE(fs::exists(folder / LockName())) << "a stopped start made its lock";
    }
    fs::remove_all(OwnFolder());

    const StopWake endStop;
    auto first = std::make_unique<instance::SingleInstance>(endStop.Read());
    ASSERT_TRUE(first->IsUsable() && first->IsFirst());
    ASSERT_TRUE(first->Serve([](const std::string&) { return instance::HandOverAnswer::Refused; }));
    ASSERT_TRUE(fs::exists(LockPath()));
    const HeldGuard other(path);
    endStop.Raise();
    refusedTries = 0;
    auto ending = std::async(std::launch::async, [&] { first.reset(); });
    ASSERT_EQ(ending.wait_for(kPatience), std::future_status::ready);
    EXPECT_LE(refusedTries, 1) << "an end waited for the guard";
    EXPECT_FALSE(fs::exists(LockPath()));
}

} // namespace
