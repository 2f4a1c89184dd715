#pragma once

#include "qor/thread/Mutex.h"
#include "qor/thread/ScopedLock.h"

// Serialises the users of the one FilterRecord: preview fills take it with a try-lock (a busy
// record leaves their block for a later reader), every other caller of advanceState waits for it.
// Recursive, so a fill nested in the host's delivery on the same thread is not excluded.
inline qor::thread::Mutex& FillMutex()
{
    static qor::thread::Mutex mutex;
    return mutex;
}
