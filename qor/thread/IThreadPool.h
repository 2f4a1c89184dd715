#pragma once

#include "qor/thread/Task.h"
#include "qor/util/SharedPtr.h"

#include <boost/function.hpp>

namespace qor::thread
{

// What users of a pool call through a pool pointer.
class IThreadPool
{
public:
    virtual ~IThreadPool() = default;

    // A deferred task waits for runTask before any worker may take it.
    virtual util::SharedPtr<Task> addTask(const boost::function<void()>& function,
                                          Task::Priority priority = Task::normalPriority,
                                          bool deferred = false) = 0;
    // Queues a deferred task; false when the task is running or final.
    virtual bool runTask(const util::SharedPtr<Task>& task) = 0;
    // Only a task that has not started is cancelled.
    virtual void cancelTask(const util::SharedPtr<Task>& task) = 0;
    // True when the task is final, false when the time ran out; 0 or less waits without limit.
    virtual bool waitTask(const util::SharedPtr<Task>& task, double seconds) = 0;
    // Cancels a task that has not started, or waits for a running one to end.
    virtual void interruptTask(const util::SharedPtr<Task>& task) = 0;
};

} // namespace qor::thread
