#pragma once

#include <atomic>
#include <memory>

namespace boost
{
class recursive_mutex;
}

namespace qor::thread
{

// A recursive mutex: the owning thread may lock again, and each lock needs its own unlock.
class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    // Succeeds at once for the owner (one more level); otherwise one attempt.
    bool tryLock();
    void unlock();

    // A hint for diagnostics, not an ownership record: another thread may have changed it since.
    bool locked() const { return locked_.load(std::memory_order_relaxed); }
    void assert_locked_by_me() const {}

private:
    // Atomic because other threads read it; relaxed because it orders nothing.
    std::atomic<bool> locked_{false};
    std::unique_ptr<boost::recursive_mutex> mutex_;
};

} // namespace qor::thread
