#pragma once

// Runs a piece of a test in a child process, whose peak memory is its own.

#include <functional>

namespace imaging::testing
{

struct ChildOutcome
{
    int exitCode = -1; // -1 when the child did not exit by itself
    long peakKilobytes = 0;
};
ChildOutcome RunInChild(const std::function<int()>& run);

} // namespace imaging::testing
