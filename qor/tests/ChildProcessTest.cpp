// A program a test starts ends with the test process, whatever ends it: a watchdog's exit or a
// timeout's kill would otherwise leave it running, holding ctest's output until ctest gives up.
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// True once the process has ended, reaped or not.
bool Gone(pid_t process)
{
    const char state = ProcessState("/proc/" + std::to_string(process) + "/stat");
    return state == 0 || state == 'Z';
}

TEST(ChildProcessTest, AProgramEndsWithTheProcessThatStartedIt)
{
    for (const bool killed : {false, true})
    {
        SCOPED_TRACE(killed ? "the test process killed" : "the test process exiting at once");
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        // Stands for the test process: it starts the program, then ends without a destructor.
        const pid_t starter = fork();
        ASSERT_GE(starter, 0);
        if (starter == 0)
        {
            ChildProcess program({"sleep", "600"}, "/dev/null");
            const pid_t pid = program.Pid();
            [[maybe_unused]] const auto written = write(told[1], &pid, sizeof pid);
            if (killed)
                pause();
            _exit(1);
        }
        close(told[1]);
        pid_t program = 0;
        ASSERT_EQ(read(told[0], &program, sizeof program), ssize_t(sizeof program));
        close(told[0]);
        ASSERT_GT(program, 0);
        if (killed)
            kill(starter, SIGKILL);
        waitpid(starter, nullptr, 0);
        EXPECT_TRUE(WaitUntil([&] { return Gone(program); }));
        kill(program, SIGKILL);
    }
}

} // namespace
