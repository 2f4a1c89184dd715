#pragma once

#include "qor/thread/ConditionVariable.h"
#include "qor/thread/IThreadPool.h"
#include "qor/thread/Mutex.h"
#include "qor/thread/Task.h"
#include "qor/thread/Thread.h"
#include "qor/thread/ThreadUtils.h"
#include "qor/time/Timestamp.h"
#include "qor/util/SharedPtr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace qor::thread
{

// Runs prioritised tasks on a fixed set of workers. Tasks of a higher priority always go first;
// tasks of one priority run in the order they were queued. Destroying the pool lets running
// tasks finish and leaves queued ones unrun and unwoken, so callers finish waiting first.
class ThreadPool : public IThreadPool
{
public:
    using IdleObserver = std::function<void()>;
    using TaskObserver = std::function<void(int worker, const util::SharedPtr<Task>& task)>;

    // threads below 1: one per processor, at least two.
    explicit ThreadPool(int threads = 0, ThreadPriority priority = 0);
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    static util::SharedPtr<ThreadPool> create(int threads = 0, ThreadPriority priority = 0);

    // Throws qor::Exception for a priority outside 0 to 2.
    util::SharedPtr<Task> addTask(const boost::function<void()>& function,
                                  Task::Priority priority = Task::normalPriority,
                                  bool deferred = false) override;
    bool runTask(const util::SharedPtr<Task>& task) override;
    // Releases a deferred task after the delay, measured by the pool's timer thread.
    void runTask(const util::SharedPtr<Task>& task, std::uint32_t milliseconds);
    void cancelTask(const util::SharedPtr<Task>& task) override;
    bool waitTask(const util::SharedPtr<Task>& task, double seconds) override;
    void interruptTask(const util::SharedPtr<Task>& task) override;

    // Workers finish the task in hand and take no new one until run().
    void pause();
    void run();
    // Lets a thread that waits inside a task run one queued task; true when it ran one.
    bool suspensionPoint();

    const time::Timestamp* startupTime() const { return &startupTime_; }
    int threadCount() const { return int(workers_.size()); }

    // Observers run on the worker, outside the pool's lock.
    void addIdleObserver(const IdleObserver& observer);
    void addTaskStartedObserver(const TaskObserver& observer);
    void addTaskFinishedObserver(const TaskObserver& observer);

private:
    template <class Observer> struct ObserverList
    {
        volatile std::int32_t lock = 0;
        std::vector<Observer> observers;

        void add(const Observer& observer);
        template <class... Args> void notify(const Args&... args);
    };

    struct TimerEntry
    {
        util::SharedPtr<Task> task;
        time::Timestamp due;
    };

    void enqueue(const util::SharedPtr<Task>& task);
    util::SharedPtr<Task> popMostPrioritary();
    void finish(const util::SharedPtr<Task>& task, Task::Status status);
    void threadDisposer();
    void timerThreadFunction();

    ObserverList<IdleObserver> idleObservers_;
    ObserverList<TaskObserver> taskStartedObservers_;
    ObserverList<TaskObserver> taskFinishedObservers_;

    Mutex mutex_;
    ConditionVariable workCondition_;
    ConditionVariable completionCondition_;
    bool stopping_ = false;
    bool paused_ = false;
    ThreadPriority priority_;
    int queuedCount_ = 0;
    std::array<Task::List, 3> queues_;
    Task::List deferred_;
    int nextWorkerIndex_ = 0;
    int runningCount_ = 0;
    std::vector<std::unique_ptr<Thread>> workers_;
    std::list<TimerEntry> timers_;
    time::Timestamp startupTime_;
    std::unique_ptr<Thread> timerThread_;
    ConditionVariable timerCondition_;
};

// The process-wide pool (one worker per processor, lowest priority), made on first use.
util::SharedPtr<ThreadPool>& defaultThreadPool();
// Drops the process-wide pool; the next defaultThreadPool() makes a new one.
void freeDefaultThreadPool();

} // namespace qor::thread
