// A start for the hand-over tests that hands the paths of its further arguments to the socket of its
// second, with the program's own times but for a verdict's, which is shortened from a minute to two
// answers' times. Its first argument is "plain": SIGTERM is a stop, heard as the program hears it;
// "blocked": the start was started with SIGTERM blocked, and one comes at once; or "slow": the
// stop's handler takes two answers' times before the stop is heard, so that a stop that a thread
// other than the hand-over's own takes is still unheard at the answer's deadline. Exits 0 when
// every path was taken or the hand-over ended on the stop, 1 otherwise; a hand-over that gives up on
// a silent instance ends the start itself, with 1 and a word on stderr.
#include "platform/instance/HandOverClient.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <string_view>
#include <unistd.h>

namespace
{
int wakeWrite = -1;
timespec heardAfter{};

void OnStop(int)
{
    const int saved = errno;
    while (nanosleep(&heardAfter, &heardAfter) != 0 && errno == EINTR)
        ;
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wakeWrite, &byte, 1);
    errno = saved;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return 2;
    wakeWrite = wake[1];
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    struct sigaction listen
    {
    };
    listen.sa_handler = OnStop;
    sigemptyset(&listen.sa_mask);
    sigaction(SIGTERM, &listen, nullptr);
    instance::HandOverTiming timing;
    timing.verdictMs = 2 * timing.answerMs;
    if (std::string_view(argv[1]) == "blocked")
    {
        pthread_sigmask(SIG_BLOCK, &stop, nullptr);
        kill(getpid(), SIGTERM);
    }
    if (std::string_view(argv[1]) == "slow")
        heardAfter = {2 * timing.answerMs / 1000, 2 * timing.answerMs % 1000 * 1'000'000L};
    const auto result = instance::HandOver(argv[2], std::vector<std::string>(argv + 3, argv + argc), timing,
                                           {wake[0], instance::HandledSignals(stop)});
    return result.stopped || (result.refused.empty() && result.later.empty()) ? 0 : 1;
}
