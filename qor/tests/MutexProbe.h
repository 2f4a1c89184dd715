#pragma once

#include "qor/thread/Mutex.h"

#include <future>

namespace qortest
{

// Whether another thread could take the mutex at this moment.
inline bool freeForOthers(qor::thread::Mutex& mutex)
{
    return std::async(std::launch::async,
                      [&]
                      {
                          const bool taken = mutex.tryLock();
                          if (taken)
                              mutex.unlock();
                          return taken;
                      })
        .get();
}

} // namespace qortest
