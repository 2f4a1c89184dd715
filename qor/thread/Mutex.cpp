/*
 * Forwards to a heap-held Boost recursive mutex. The relaxed flag records the latest call from any
 * thread: it is set before lock blocks and cleared after each unlock.
 */
#include "qor/thread/Mutex.h"

#include <boost/thread/recursive_mutex.hpp>

namespace qor::thread
{

Mutex::Mutex() : mutex_(std::make_unique<boost::recursive_mutex>()) {}

Mutex::~Mutex() = default;

void Mutex::lock()
{
    locked_.store(true, std::memory_order_relaxed);
    mutex_->lock();
}

bool Mutex::tryLock()
{
    const bool taken = mutex_->try_lock();
    locked_.store(taken, std::memory_order_relaxed);
    return taken;
}

void Mutex::unlock()
{
    mutex_->unlock();
    locked_.store(false, std::memory_order_relaxed);
}

} // namespace qor::thread
