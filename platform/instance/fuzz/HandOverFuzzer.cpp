// Any bytes a local process may send on the instance's socket, read as a stream of the toolkit's
// IPC messages, and as the path one execute carries.
#include "fuzz/ToolkitAssertions.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/HandOverWire.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AbortOnToolkitAssertions();
    if (auto path = instance::HandOverPath(data, size))
    {
        if (path->empty() || (*path)[0] != '/' || path->size() > instance::kMaxHandOverPathBytes)
            __builtin_trap();
    }
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (;;)
    {
        const instance::WireParse parse = instance::ParseWireMessage(bytes);
        if (parse.state != instance::WireState::Complete)
            break;
        if (parse.consumed == 0 || parse.consumed > bytes.size() ||
            parse.consumed > instance::kMaxWireMessageBytes ||
            parse.message.name.size() > instance::kMaxWireNameBytes ||
            parse.message.data.size() > instance::kMaxWireDataBytes)
            __builtin_trap();
        bytes.remove_prefix(parse.consumed);
    }
    return 0;
}
