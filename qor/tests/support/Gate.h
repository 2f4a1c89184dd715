#pragma once

// Holds a thread at a point of the test's choosing until the test opens it, and tells the test
// that the thread got there: tests order threads by events, not by sleeping.
#include "qor/tests/support/WaitUntil.h"

#include <condition_variable>
#include <mutex>

class Gate
{
public:
    // On the held thread. A gate never opened lets the thread on after the patience runs out, so
    // that a failed test ends instead of hanging in its teardown.
    void Pass()
    {
        std::unique_lock lock(mutex_);
        ++arrivals_;
        changed_.notify_all();
        changed_.wait_for(lock, kPatience, [this] { return open_; });
    }
    // True once a thread reached the gate; false when none did before the deadline.
    bool WaitForArrival(std::chrono::milliseconds deadline = kPatience)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, deadline, [this] { return arrivals_ > 0; });
    }
    // True once a thread reached the gate, without waiting: for waits that handle events meanwhile.
    bool HasArrived()
    {
        std::lock_guard lock(mutex_);
        return arrivals_ > 0;
    }
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrivals_ = 0;
    bool open_ = false;
};
