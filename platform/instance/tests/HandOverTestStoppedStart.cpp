// A start stopped while it waits for an instance's answer, whose stop no thread has handled by the
// answer's deadline, as on a loaded machine: SIGTERM comes at once, every thread holds it back, and
// one lets it through well after that deadline. Hands the paths of its further arguments to the
// socket of its first. Exits 0 when the hand-over ended on the stop, 1 otherwise; a hand-over that
// gives up on the instance ends it itself with 1 and a word on stderr.
#include "platform/instance/HandOverClient.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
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
    if (argc < 2)
        return 2;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr); // and so every thread made from here on
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return 2;
    wakeWrite = wake[1];
    struct sigaction listen
    {
    };
    listen.sa_handler = OnStop;
    sigemptyset(&listen.sa_mask);
    sigaction(SIGTERM, &listen, nullptr);
    kill(getpid(), SIGTERM);

    const instance::HandOverTiming timing;
    std::thread hearing(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(timing.answerMs * 3 / 2));
            pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
        });
    const auto result =
        instance::HandOver(argv[1], std::vector<std::string>(argv + 2, argv + argc), timing, {wake[0], stop});
    hearing.join();
    return result.stopped ? 0 : 1;
}
