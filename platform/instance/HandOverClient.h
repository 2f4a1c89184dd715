#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace instance
{

// A build under a sanitizer runs several times slower, and the running instance answers later.
// GCC names the sanitizer in a macro; clang says it through __has_feature only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMORA_SLOWED_BY_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMORA_SLOWED_BY_SANITIZER
#endif
#endif
#ifdef LUMORA_SLOWED_BY_SANITIZER
inline constexpr int kAnswerSlowdown = 10;
#undef LUMORA_SLOWED_BY_SANITIZER
#else
inline constexpr int kAnswerSlowdown = 1;
#endif

// A second start sends each message whole and at once, the first one as soon as it is connected:
// the running instance drops a connection whose message does not come within this time.
inline constexpr std::chrono::milliseconds kMessageTime{2000 * kAnswerSlowdown};
// The running instance's GUI thread answers between two events; one that does not for this long is
// stuck, and the path is refused rather than admitted after its sender has gone.
inline constexpr std::chrono::milliseconds kAdmissionTime{60'000 * kAnswerSlowdown};

struct HandOverTiming
{
    int attempts = 6;
    int pauseMs = 400;                     // after every connection attempt
    int answerMs = 1000 * kAnswerSlowdown; // longest wait for an answer the GUI thread does not give
    // Longest wait for a verdict on a path: the running instance's own wait for its window, and more.
    int verdictMs = int(kAdmissionTime.count()) + answerMs;
    // Longest wait for a running instance whose connections are all taken: past the time in which
    // it drops those that say nothing.
    int roomMs = 2 * int(kMessageTime.count());
};

// The paths, made absolute, that the running instance did not take.
struct HandOverResult
{
    std::vector<std::string> refused; // all of them when no connection could be made
    std::vector<std::string> later;   // the instance is closing, writing its images first if asked
                                      // to, or closed before it answered
    bool reached = false;             // a connection was made
    bool full = false;    // the instance kept dropping this start's connection unanswered: it had no room
    bool stopped = false; // a stop came: no path was sent after it, and those not named above were
                          // not handed over, or not told of
};

// A stop of the process as a hand-over sees it: one of `signals`, those a handler of the process
// takes, stays pending until a thread takes it, and the handler then makes `wake` readable, for good.
struct ProcessStop
{
    int wake = -1;
    sigset_t signals{};
};

// Those of `signals` that a handler of this process takes: not those it ignores or leaves to their
// own action, nor those the calling thread blocks, as the mask a program was started with keeps them
// for good.
sigset_t HandledSignals(const sigset_t& signals);

// Hands each path, made absolute, to the instance serving the socket in the toolkit's IPC
// messages, one execute per path, and asks after each what became of it, waiting as long as the
// instance may wait for its window. A running instance that stops answering ends the process: the
// paths not yet taken are named on stderr, and the code is 1.
// Every wait of the hand-over watches the stop's wake, and it is looked at before each path is
// sent, so that a stop ends the hand-over at once, whatever it was doing, without a word on stderr.
// Meanwhile the calling thread holds the stop's signals back and the hand-over's own thread takes
// them, so that a stop that came by an answer's deadline wins, handled or not.
HandOverResult HandOver(const std::string& socketPath, const std::vector<std::string>& paths,
                        const HandOverTiming& timing = {}, const ProcessStop& stop = {});

} // namespace instance
