#include "app/LumoraMain.h"
#include "app/StopSignals.h"

namespace
{
// Runs before any library's own start-up code: a stop from then on is the program's to answer.
[[gnu::used, gnu::section(".preinit_array")]] void (*const listenFromTheStart)() = ListenForStopSignals;
} // namespace

int main(int argc, char** argv)
{
    return LumoraMain(argc, argv);
}
