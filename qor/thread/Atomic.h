#pragma once

#include <cstdint>

// Atomic operations on 32-bit words; each is a full barrier.
namespace qor::thread
{

// Returns the new value.
inline std::int32_t atomicIncrementAcquire(volatile std::int32_t* p)
{
    return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}

// Returns the new value.
inline std::int32_t atomicDecrementRelease(volatile std::int32_t* p)
{
    return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}

// Stores exchange when *p equals comparand; returns the value *p held before.
inline std::int32_t atomicCompareAndExchange(volatile std::int32_t* p, std::int32_t comparand,
                                             std::int32_t exchange)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

// Returns the value *p held before.
inline std::int32_t atomicExchange(volatile std::int32_t* p, std::int32_t value)
{
    return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}

} // namespace qor::thread
