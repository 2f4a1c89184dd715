#pragma once

// Counts what pread reads, for tests that bound how much of a file a walk reads.

#include <cstdint>

namespace imaging::testing
{

// Counts the calls to pread and the bytes they read for as long as it lives.
class ReadCounter
{
public:
    ReadCounter();
    ~ReadCounter();
    ReadCounter(const ReadCounter&) = delete;
    ReadCounter& operator=(const ReadCounter&) = delete;

    uint64_t Calls() const;
    uint64_t Bytes() const;
};

} // namespace imaging::testing
