// A start for the hand-over tests that hands the paths of its further arguments to the socket of its
// second, with the program's own times. Its first argument is "plain", or "unheard-stop": a stop
// that comes at once, but that every thread holds back until well after the answer's deadline, as
// on a loaded machine. Exits 0 when every path was taken or the hand-over ended on the stop, 1
// otherwise; a hand-over that gives up on a silent instance ends the start itself, with 1 and a
// word on stderr.
#include "platform/instance/HandOverClient.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace
{
int wakeWrite = -1;

void OnStop(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wakeWrite, &byte, 1);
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
    const instance::HandOverTiming timing;
    std::thread hearing;
    if (std::string_view(argv[1]) == "unheard-stop")
    {
        pthread_sigmask(SIG_BLOCK, &stop, nullptr); // and so every thread made from here on
        struct sigaction listen
        {
        };
        listen.sa_handler = OnStop;
        sigemptyset(&listen.sa_mask);
        sigaction(SIGTERM, &listen, nullptr);
        kill(getpid(), SIGTERM);
        hearing = std::thread(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(timing.answerMs * 3 / 2));
                pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
            });
    }
    const auto result =
        instance::HandOver(argv[2], std::vector<std::string>(argv + 3, argv + argc), timing, {wake[0], stop});
    if (hearing.joinable())
        hearing.join();
    return result.stopped || (result.refused.empty() && result.later.empty()) ? 0 : 1;
}
