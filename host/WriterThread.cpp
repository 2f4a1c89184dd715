/*
 * Runs steps one at a time on one worker thread. Run stores a single pending step under the mutex
 * and wakes the loop, which takes and runs it until the destructor sets stopping.
 */
#include "host/WriterThread.h"

#include "qor/thread/ThreadUtils.h"

WriterThread::WriterThread() : thread_(&WriterThread::Loop, this) {}

WriterThread::~WriterThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool WriterThread::Run(std::function<void()> step)
{
    {
        std::lock_guard lock(mutex_);
        if (step_ || stopping_)
            return false;
        step_ = std::move(step);
    }
    wake_.notify_one();
    return true;
}

void WriterThread::Loop()
{
    qor::thread::setThreadName("writer");
    std::unique_lock lock(mutex_);
    for (;;)
    {
        wake_.wait(lock, [this] { return stopping_ || step_; });
        // A step still queued when stopping is set is dropped without running.
        if (stopping_)
            return;
        std::function<void()> step = std::move(step_);
        step_ = nullptr;
        // Unlocked while the step runs, so Run can queue the next one meanwhile.
        lock.unlock();
        step();
        lock.lock();
    }
}
