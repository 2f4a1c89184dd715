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

// Hands each path, made absolute, to the instance serving the socket, one execute per path, and
// asks after each whether it was taken. Returns the paths that were not (all of them when no
// connection could be made). A running instance that stops answering cannot be interrupted
// through the toolkit's sockets: then the paths not yet taken are named on stderr and the process
// ends with code 1.
std::vector<std::string> HandOver(const std::string& socketPath, const std::vector<std::string>& paths,
                                  const HandOverTiming& timing = {});

} // namespace instance
