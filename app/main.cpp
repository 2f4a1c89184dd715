#include "app/LumoraMain.h"
#include "app/StopSignals.h"

namespace
{
void HearStopsFromTheStart(int, char**, char** environment)
{
    ListenForStopSignals();
    LetHeldStopsThrough(environment);
}

// Runs before any library's own start-up code: a stop from then on is the program's to answer.
[[gnu::used,
  gnu::section(".preinit_array")]] void (*const hearStopsFromTheStart)(int, char**,
                                                                       char**) = HearStopsFromTheStart;
} // namespace

int main(int argc, char** argv)
{
    return LumoraMain(argc, argv);
}
