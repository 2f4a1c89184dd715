#pragma once

#include <string>
#include <vector>

namespace instance
{

// A build under a sanitizer runs several times slower, and the running instance answers later.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kAnswerSlowdown = 10;
#else
inline constexpr int kAnswerSlowdown = 1;
#endif

struct HandOverTiming
{
    int attempts = 6;
    int pauseMs = 400;                     // after every connection attempt
    int answerMs = 1000 * kAnswerSlowdown; // longest wait for any one answer of the running instance
};

// The paths, made absolute, that the running instance did not take.
struct HandOverResult
{
    std::vector<std::string> refused; // all of them when no connection could be made
    std::vector<std::string> later;   // the instance is writing its images and closes once done, or
                                      // closed before it answered
    bool reached = false;             // a connection was made
};

// Hands each path, made absolute, to the instance serving the socket in the toolkit's IPC
// messages, one execute per path, and asks after each what became of it. A running instance that
// stops answering ends the process: the paths not yet taken are named on stderr, and the code is 1.
HandOverResult HandOver(const std::string& socketPath, const std::vector<std::string>& paths,
                        const HandOverTiming& timing = {});

} // namespace instance
