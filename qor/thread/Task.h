#pragma once

#include "qor/util/SharedPtr.h"

#include <boost/function.hpp>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

namespace qor::thread
{

class ThreadPool;

// A bound function queued on a ThreadPool. Always owned through SharedPtr<Task>: by the caller,
// by the list that holds it and by the worker that runs it.
class Task
{
public:
    enum Status : std::int32_t
    {
        Deferred = 0, // added but held back until released
        Queued = 1,
        Running = 2,
        Cancelled = 3, // 3, 4 and 5 are final
        Failed = 4,    // the function threw
        Finished = 5
    };

    // 0, 1 or 2; 2 is served first.
    using Priority = std::int32_t;
    static constexpr Priority lowPriority = 0;
    static constexpr Priority normalPriority = 1;
    static constexpr Priority highPriority = 2;

    Task(const Task&) = default;
    Task& operator=(const Task&) = default;
    ~Task();

    // Read without the pool's lock: a value that may already be stale, unless the task is final.
    Status status() const;
    std::string debugName() const { return debugName_; }

private:
    friend class ThreadPool;
    using List = std::list<util::SharedPtr<Task>>;

    Task(const boost::function<void()>& function, Priority priority);

    // Runs the function once; returns Failed or Finished.
    Status run();
    std::optional<List::iterator> getPosition() const { return position_; }
    void setPosition(std::optional<List::iterator> position) { position_ = position; }
    void setStatus(Status status);

    std::int32_t status_;
    boost::function<void()> function_;
    std::optional<List::iterator> position_;
    Priority priority_;
    std::string debugName_;
};

} // namespace qor::thread
