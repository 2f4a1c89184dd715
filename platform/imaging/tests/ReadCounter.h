#pragma once

// Counts what pread and read read, for tests that bound how much of a file a walk reads.

#include <cstdint>

namespace imaging::testing
{

// Counts the calls to pread and the bytes they read for as long as it lives: the walks' reads and
// PNG reads. Apart, what read reads: libtiff's, through our file procedures.
class ReadCounter
{
public:
    ReadCounter();
    ~ReadCounter();
    ReadCounter(const ReadCounter&) = delete;
    ReadCounter& operator=(const ReadCounter&) = delete;

    uint64_t Calls() const;
    uint64_t Bytes() const;
    uint64_t SequentialCalls() const;
    uint64_t SequentialBytes() const;
};

} // namespace imaging::testing
