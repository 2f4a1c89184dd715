#pragma once

#include <csignal>
#include <functional>
#include <memory>

class wxEventLoopSource;

// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C in a terminal, a closed terminal or session) ask the
// program to stop. The handler only notes the stop and wakes the event loop through a pipe of its
// own, so that any number of them, in any rhythm, is heard as one stop; what the stop does runs
// from the loop, or at the start's next step before the loop runs.

// Hears the stop signals from here on; call it first in the process, and again as often as liked.
// A stop signal the process was started ignoring stays ignored: under nohup a closed terminal, and
// Ctrl+C for a job a shell left in the background, leave the window alone.
void ListenForStopSignals();

// Lets through the stop signals that the program the user started held back while this one loaded,
// and takes their note out of the environment; call it once this process hears them. Reads the
// environment given, as the C library's own may not be set yet.
void LetHeldStopsThrough(char** environment);

// True once a stop signal has come.
bool StopSignalHeard();

// The wake-up pipe's end to read: readable from a stop signal on, until TakeStopSignalWakes empties
// it; -1 when stop signals are not heard.
int StopSignalWakeDescriptor();

// Readable from the first stop signal on, for good, for a wait that may come after the loop emptied
// the wake-up pipe; -1 when stop signals are not heard.
int StopSignalHeardDescriptor();

// The stop signals, for a hand-over that takes them on a thread of its own while it runs.
sigset_t StopSignalSet();

// Empties the wake-up pipe; true when a stop signal had written to it since the last time.
bool TakeStopSignalWakes();

// Calls `stop` from the event loop, modal loops included, after stop signals came: once for a
// burst of them, and for those that came before the watch, once the loop runs.
class StopSignalWatch
{
public:
    explicit StopSignalWatch(std::function<void()> stop);
    ~StopSignalWatch();
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

private:
    class Wake;
    std::unique_ptr<Wake> wake_;
    wxEventLoopSource* source_ = nullptr;
};
