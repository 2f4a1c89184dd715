/*
 * Forwards to a heap-held Boost condition_variable_any, which waits on ScopedLock through its lock
 * and unlock, and routes each wait through atInterruptionPoint.
 */
#include "qor/thread/ConditionVariable.h"

#include "qor/thread/InterruptionPoint.h"

#include <boost/thread/condition_variable.hpp>

namespace qor::thread
{

ConditionVariable::ConditionVariable() : condition_(std::make_unique<boost::condition_variable_any>()) {}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::wait(ScopedLock<Mutex>& lock)
{
    atInterruptionPoint([&] { condition_->wait(lock); });
}

bool ConditionVariable::timedWait(ScopedLock<Mutex>& lock, double seconds)
{
    const auto ms = wholeMilliseconds(seconds);
    // A request that rounds to 0 ms, such as 0.0004 s, only lets other threads take the mutex once
    // and then reports a timeout.
    if (ms <= 0)
    {
        lock.unlock();
        lock.lock();
        return false;
    }
    return atInterruptionPoint([&]
                               { return condition_->timed_wait(lock, boost::posix_time::milliseconds(ms)); });
}

void ConditionVariable::notify_one()
{
    condition_->notify_one();
}

void ConditionVariable::notify_all()
{
    condition_->notify_all();
}

} // namespace qor::thread
