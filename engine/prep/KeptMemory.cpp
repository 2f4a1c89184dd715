#include "engine/prep/KeptMemory.h"

#include <new>

uint8_t* KeptMemory::Reserve(std::size_t bytes)
{
    if (bytes > bytes_ || bytes < bytes_ / 4)
    {
        Release();
        memory_.reset(new (std::nothrow) uint8_t[bytes]);
        if (!memory_)
            return nullptr;
        bytes_ = bytes;
    }
    return memory_.get();
}

void KeptMemory::Release()
{
    memory_.reset();
    bytes_ = 0;
}
