// Any bytes a local process may send as a hand-over message.
#include "platform/instance/HandOverMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (auto path = instance::HandOverPath(data, size))
    {
        if (path->empty() || (*path)[0] != '/' || path->size() > instance::kMaxHandOverPathBytes)
            __builtin_trap();
    }
    return 0;
}
