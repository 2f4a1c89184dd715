#include "app/SecondStart.h"

#include "platform/instance/HandOverClient.h"

int HandOverToRunningInstance(const std::string& socketPath, const std::vector<std::string>& paths,
                              std::ostream& err)
{
    const auto lost = instance::HandOver(socketPath, paths);
    if (lost.empty())
        return 0;
    err << "lumora: the running instance did not take:\n";
    for (const auto& path : lost)
        err << "  " << path << "\n";
    return 1;
}
