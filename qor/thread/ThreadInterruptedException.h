#pragma once

#include "qor/util/Exception.h"

namespace qor::thread
{

// Thrown by the waits and sleeps that are interruption points when the waiting thread was interrupted.
class ThreadInterruptedException : public Exception
{
public:
    ThreadInterruptedException() = default;
};

} // namespace qor::thread
