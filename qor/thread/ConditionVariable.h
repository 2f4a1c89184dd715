#pragma once

#include "qor/thread/Mutex.h"
#include "qor/thread/ScopedLock.h"

#include <memory>

namespace boost
{
class condition_variable_any;
}

namespace qor::thread
{

// A condition whose waits are interruption points. The scoped lock must hold its mutex exactly
// once: a deeper hold would stay held during the wait. A wait may end without a notification,
// so callers test their condition in a loop.
class ConditionVariable
{
public:
    ConditionVariable();
    ~ConditionVariable();
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    // On interruption the mutex is held again before ThreadInterruptedException is thrown.
    void wait(ScopedLock<Mutex>& lock);
    // False when the time ran out; whole milliseconds from the call, none for 0 or less.
    bool timedWait(ScopedLock<Mutex>& lock, double seconds);

    void notify_one();
    void notify_all();

private:
    std::unique_ptr<boost::condition_variable_any> condition_;
};

} // namespace qor::thread
