#include "host/LoadAheadThread.h"

#include "qor/thread/ThreadUtils.h"

#include <system_error>
#include <utility>

LoadAheadThread::~LoadAheadThread()
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable())
        thread_.join();
}

void LoadAheadThread::Start(const std::function<bool()>& wanted, std::function<void()> load)
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable() || !wanted())
        return;
    try
    {
        thread_ = std::thread(
            [load = std::move(load)]
            {
                qor::thread::setThreadName("image loading");
                // The preview's worker and the user interface come first, as for every load.
                qor::thread::setCurrentThreadPriority(-2);
                load();
            });
    }
    catch (const std::system_error&)
    {
        // The window's own load reads the image, as it would anyway.
    }
}

void LoadAheadThread::Stop(std::atomic<bool>& stop)
{
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id())
        return;
    stop = true;
    thread_.join();
    stop = false;
}
