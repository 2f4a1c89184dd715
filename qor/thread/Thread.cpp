/*
 * Holds a heap boost::thread. Both join and the destructor check joinable, so joining twice or
 * destroying after a join does nothing.
 */
#include "qor/thread/Thread.h"

#include "qor/thread/InterruptionPoint.h"

#include <boost/thread/thread.hpp>

namespace qor::thread
{

Thread::Thread(const boost::function<void()>& function) : thread_(std::make_unique<boost::thread>(function))
{
}

Thread::~Thread()
{
    if (thread_->joinable())
        thread_->detach();
}

void Thread::join()
{
    if (thread_->joinable())
        thread_->join();
}

void Thread::interrupt()
{
    thread_->interrupt();
}

void Thread::sleep(double seconds)
{
    const auto ms = wholeMilliseconds(seconds);
    // Anything under 1 ms, such as 0.0009 s, returns at once and is not an interruption point.
    if (ms <= 0)
        return;
    atInterruptionPoint([ms] { boost::this_thread::sleep(boost::posix_time::milliseconds(ms)); });
}

} // namespace qor::thread
