#pragma once

#include <cstdio>
#include <memory>

namespace imaging
{

struct StdioFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

} // namespace imaging
