#pragma once

#include "platform/imaging/StopQuery.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging
{

// Reads a file at given offsets through a buffer, so that a walk over small pieces far apart
// reads little and seeks over the rest. Each fill of the buffer asks the stop and counts against a
// bound of bytes: a reader on the window's thread ends at its bound, one on the load thread at a
// stop.
class PngFileReader
{
public:
    PngFileReader(int descriptor, size_t fillBytes, uint64_t maxBytesRead, const StopQuery* stop);

    // False where the file ends first, a read fails, the bound is reached or a stop is asked.
    bool Read(uint64_t offset, uint8_t* into, size_t count);

    bool Stopped() const { return stopped_; }
    bool Exhausted() const { return exhausted_; }

private:
    bool Fill(uint64_t offset);

    int descriptor_;
    size_t fillBytes_;
    uint64_t maxBytesRead_;
    const StopQuery* stop_;
    uint64_t bytesRead_ = 0;
    bool stopped_ = false;
    bool exhausted_ = false;
    std::vector<uint8_t> buffer_;
    uint64_t start_ = 0; // the file offset of the buffer's first byte
    size_t held_ = 0;
};

} // namespace imaging
