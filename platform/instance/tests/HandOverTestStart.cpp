// A start for the hand-over tests, in the environment the test gives it: hands the paths of its
// arguments to a running instance. Exits 0 when every path was taken, 1 when some were not, 2 when
// this start is the first instance itself, 3 when it has no instance folder or lock.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/SingleInstance.h"

#include <wx/init.h>

#include <iostream>

int main(int argc, char** argv)
{
    const wxInitializer toolkit;
    const instance::SingleInstance start;
    if (!start.IsUsable())
    {
        std::cerr << start.Trouble() << "\n";
        return 3;
    }
    if (start.IsFirst())
        return 2;
    const auto result =
        instance::HandOver(start.SocketPath(), std::vector<std::string>(argv + 1, argv + argc));
    return result.refused.empty() && result.later.empty() ? 0 : 1;
}
