/*
 * Tests ThreadPool. Tasks are added with a priority from 0 to 2, optionally deferred, and run by
 * worker threads highest priority first, then in the order added. Deferred tasks are released with
 * runTask, optionally after a delay in milliseconds served by a timer thread; tasks can also be
 * cancelled, interrupted or waited for. Gate keeps a worker busy so a test controls when a task is
 * running. The tests check statuses, failure logging through a recording writer, observers, pool
 * destruction and the shared default pool, and they bound their waits with kPatience.
 */
#include "qor/thread/ThreadPool.h"

#include "qor/tests/RecordingLogWriter.h"
#include "qor/tests/support/Gate.h"
#include "qor/tests/support/WaitUntil.h"
#include "qor/util/Exception.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace qor::thread;
using qor::util::SharedPtr;

// Records the order in which tasks ran.
class RunOrder
{
public:
    // The returned body appends name under the lock, since pools with several workers may run
    // steps at once.
    boost::function<void()> step(std::string name)
    {
        return [this, name]
        {
            std::lock_guard<std::mutex> lock(mutex_);
            names_.push_back(name);
        };
    }
    std::vector<std::string> names() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return names_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

// Returns once the timer thread has fired a timer added after those already set, so that it waits
// for the next of them.
void WaitForTheTimerThread(ThreadPool& pool)
{
    const auto marker = pool.addTask([] {}, 1, true);
    // The 1 ms delay makes the marker fire before any long timer already set.
    pool.runTask(marker, 1);
    EXPECT_TRUE(pool.waitTask(marker, kPatience.count()));
}

// A task that waits at the gate until the test opens it.
boost::function<void()> HeldAt(Gate& gate)
{
    // The gate is captured by reference, so it must outlive the task's run.
    return [&gate] { gate.Pass(); };
}

TEST(ThreadPoolTest, ThreadCountZeroMeansOnePerProcessorAndAtLeastTwo)
{
    EXPECT_EQ(ThreadPool(1).threadCount(), 1);
    EXPECT_EQ(ThreadPool(3).threadCount(), 3);
    // On a single-processor machine, ThreadPool(0) still gets 2 threads.
    EXPECT_EQ(ThreadPool(0).threadCount(), std::max(getNumberOfProcessors(), 2));
}

TEST(ThreadPoolTest, HigherPriorityFirstThenInTheOrderAdded)
{
    ThreadPool pool(1);
    RunOrder order;
    // Pausing keeps the single worker from starting any of the five tasks, so their order depends
    // only on priority and the order added.
    pool.pause();
    std::vector<SharedPtr<Task>> tasks;
    tasks.push_back(pool.addTask(order.step("low"), 0));
    for (const char* name : {"first", "second", "third"})
        tasks.push_back(pool.addTask(order.step(name), 1));
    tasks.push_back(pool.addTask(order.step("high"), 2));
    for (const auto& task : tasks)
        EXPECT_EQ(task->status(), Task::Queued);
    pool.run();
    for (const auto& task : tasks)
        EXPECT_TRUE(pool.waitTask(task, 0.0));
    EXPECT_EQ(order.names(), (std::vector<std::string>{"high", "first", "second", "third", "low"}));
    for (const auto& task : tasks)
        EXPECT_EQ(task->status(), Task::Finished);
}

TEST(ThreadPoolTest, PriorityOutsideTheThreeQueuesIsRefused)
{
    ThreadPool pool(1);
    // Only priorities 0, 1 and 2 are accepted.
    EXPECT_THROW(pool.addTask([] {}, 3), qor::Exception);
    EXPECT_THROW(pool.addTask([] {}, -1), qor::Exception);
}

TEST(ThreadPoolTest, DeferredTaskRunsOnlyWhenReleased)
{
    ThreadPool pool(2);
    std::atomic<bool> ran = false;
    const auto task = pool.addTask([&] { ran = true; }, 1, true);
    EXPECT_EQ(task->status(), Task::Deferred);
    // A short wait on a deferred task times out, because the task never starts until runTask
    // releases it.
    EXPECT_FALSE(pool.waitTask(task, 0.05));
    EXPECT_FALSE(ran);
    // Without a delay, runTask on a deferred task returns true and queues it.
    EXPECT_TRUE(pool.runTask(task));
    EXPECT_TRUE(pool.waitTask(task, 0.0));
    EXPECT_TRUE(ran);
    EXPECT_EQ(task->status(), Task::Finished);
}

TEST(ThreadPoolTest, DelayedRunWaitsForItsDelay)
{
    ThreadPool pool(2);
    // Released first, the later of two timers is still deferred when the sooner one has run.
    const auto later = pool.addTask([] {}, 1, true);
    // 3'600'000 ms is one hour.
    pool.runTask(later, 3'600'000);
    const auto sooner = pool.addTask([] {}, 1, true);
    pool.runTask(sooner, 40);
    EXPECT_TRUE(pool.waitTask(sooner, kPatience.count()));
    EXPECT_EQ(sooner->status(), Task::Finished);
    EXPECT_EQ(later->status(), Task::Deferred);
    // Cancelling leaves no hour-long timer behind when the pool is destroyed.
    pool.cancelTask(later);
}

TEST(ThreadPoolTest, DelayedRunAddedWhileTheTimerWaitsIsNotLate)
{
    ThreadPool pool(2);
    // The first timer would keep the timer thread waiting for an hour; the last must not wait for it.
    const auto slow = pool.addTask([] {}, 1, true);
    pool.runTask(slow, 3'600'000);
    // The timer thread is already waiting on the hour-long timer when the quick one arrives, so
    // the test covers waking it early.
    WaitForTheTimerThread(pool);
    const auto quick = pool.addTask([] {}, 1, true);
    pool.runTask(quick, 10);
    EXPECT_TRUE(pool.waitTask(quick, kPatience.count()));
    pool.cancelTask(slow);
}

TEST(ThreadPoolTest, RunTaskOnQueuedRunningAndFinishedTasks)
{
    ThreadPool pool(1);
    Gate gate;
    const auto running = pool.addTask(HeldAt(gate), 1);
    ASSERT_TRUE(gate.WaitForArrival());
    const auto queued = pool.addTask([] {}, 1);
    // A running task cannot be run again: runTask returns false and the status stays Running.
    EXPECT_FALSE(pool.runTask(running));
    EXPECT_EQ(running->status(), Task::Running);
    // A queued task gives true but stays queued behind the running task on the single worker.
    EXPECT_TRUE(pool.runTask(queued));
    EXPECT_EQ(queued->status(), Task::Queued);
    gate.Open();
    EXPECT_TRUE(pool.waitTask(queued, 0.0));
    // A finished task is refused as well.
    EXPECT_FALSE(pool.runTask(running));
    EXPECT_EQ(running->status(), Task::Finished);
}

TEST(ThreadPoolTest, CancelStopsQueuedAndDeferredTasksOnly)
{
    ThreadPool pool(1);
    std::atomic<int> runs = 0;
    pool.pause();
    const auto queued = pool.addTask([&] { ++runs; }, 1);
    const auto deferred = pool.addTask([&] { ++runs; }, 1, true);
    // Released with a delay while the pool is paused, so this task is waiting on the timer when it
    // is cancelled.
    pool.runTask(deferred, 10);
    pool.cancelTask(queued);
    pool.cancelTask(deferred);
    EXPECT_EQ(queued->status(), Task::Cancelled);
    EXPECT_EQ(deferred->status(), Task::Cancelled);
    // Cancelled tasks count as done for waitTask, even with no limit.
    EXPECT_TRUE(pool.waitTask(queued, 0.0));
    EXPECT_TRUE(pool.waitTask(deferred, 0.0));
    pool.run();
    // A later delayed task runs after the cancelled timer would have fired.
    const auto sentinel = pool.addTask([] {}, 1, true);
    // Its 40 ms delay is longer than the cancelled timer's 10 ms, so by the time it finishes, the
    // cancelled timer would have fired had it still been set.
    pool.runTask(sentinel, 40);
    EXPECT_TRUE(pool.waitTask(sentinel, 10.0));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deferred->status(), Task::Cancelled);
}

TEST(ThreadPoolTest, CancelLeavesARunningTaskToFinish)
{
    ThreadPool pool(1);
    Gate gate;
    const auto task = pool.addTask(HeldAt(gate), 1);
    ASSERT_TRUE(gate.WaitForArrival());
    // Cancelling does not touch a running task.
    pool.cancelTask(task);
    EXPECT_EQ(task->status(), Task::Running);
    gate.Open();
    EXPECT_TRUE(pool.waitTask(task, 0.0));
    EXPECT_EQ(task->status(), Task::Finished);
}

TEST(ThreadPoolTest, InterruptTaskCancelsAQueuedTaskAndAwaitsARunningOne)
{
    ThreadPool pool(1);
    Gate gate;
    const auto running = pool.addTask(HeldAt(gate), 1);
    ASSERT_TRUE(gate.WaitForArrival());
    const auto queued = pool.addTask([] {}, 1);
    // On a queued task, interruptTask acts as a cancel.
    pool.interruptTask(queued);
    EXPECT_EQ(queued->status(), Task::Cancelled);
    std::thread opener(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.Open();
        });
    // On a running task, interruptTask blocks until the task finishes. The opener opens the gate
    // after about 20 ms so that the call can return.
    pool.interruptTask(running);
    EXPECT_EQ(running->status(), Task::Finished);
    opener.join();
}

TEST(ThreadPoolTest, WaitWithAShortLimitRunsOutAndWithoutOneOrALongOneWaitsToTheEnd)
{
    ThreadPool pool(1);
    // -1 and 0 mean no limit.
    for (const double limit : {-1.0, 0.0, double(kPatience.count())})
    {
        Gate gate;
        const auto task = pool.addTask(HeldAt(gate), 1);
        ASSERT_TRUE(gate.WaitForArrival());
        // 50 ms is too short while the gate is shut.
        EXPECT_FALSE(pool.waitTask(task, 0.05)) << limit;
        std::thread opener(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                gate.Open();
            });
        // Each limit, including no limit, must wait until the task finishes once the gate opens.
        EXPECT_TRUE(pool.waitTask(task, limit)) << limit;
        EXPECT_EQ(task->status(), Task::Finished) << limit;
        // Once the task has finished, even a short limit succeeds at once.
        EXPECT_TRUE(pool.waitTask(task, 0.05)) << limit;
        opener.join();
    }
}

struct FailureCase
{
    const char* name;
    boost::function<void()> function;
    int line;
    const char* message;
};

TEST(ThreadPoolTest, FailingTaskEndsWithStatusFourAndOneCriticalLogLine)
{
    // Each failing body must leave the task Failed and produce one log entry. Exceptions derived
    // from std::exception log their what() text at one line, and any other thrown value logs a
    // fixed text at another. Calling an empty boost::function throws, so that case is reported
    // like a standard exception.
    const FailureCase cases[] = {
        {"standard exception", [] { throw std::runtime_error("boom"); }, 98, "Uncaught exception: boom"},
        {"library exception", [] { throw qor::Exception("bad"); }, 98, "Uncaught exception: bad"},
        {"empty function", boost::function<void()>(), 98,
         "Uncaught exception: call to empty boost::function"},
        {"other throw", [] { throw 42; }, 104, "Unknown uncaught exception!"},
    };
    ThreadPool pool(2);
    for (const FailureCase& failure : cases)
    {
        // A new writer for each case is registered only while that case runs, so one failure's
        // entry does not count in the next.
        qor::testing::RecordingLogWriter writer;
        const auto task = pool.addTask(failure.function, 1);
        EXPECT_TRUE(pool.waitTask(task, 0.0));
        EXPECT_EQ(task->status(), Task::Failed) << failure.name;
        const auto entries = writer.entries();
        ASSERT_EQ(entries.size(), 1u) << failure.name;
        EXPECT_EQ(entries[0].level, 5);
        EXPECT_EQ(entries[0].line, failure.line);
        EXPECT_EQ(entries[0].file, "..\\..\\qor\\thread\\ThreadPool");
        EXPECT_EQ(entries[0].message, failure.message) << failure.name;
    }
    // The workers carry on after failures.
    const auto task = pool.addTask([] {}, 1);
    EXPECT_TRUE(pool.waitTask(task, 0.0));
    EXPECT_EQ(task->status(), Task::Finished);
}

TEST(ThreadPoolTest, DestructionLetsTheRunningTaskFinishAndLeavesQueuedOnesUnrun)
{
    Gate gate;
    std::atomic<bool> queuedRan = false;
    SharedPtr<Task> running;
    SharedPtr<Task> queued;
    {
        ThreadPool pool(1);
        running = pool.addTask(HeldAt(gate), 1);
        ASSERT_TRUE(gate.WaitForArrival());
        queued = pool.addTask([&] { queuedRan = true; }, 2);
        std::thread opener(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                gate.Open();
            });
        // Detached because the pool's destructor runs while the held task still waits. The
        // destructor returns only after the opener has opened the gate and the task has finished.
        opener.detach();
    }
    EXPECT_EQ(running->status(), Task::Finished);
    // The priority-2 task behind the running one never starts: destruction leaves it Queued.
    EXPECT_EQ(queued->status(), Task::Queued);
    EXPECT_FALSE(queuedRan);
}

TEST(ThreadPoolTest, DestructionEndsAPendingTimerAtOnce)
{
    // The pool lives and dies on another thread, so a destructor that waits on the hour-long timer
    // shows up as a timeout instead of hanging the test.
    auto destruction = std::async(std::launch::async,
                                  []
                                  {
                                      ThreadPool pool(1);
                                      const auto task = pool.addTask([] {}, 1, true);
                                      pool.runTask(task, 3'600'000);
                                      // Makes sure the timer thread is already waiting on that
                                      // timer when the pool is destroyed.
                                      WaitForTheTimerThread(pool);
                                  });
    EXPECT_EQ(destruction.wait_for(kPatience), std::future_status::ready) << "it waits for the timer";
}

TEST(ThreadPoolTest, SuspensionPointRunsAQueuedTaskOnTheWaitingThread)
{
    ThreadPool pool(1);
    std::atomic<bool> innerRan = false;
    std::atomic<bool> lent = false;
    const auto outer = pool.addTask(
        [&]
        {
            const auto inner = pool.addTask([&] { innerRan = true; }, 1);
            // Inside a task on the only worker, suspensionPoint runs the queued inner task on this
            // thread and returns true. waitTask then finds inner done instead of waiting for the
            // busy worker.
            lent = pool.suspensionPoint();
            pool.waitTask(inner, 0.0);
        },
        1);
    EXPECT_TRUE(pool.waitTask(outer, 0.0));
    EXPECT_TRUE(lent);
    EXPECT_TRUE(innerRan);
    // Outside any task there is nothing to lend the thread to, so the call returns false.
    EXPECT_FALSE(pool.suspensionPoint());
}

TEST(ThreadPoolTest, ObserversSeeEveryTaskAndTheIdlePool)
{
    // The counts outlive the pool: its workers may still tell of the idle pool until it is gone.
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::atomic<int> idle = 0;
    ThreadPool pool(2);
    pool.addTaskStartedObserver(
        [&](int worker, const SharedPtr<Task>& task)
        {
            // Worker indexes run from 0 to the thread count minus one.
            EXPECT_GE(worker, 0);
            EXPECT_LT(worker, 2);
            EXPECT_EQ(task->status(), Task::Running);
            ++started;
        });
    pool.addTaskFinishedObserver([&](int, const SharedPtr<Task>&) { ++finished; });
    pool.addIdleObserver([&] { ++idle; });
    std::vector<SharedPtr<Task>> tasks;
    for (int i = 0; i < 10; ++i)
        tasks.push_back(pool.addTask([] {}, 1));
    for (const auto& task : tasks)
        pool.waitTask(task, 0.0);
    // The idle notice can come after waitTask has returned, so the test polls for it.
    ASSERT_TRUE(WaitUntil([&idle] { return idle > 0; }));
    EXPECT_EQ(started, 10);
    EXPECT_EQ(finished, 10);
}

TEST(ThreadPoolTest, DefaultPoolIsMadeOnceAndAgainAfterBeingFreed)
{
    // defaultThreadPool returns a shared pointer to one process-wide pool, the same on each call
    // until it is freed.
    ThreadPool* first = defaultThreadPool().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(defaultThreadPool().get(), first);
    const auto task = defaultThreadPool()->addTask([] {}, 1);
    EXPECT_TRUE(defaultThreadPool()->waitTask(task, 0.0));
    freeDefaultThreadPool();
    // After freeing, the next call makes a new pool. The final free leaves no default pool behind
    // for other tests.
    EXPECT_NE(defaultThreadPool().get(), nullptr);
    freeDefaultThreadPool();
}

TEST(ThreadPoolTest, CreateSharesThePoolAndItsTasksOutliveIt)
{
    SharedPtr<Task> task;
    {
        SharedPtr<ThreadPool> pool = ThreadPool::create(2, 0);
        SharedPtr<ThreadPool> copy = pool;
        // Any copy of the shared pool can add tasks. The task handle keeps its final status after
        // the last pool reference has gone.
        task = copy->addTask([] {}, 1);
        EXPECT_TRUE(pool->waitTask(task, 0.0));
        // startupTime records when the pool started; its offset from the reference time is
        // expected to be nonzero.
        EXPECT_NE(pool->startupTime()->unitsFromRefTime(), 0);
    }
    EXPECT_EQ(task->status(), Task::Finished);
}

} // namespace
