#pragma once

#include "qor/thread/Atomic.h"

#include <cstdint>
#include <functional>

namespace qor::util
{

// One count record per owned object. Every holder adds to both counts, so the weak count never
// falls below the strong count and both reach zero together.
struct SharedPtrCount
{
    volatile std::int32_t strong = 1;
    volatile std::int32_t weak = 1;
    std::function<void()> deleter;
};

// Reference-counted pointer whose counts may be changed from several threads at once. One
// SharedPtr object itself is not protected: don't copy it while another thread assigns to it.
template <class T> class SharedPtr
{
public:
    SharedPtr() = default;

    // Takes ownership; a record is made even for a null pointer so that every owner looks alike.
    explicit SharedPtr(T* object) : object_(object), count_(new SharedPtrCount)
    {
        count_->deleter = [object] { delete object; };
    }

    SharedPtr(const SharedPtr& other) { acquire(other); }

    SharedPtr& operator=(const SharedPtr& other)
    {
        if (this == &other || (object_ == other.object_ && count_ == other.count_))
            return *this;
        release();
        acquire(other);
        return *this;
    }

    ~SharedPtr() { release(); }

    T* get() const { return object_; }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool isNull() const { return object_ == nullptr; }

    // Counts of the shared record (0 for an empty pointer); for diagnostics and tests.
    std::int32_t strongCount() const
    {
        return count_ ? thread::atomicCompareAndExchange(&count_->strong, 0, 0) : 0;
    }
    std::int32_t weakCount() const
    {
        return count_ ? thread::atomicCompareAndExchange(&count_->weak, 0, 0) : 0;
    }

    friend bool operator==(const SharedPtr& a, const SharedPtr& b) { return a.object_ == b.object_; }

private:
    void acquire(const SharedPtr& other)
    {
        object_ = other.object_;
        count_ = other.count_;
        if (!count_)
            return;
        thread::atomicIncrementAcquire(&count_->weak);
        thread::atomicIncrementAcquire(&count_->strong);
    }

    // The deleter runs on a copy, so the record may go while the object's destructor still runs.
    void release()
    {
        SharedPtrCount* count = count_;
        object_ = nullptr;
        count_ = nullptr;
        if (!count)
            return;
        if (thread::atomicDecrementRelease(&count->strong) == 0)
        {
            std::function<void()> deleter = count->deleter;
            deleter();
        }
        if (thread::atomicDecrementRelease(&count->weak) == 0)
            delete count;
    }

    T* object_ = nullptr;
    SharedPtrCount* count_ = nullptr;
};

} // namespace qor::util
