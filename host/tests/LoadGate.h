#pragma once

#include "host/ImageHost.h"
#include "qor/tests/support/WaitUntil.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// Holds the first load that reaches the event pump until released, or until something asks the
// load to stop, so that the tests can act while a load is under way on the loading thread. A load
// held until the deadline fails the test: whatever should have stopped it did not.
class LoadGate
{
public:
    void Install(ImageHost& host)
    {
        host.SetEventPump(
            [this, &host]
            {
                if (std::this_thread::get_id() == mainThread_)
                {
                    ++readsOnMain_;
                    return;
                }
                if (held_.exchange(true))
                    return;
                reached_ = true;
                if (!WaitUntil([this, &host] { return released_ || host.LoadStopRequested(); }))
                    ADD_FAILURE() << "the held load was neither released nor asked to stop";
            });
    }
    bool WaitUntilReached() const
    {
        return WaitUntil([this] { return reached_.load(); });
    }
    void Release() { released_ = true; }
    // Turns of the pump of loads run on the test's own thread: a decode there.
    int ReadsOnMain() const { return readsOnMain_; }

private:
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::atomic<int> readsOnMain_{0};
    std::atomic<bool> held_{false}, reached_{false}, released_{false};
};
