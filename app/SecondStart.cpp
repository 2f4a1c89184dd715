#include "app/SecondStart.h"

#include "app/StopSignals.h"
#include "platform/instance/HandOverClient.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/WakeWait.h"

namespace
{
// A lock whose socket does not answer is taken over, so a running instance that was seen
// serving and still cannot be reached after this many looks is one that stops answering.
constexpr int kLooksWithoutConnection = 3;

void NameRefused(const std::vector<std::string>& refused, std::ostream& err)
{
    if (refused.empty())
        return;
    err << "lumora: the running instance did not take:\n";
    for (const auto& path : refused)
        err << "  " << path << "\n";
}
} // namespace

SecondStart HandOverToRunningInstance(std::unique_ptr<instance::SingleInstance>& instance,
                                      std::vector<std::string> paths, std::ostream& err,
                                      std::chrono::milliseconds pause)
{
    std::vector<std::string> refused;
    bool told = false;
    int unreached = 0;
    while (!paths.empty())
    {
        // A stopped start has nothing of its own to leave, and hands over no more.
        if (StopSignalHeard())
            return {false, 0, {}};
        if (instance->IsUsable() && instance->IsFirst())
        {
            NameRefused(refused, err);
            return {true, 0, paths};
        }
        if (!instance->IsUsable())
        {
            refused.insert(refused.end(), paths.begin(), paths.end());
            break;
        }
        auto result =
            instance::HandOver(instance->SocketPath(), paths, {},
                               {StopSignalWakeDescriptor(), instance::HandledSignals(StopSignalSet())});
        if (result.stopped || StopSignalHeard())
            return {false, 0, {}};
        if (result.full)
        {
            err << "lumora: the running instance has no room for another start: its connections are all "
                   "taken\n";
            refused.insert(refused.end(), result.refused.begin(), result.refused.end());
            break;
        }
        // An instance that closed between the look at its lock and the connection is asked
        // about again; the next look finds this start first.
        const bool lookAgain = !result.reached && ++unreached < kLooksWithoutConnection;
        if (lookAgain)
            result.later = std::move(result.refused);
        refused.insert(refused.end(), result.refused.begin(), result.refused.end());
        paths = std::move(result.later);
        if (paths.empty())
            break;
        if (!told && !lookAgain)
        {
            err << "lumora: the running instance is closing, writing its images first if asked to; "
                   "the photos open here once it has closed\n";
            told = true;
        }
        if (instance::WaitForWake(StopSignalWakeDescriptor(), pause))
            return {false, 0, {}};
        instance.reset(); // the lock is given up before it is asked for again
        instance = std::make_unique<instance::SingleInstance>(StopSignalHeardDescriptor());
    }
    NameRefused(refused, err);
    return {false, refused.empty() ? 0 : 1, {}};
}
