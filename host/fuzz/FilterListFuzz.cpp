// The filter list lies beside the executable, where anyone may put one.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "fuzz/ToolkitAssertions.h"
#include "host/FilterList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AbortOnToolkitAssertions();
    // Most inputs are malformed, and the parser's report of each would drown the fuzzer's own.
    static const bool quiet = (std::cerr.rdbuf(nullptr), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"en", "ja"})
    {
        wxArrayString names;
        ParseFilterListNames(text, language, names);
    }
    return 0;
}
