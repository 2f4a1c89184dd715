/*
 * One recursive mutex guards the queues, the deferred list, the timers, the counters and the
 * flags. workCondition_ wakes workers, completionCondition_ wakes waitTask, and timerCondition_
 * wakes the timer thread. A task goes into deferred_, or through enqueue into one of three
 * priority queues; a worker pops it, runs it with the mutex released, and records its final status
 * through finish. Delayed releases pass through timers_ to the timer thread, which calls runTask.
 */
#include "qor/thread/ThreadPool.h"

#include "qor/thread/InterruptionPoint.h"
#include "qor/thread/ScopedLock.h"
#include "qor/thread/SpinLockGuard.h"
#include "qor/thread/ThreadInterruptedException.h"
#include "qor/util/Exception.h"

#include <algorithm>

namespace qor::thread
{

namespace
{
using Lock = ScopedLock<Mutex>;

// The timer thread looks at its list at least this often, even when nothing is due.
constexpr std::int64_t longestTimerWaitMs = 10000;

int workerCountFor(int threads)
{
    // Zero or a negative count means automatic: a single-processor machine still gets 2 workers.
    if (threads >= 1)
        return threads;
    return std::max(getNumberOfProcessors(), 2);
}
} // namespace

template <class Observer> void ThreadPool::ObserverList<Observer>::add(const Observer& observer)
{
    SpinLockGuard guard(&lock);
    observers.push_back(observer);
}

// Calls a copy of the list, so observers run without any lock held.
template <class Observer>
template <class... Args>
void ThreadPool::ObserverList<Observer>::notify(const Args&... args)
{
    SpinLockGuard guard(&lock);
    const std::vector<Observer> copy = observers;
    // The guard is released before calling, since add spins on this same non-recursive word; an
    // observer that adds an observer would otherwise spin forever.
    guard.release();
    for (const Observer& observer : copy)
        observer(args...);
}

ThreadPool::ThreadPool(int threads, ThreadPriority priority) : priority_(priority)
{
    const int count = workerCountFor(threads);
    workers_.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        workers_.push_back(std::make_unique<Thread>([this] { threadDisposer(); }));
    startupTime_ = time::Timestamp::now();
    idleObservers_.notify();
}

ThreadPool::~ThreadPool()
{
    {
        Lock lock(mutex_);
        // Setting paused_ keeps workers in their wait loop, where they see stopping_ and return; a
        // worker inside a task finishes that task first.
        paused_ = true;
        stopping_ = true;
        workCondition_.notify_all();
        timerCondition_.notify_all();
    }
    // The lock is released by now, so workers and the timer thread can retake the mutex and see
    // the flags.
    if (timerThread_)
    {
        timerThread_->join();
        timerThread_.reset();
    }
    for (auto& worker : workers_)
        worker->join();
    workers_.clear();
}

util::SharedPtr<ThreadPool> ThreadPool::create(int threads, ThreadPriority priority)
{
    return util::SharedPtr<ThreadPool>(new ThreadPool(threads, priority));
}

// Caller holds the mutex. New tasks go to the head, so the tail holds the oldest.
void ThreadPool::enqueue(const util::SharedPtr<Task>& task)
{
    Task::List& queue = queues_[std::size_t(task->priority_)];
    queue.push_front(task);
    // The stored iterator lets cancelTask and runTask erase the task without a search.
    task->setPosition(queue.begin());
    task->setStatus(Task::Queued);
    ++queuedCount_;
}

util::SharedPtr<Task> ThreadPool::addTask(const boost::function<void()>& function, Task::Priority priority,
                                          bool deferred)
{
    // There are exactly three queues; any other priority would index past them.
    if (priority < Task::lowPriority || priority > Task::highPriority)
        throw Exception("qor::thread::ThreadPool::addTask: task priority out of range");
    util::SharedPtr<Task> task(new Task(function, priority));
    Lock lock(mutex_);
    if (deferred)
    {
        deferred_.push_front(task);
        task->setPosition(deferred_.begin());
        task->setStatus(Task::Deferred);
        return task;
    }
    enqueue(task);
    workCondition_.notify_one();
    return task;
}

bool ThreadPool::runTask(const util::SharedPtr<Task>& task)
{
    {
        Lock lock(mutex_);
        const Task::Status status = task->status();
        // A running or final task has nothing to release. An already queued task returns true with
        // no change, so releasing it twice queues it only once.
        if (status > Task::Queued)
            return false;
        if (status == Task::Queued)
            return true;
        deferred_.erase(*task->getPosition());
        enqueue(task);
    }
    workCondition_.notify_one();
    return true;
}

void ThreadPool::runTask(const util::SharedPtr<Task>& task, std::uint32_t milliseconds)
{
    {
        Lock lock(mutex_);
        // The task stays Deferred until the timer thread calls runTask; the timer thread itself is
        // made on the first delayed release.
        timers_.push_back({task, time::Timestamp::now() + std::int64_t(milliseconds)});
        if (!timerThread_)
            timerThread_ = std::make_unique<Thread>([this] { timerThreadFunction(); });
    }
    // notify_all makes the timer thread recompute its wait, which may now end sooner.
    timerCondition_.notify_all();
}

void ThreadPool::cancelTask(const util::SharedPtr<Task>& task)
{
    Lock lock(mutex_);
    const Task::Status status = task->status();
    if (status == Task::Queued)
    {
        queues_[std::size_t(task->priority_)].erase(*task->getPosition());
        --queuedCount_;
    }
    else if (status == Task::Deferred)
    {
        deferred_.erase(*task->getPosition());
        // Only the first timer entry for this task is removed.
        const auto timer = std::find_if(timers_.begin(), timers_.end(),
                                        [&](const TimerEntry& entry) { return entry.task == task; });
        if (timer != timers_.end())
            timers_.erase(timer);
    }
    else
    {
        return;
    }
    task->setPosition(std::nullopt);
    task->setStatus(Task::Cancelled);
    completionCondition_.notify_all();
}

bool ThreadPool::waitTask(const util::SharedPtr<Task>& task, double seconds)
{
    Lock lock(mutex_);
    const std::int64_t limitMs = wholeMilliseconds(seconds);
    if (limitMs <= 0)
    {
        while (task->status() < Task::Cancelled)
            completionCondition_.wait(lock);
        return true;
    }
    const time::Timestamp start = time::Timestamp::now();
    for (;;)
    {
        if (task->status() >= Task::Cancelled)
            return true;
        const std::int64_t elapsedMs = time::Timestamp::now() - start;
        if (elapsedMs > limitMs)
            return false;
        // The wait is at least 1 ms, because a 0 ms timedWait returns at once and would spin. With
        // a 50 ms limit and 50 ms elapsed, it waits 1 ms; at 51 ms the loop returns false.
        completionCondition_.timedWait(lock, double(std::max<std::int64_t>(limitMs - elapsedMs, 1)) / 1000.0);
    }
}

void ThreadPool::interruptTask(const util::SharedPtr<Task>& task)
{
    IThreadPool& pool = *this;
    // Cancelling first makes a task that has not started final, so the unlimited wait that follows
    // returns at once; a running task is waited for until it ends.
    pool.cancelTask(task);
    pool.waitTask(task, 0.0);
}

void ThreadPool::pause()
{
    Lock lock(mutex_);
    // Only the flag is set: workers check it before taking their next task.
    paused_ = true;
}

void ThreadPool::run()
{
    Lock lock(mutex_);
    paused_ = false;
    // Wakes every worker and any suspensionPoint caller waiting out the pause.
    workCondition_.notify_all();
}

bool ThreadPool::suspensionPoint()
{
    Lock lock(mutex_);
    if (paused_)
    {
        // A paused call waits for run() and then returns without running anything.
        while (paused_)
            workCondition_.wait(lock);
        return false;
    }
    if (queuedCount_ == 0)
        return false;
    // enqueue, cancelTask and popMostPrioritary keep queuedCount_ equal to the total of the three
    // queues, so a nonzero count means a task is returned here.
    const util::SharedPtr<Task> task = popMostPrioritary();
    task->setStatus(Task::Running);
    // Unlike a worker, this path leaves runningCount_ and the observers alone.
    lock.unlock();
    const Task::Status result = task->run();
    lock.lock();
    finish(task, result);
    return true;
}

void ThreadPool::addIdleObserver(const IdleObserver& observer)
{
    idleObservers_.add(observer);
}

void ThreadPool::addTaskStartedObserver(const TaskObserver& observer)
{
    taskStartedObservers_.add(observer);
}

void ThreadPool::addTaskFinishedObserver(const TaskObserver& observer)
{
    taskFinishedObservers_.add(observer);
}

// Caller holds the mutex.
util::SharedPtr<Task> ThreadPool::popMostPrioritary()
{
    // Reverse order visits priority 2 first, and back() is the oldest entry, so each priority runs
    // first in, first out.
    for (auto queue = queues_.rbegin(); queue != queues_.rend(); ++queue)
    {
        if (queue->empty())
            continue;
        util::SharedPtr<Task> task = queue->back();
        queue->pop_back();
        task->setPosition(std::nullopt);
        --queuedCount_;
        return task;
    }
    return {};
}

// Caller holds the mutex. Every waiter re-tests its own task.
void ThreadPool::finish(const util::SharedPtr<Task>& task, Task::Status status)
{
    task->setStatus(status);
    completionCondition_.notify_all();
}

void ThreadPool::threadDisposer()
{
    int index = 0;
    {
        Lock lock(mutex_);
        // Workers get indices 0 to n-1 in the order they reach this point; the observers receive
        // these indices.
        index = nextWorkerIndex_++;
    }
    setThreadName("qor-pool");
    setCurrentThreadPriority(priority_);
    try
    {
        for (;;)
        {
            util::SharedPtr<Task> task;
            {
                Lock lock(mutex_);
                while (queuedCount_ == 0 || paused_)
                {
                    // The destructor also sets paused_, so a stopping pool always reaches this
                    // test.
                    if (stopping_)
                        return;
                    workCondition_.wait(lock);
                }
                task = popMostPrioritary();
                ++runningCount_;
                task->setStatus(Task::Running);
            }
            taskStartedObservers_.notify(index, task);
            const Task::Status result = task->run();
            taskFinishedObservers_.notify(index, task);
            bool idle = false;
            {
                Lock lock(mutex_);
                --runningCount_;
                finish(task, result);
                // This is computed under the lock after this worker's own decrement. When two
                // workers finish together, only the second sees runningCount_ at 0.
                idle = queuedCount_ == 0 && runningCount_ == 0 && !paused_ && !stopping_;
            }
            if (idle)
                idleObservers_.notify();
        }
    }
    catch (const ThreadInterruptedException&)
    {
        // An interrupted worker ends; the others carry on.
    }
}

// Computing the wait and waiting happen under one hold of the mutex, so a timer added or a stop
// requested in between cannot be missed.
void ThreadPool::timerThreadFunction()
{
    setThreadName("qor-pool-timer");
    Lock lock(mutex_);
    while (!stopping_)
    {
        const time::Timestamp now = time::Timestamp::now();
        // With entries due in 300 ms and 12 s, the wait is 300 ms; with no entries, it is 10000
        // ms.
        std::int64_t waitMs = longestTimerWaitMs;
        std::vector<util::SharedPtr<Task>> due;
        for (auto entry = timers_.begin(); entry != timers_.end();)
        {
            if (entry->due > now)
            {
                waitMs = std::min(waitMs, entry->due - now);
                ++entry;
                continue;
            }
            due.push_back(entry->task);
            // Due entries are collected and erased in one pass, so each fires only once.
            entry = timers_.erase(entry);
        }
        if (due.empty())
        {
            timerCondition_.timedWait(lock, double(waitMs) / 1000.0);
            continue;
        }
        // runTask takes the mutex and notifies by itself, so the lock is dropped while the due
        // tasks are released.
        lock.unlock();
        for (const auto& task : due)
            runTask(task);
        lock.lock();
    }
}

namespace
{
volatile std::int32_t defaultPoolLock = 0;

util::SharedPtr<ThreadPool>& defaultPoolSlot()
{
    static util::SharedPtr<ThreadPool> pool;
    return pool;
}
} // namespace

util::SharedPtr<ThreadPool>& defaultThreadPool()
{
    SpinLockGuard guard(&defaultPoolLock);
    util::SharedPtr<ThreadPool>& pool = defaultPoolSlot();
    if (!pool)
        pool = ThreadPool::create(0, -2);
    return pool;
}

void freeDefaultThreadPool()
{
    util::SharedPtr<ThreadPool> released;
    {
        SpinLockGuard guard(&defaultPoolLock);
        // The pool is taken into a local, so the slot is already empty before the pool is
        // destroyed.
        released = defaultPoolSlot();
        defaultPoolSlot() = util::SharedPtr<ThreadPool>();
    }
    // The pool's workers are joined here, outside the guard.
}

} // namespace qor::thread
