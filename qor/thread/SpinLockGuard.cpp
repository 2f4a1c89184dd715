/*
 * Exchanges 1 into the word until the old value was 0, yielding between tries. Release stores 0
 * only once, so after an early release the destructor does nothing.
 */
#include "qor/thread/SpinLockGuard.h"

#include "qor/thread/Atomic.h"
#include "qor/thread/ThreadUtils.h"

namespace qor::thread
{

SpinLockGuard::SpinLockGuard(volatile std::int32_t* word) : word_(word)
{
    while (atomicExchange(word_, 1) != 0)
        yield();
    held_ = true;
}

SpinLockGuard::~SpinLockGuard()
{
    release();
}

void SpinLockGuard::release()
{
    if (!held_)
        return;
    held_ = false;
    atomicExchange(word_, 0);
}

} // namespace qor::thread
