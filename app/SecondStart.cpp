#include "app/SecondStart.h"

#include "platform/instance/HandOverClient.h"
#include "platform/instance/SingleInstance.h"

#include <thread>

namespace
{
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
    while (!paths.empty())
    {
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
        auto result = instance::HandOver(instance->SocketPath(), paths);
        refused.insert(refused.end(), result.refused.begin(), result.refused.end());
        paths = std::move(result.later);
        if (paths.empty())
            break;
        if (!told)
            err << "lumora: the running instance is writing its images; the photos open here once it has "
                   "closed\n";
        told = true;
        std::this_thread::sleep_for(pause);
        instance.reset(); // the lock is given up before it is asked for again
        instance = std::make_unique<instance::SingleInstance>();
    }
    NameRefused(refused, err);
    return {false, refused.empty() ? 0 : 1, {}};
}
