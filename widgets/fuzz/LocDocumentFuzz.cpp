// .loc files come from beside the executable, where anyone may put one.
#include "fuzz/ToolkitAssertions.h"
#include "widgets/loc/Localization.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AbortOnToolkitAssertions();
    // Most inputs are malformed, and the parser's report of each would drown the fuzzer's own.
    static const bool quiet = (std::cerr.rdbuf(nullptr), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Localization table("en", "us", true);
    table.Load(bytes, "@Fuzz");
    table.Translate("@Fuzz.Key");
    table.Translate("@'%s %m %i %d',@Fuzz.Key,1,2,3");
    // The same bytes as a key exercise the formatted-key reader.
    table.Translate(bytes);
    return 0;
}
