#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace imaging
{

struct StdioFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

// The length of the open file behind a descriptor; 0 when it cannot be told.
inline uint64_t FileLength(int descriptor)
{
    struct stat status
    {
    };
    return fstat(descriptor, &status) == 0 && status.st_size > 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

} // namespace imaging
