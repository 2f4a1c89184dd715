#pragma once

// The stop's wake, as the stop signals' pipe is: readable from the stop on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace instance_testing
{

class StopWake
{
public:
    StopWake() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC), 0); }
    ~StopWake()
    {
        close(ends_[0]);
        close(ends_[1]);
    }
    StopWake(const StopWake&) = delete;
    StopWake& operator=(const StopWake&) = delete;

    int Read() const { return ends_[0]; }
    void Raise() const { EXPECT_EQ(write(ends_[1], "", 1), 1); }

private:
    int ends_[2] = {-1, -1};
};

} // namespace instance_testing
