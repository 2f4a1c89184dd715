#pragma once

#include "qor/thread/Atomic.h"

#include <cstdint>

namespace qor::thread
{

// A signed 32-bit count that several threads may change at once.
class AtomicCounter
{
public:
    AtomicCounter(int value = 0) : value_(value) {}
    // Copies read the source atomically so that copying a counter in use is not a data race.
    AtomicCounter(const AtomicCounter& other) : value_(int(other)) {}
    AtomicCounter& operator=(const AtomicCounter& other)
    {
        atomicExchange(&value_, int(other));
        return *this;
    }

    void inc() { atomicIncrementAcquire(&value_); }
    void dec() { atomicDecrementRelease(&value_); }

    // A compare-and-exchange of 0 with 0 reads the value without changing it.
    operator int() const { return atomicCompareAndExchange(&value_, 0, 0); }

private:
    mutable volatile std::int32_t value_;
};

} // namespace qor::thread
