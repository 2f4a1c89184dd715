#include "qor/thread/Task.h"

#include "qor/debug/Log.h"

#include <exception>
#include <utility>

namespace qor::thread
{

namespace
{
// The log location names the pool, which is where tasks run.
const char* const logFile = "..\\..\\qor\\thread\\ThreadPool";
} // namespace

Task::Task(const boost::function<void()>& function, Priority priority)
    : status_(Queued), function_(function), priority_(priority)
{
}

Task::~Task() = default;

Task::Status Task::status() const
{
    return Status(__atomic_load_n(&status_, __ATOMIC_RELAXED));
}

void Task::setStatus(Status status)
{
    __atomic_store_n(&status_, std::int32_t(status), __ATOMIC_RELAXED);
}

Task::Status Task::run()
{
    // Moved out so that the bound arguments are released when this run ends.
    boost::function<void()> function(std::move(function_));
    function_.clear();
    try
    {
        function();
        return Finished;
    }
    catch (const std::exception& error)
    {
        debug::logf(logFile, 98, debug::levelCritical, "Uncaught exception: %*").add(error.what());
    }
    catch (...)
    {
        debug::log(logFile, 104, debug::levelCritical, "Unknown uncaught exception!");
    }
    return Failed;
}

} // namespace qor::thread
