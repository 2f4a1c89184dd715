#include "app/StopSignals.h"

#include "app/HeldStops.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>
#include <utility>

namespace
{
// Only what a signal handler may touch: set before any handler that uses them is installed.
std::atomic<bool> stopHeard{false};
int wakeRead = -1;
int wakeWrite = -1;
int heardRead = -1; // never read: readable from the first stop on
int heardWrite = -1;
static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // The first stop leaves its note for good.
    if (!stopHeard.exchange(true))
    {
        [[maybe_unused]] const auto noted = write(heardWrite, &byte, 1);
    }
    // A full pipe already wakes the loop: a byte more or less changes nothing.
    [[maybe_unused]] const auto written = write(wakeWrite, &byte, 1);
    errno = saved;
}
} // namespace

void ListenForStopSignals()
{
    int ends[2];
    if (heardWrite < 0 && pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0)
    {
        heardRead = ends[0];
        heardWrite = ends[1];
    }
    if (wakeWrite < 0 && heardWrite >= 0 && pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0)
    {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    if (wakeWrite < 0)
        return; // without the pipes a stop keeps the signal's own action
    for (const int signal : kStopSignals)
    {
        struct sigaction current
        {
        };
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
            current.sa_handler == OnStopSignal)
            continue;
        struct sigaction listen
        {
        };
        listen.sa_handler = OnStopSignal;
        listen.sa_flags = SA_RESTART; // the threads' reads and waits go on undisturbed
        sigemptyset(&listen.sa_mask);
        sigaction(signal, &listen, nullptr);
    }
}

void LetHeldStopsThrough(char** environment)
{
    const std::size_t nameLength = std::strlen(kHeldStopsVariable);
    char** entry = environment;
    while (*entry != nullptr &&
           !(std::strncmp(*entry, kHeldStopsVariable, nameLength) == 0 && (*entry)[nameLength] == '='))
        ++entry;
    if (*entry == nullptr)
        return;
    const unsigned long signals = std::strtoul(*entry + nameLength + 1, nullptr, 10);
    // For this process alone: its children start as any other program.
    for (; *entry != nullptr; ++entry)
        *entry = *(entry + 1);
    sigset_t through;
    sigemptyset(&through);
    for (const int signal : kStopSignals)
        if ((signals >> signal & 1) != 0)
            sigaddset(&through, signal);
    sigprocmask(SIG_UNBLOCK, &through, nullptr);
}

bool StopSignalHeard()
{
    return stopHeard.load();
}

int StopSignalWakeDescriptor()
{
    return wakeRead;
}

int StopSignalHeardDescriptor()
{
    return wakeWrite < 0 ? -1 : heardRead;
}

sigset_t StopSignalSet()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kStopSignals)
        sigaddset(&signals, signal);
    return signals;
}

bool TakeStopSignalWakes()
{
    bool woken = false;
    char bytes[256];
    for (ssize_t got; (got = read(wakeRead, bytes, sizeof bytes)) != 0;)
    {
        if (got > 0)
            woken = true;
        else if (errno != EINTR)
            break; // empty
    }
    return woken;
}

class StopSignalWatch::Wake : public wxEventLoopSourceHandler
{
public:
    explicit Wake(std::function<void()> stop) : stop_(std::move(stop)) {}

    void OnReadWaiting() override
    {
        if (TakeStopSignalWakes())
            stop_();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void()> stop_;
};

StopSignalWatch::StopSignalWatch(std::function<void()> stop) : wake_(std::make_unique<Wake>(std::move(stop)))
{
    if (wakeRead >= 0)
        source_ = wxEventLoopBase::AddSourceForFD(wakeRead, wake_.get(), wxEVENT_SOURCE_INPUT);
    if (source_ != nullptr)
        return;
    // Unheard by the loop, a stop would be lost: it takes the signal's own action instead.
    std::cerr << "lumora: stop signals cannot be watched; they end the program as they come\n";
    for (const int signal : kStopSignals)
    {
        struct sigaction current
        {
        };
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnStopSignal)
            std::signal(signal, SIG_DFL);
    }
}

StopSignalWatch::~StopSignalWatch()
{
    delete source_;
}
