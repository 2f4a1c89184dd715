#pragma once

#include <boost/function.hpp>
#include <memory>

namespace boost
{
class thread;
}

namespace qor::thread
{

// A thread started at once on a bound function. Destroying it does not join: a thread still
// running goes on detached.
class Thread
{
public:
    explicit Thread(const boost::function<void()>& function);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void join();
    // The thread throws ThreadInterruptedException at its next interruption point.
    void interrupt();

    // Sleeps the calling thread for whole milliseconds; an interruption point.
    static void sleep(double seconds);

private:
    std::unique_ptr<boost::thread> thread_;
};

} // namespace qor::thread
