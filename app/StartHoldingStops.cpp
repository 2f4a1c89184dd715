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

extern "C"
{
    // The kernel's signal mask, one bit a signal from 1 on: the stops the entry holds back, and the mask
    // the program was started with, which the entry writes. Until it has, it is all ones, which no mask
    // can be: SIGKILL cannot be blocked.
    [[gnu::used]] extern const unsigned long lumoraStopMask =
        (1ul << (SIGTERM - 1)) | (1ul << (SIGINT - 1)) | (1ul << (SIGHUP - 1));
    [[gnu::used]] unsigned long lumoraStartMask = ~0ul;
}

#ifdef __x86_64__
// The program's entry, its first instructions: holds the stops back with the first system call,
// before the C library's start-up makes a dozen of its own, then goes on to that start-up with the
// registers the kernel gave (%rdx and the stack are read there).
asm(R"(
    .text
    .globl lumora_entry
    .type lumora_entry, @function
lumora_entry:
    # rt_sigprocmask(SIG_BLOCK, &lumoraStopMask, &lumoraStartMask, sizeof lumoraStopMask)
    mov %rdx, %r12
    mov $14, %eax
    xor %edi, %edi
    lea lumoraStopMask(%rip), %rsi
    lea lumoraStartMask(%rip), %rdx
    mov $8, %r10d
    syscall
    mov %r12, %rdx
    jmp _start
    .size lumora_entry, . - lumora_entry
)");
#endif

int main(int, char** argv)
{
    sigset_t stops;
    sigset_t before;
    sigemptyset(&stops);
    for (const int signal : kStopSignals)
        sigaddset(&stops, signal);
    // Without the entry, as where it is not built, they are held back from here.
    sigprocmask(SIG_BLOCK, &stops, &before);
    unsigned held = 0;
    for (const int signal : kStopSignals)
        if (lumoraStartMask == ~0ul ? !sigismember(&before, signal)
                                    : (lumoraStartMask >> (signal - 1) & 1) == 0)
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
