// The program a user starts. The window program loads some ninety libraries before any code of its
// own runs, tens of milliseconds in which a stop signal would kill it outright; this one, linked
// with the C library alone, holds the stop signals back from its first instructions and becomes
// the window program, which lets them through once it hears them.
#include "app/HeldStops.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr char kWindowProgram[] = "lumora-window";
}

int main(int, char** argv)
{
    sigset_t stops;
    sigset_t before;
    sigemptyset(&stops);
    for (const int signal : kStopSignals)
        sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &before);
    unsigned held = 0;
    for (const int signal : kStopSignals)
        if (!sigismember(&before, signal))
            held |= 1u << signal;

    // Beside this program, whatever the directory it was started from.
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    program[length > 0 ? length : 0] = '\0';
    char* slash = std::strrchr(program, '/');
    if (slash == nullptr || std::size_t(slash + 1 - program) + sizeof kWindowProgram > sizeof program)
    {
        std::fprintf(stderr, "lumora: cannot find where the program lies\n");
        return 1;
    }
    std::memcpy(slash + 1, kWindowProgram, sizeof kWindowProgram);
    char heldText[16];
    std::snprintf(heldText, sizeof heldText, "%u", held);
    setenv(kHeldStopsVariable, heldText, 1);
    execv(program, argv);

    const int error = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::fprintf(stderr, "lumora: cannot start %s: %s\n", program, std::strerror(error));
    return 1;
}
