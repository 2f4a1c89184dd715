#pragma once

namespace qor::thread
{

// Holds a mutex for its lifetime. Condition waits release and retake the mutex through it.
template <class MutexType> class ScopedLock
{
public:
    explicit ScopedLock(MutexType& mutex) : mutex_(&mutex)
    {
        mutex_->lock();
        held_ = true;
    }
    ~ScopedLock()
    {
        if (held_)
            mutex_->unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void lock()
    {
        mutex_->lock();
        held_ = true;
    }
    void unlock()
    {
        held_ = false;
        mutex_->unlock();
    }
    bool held() const { return held_; }

private:
    MutexType* mutex_;
    bool held_ = false;
};

} // namespace qor::thread
