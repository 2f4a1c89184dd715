#pragma once

#include <cstdint>

namespace qor::thread
{

// Guards a very short critical section with a lock word (0 free, 1 taken).
class SpinLockGuard
{
public:
    explicit SpinLockGuard(volatile std::int32_t* word);
    ~SpinLockGuard();
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

    void release();

private:
    volatile std::int32_t* word_;
    bool held_ = false;
};

} // namespace qor::thread
