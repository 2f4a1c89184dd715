#pragma once

#include "platform/imaging/StopQuery.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging
{

// Reads a file at given offsets through a buffer, so that a walk over small pieces far apart
// reads little and seeks over the rest. Each read from the file asks the stop and counts against
// a bound of bytes: a reader on the window's thread ends at its bound, one on the load thread at a
// stop. A request at least as long as a fill is read straight into its destination.
class PngFileReader
{
public:
    PngFileReader(int descriptor, size_t fillBytes, uint64_t maxBytesRead, const StopQuery* stop);

    // False where the file ends first, a read fails, the bound is reached or a stop is asked.
    bool Read(uint64_t offset, uint8_t* into, size_t count);

    // How much a fill reads from then on: a walk that is about to seek far reads no more than it
    // takes, so that data it skips is never read.
    void SetFillBytes(size_t fillBytes) { fillBytes_ = fillBytes; }

    bool Stopped() const { return stopped_; }
    bool Exhausted() const { return exhausted_; }

private:
    bool Fill(uint64_t offset);
    // Reads up to `count` bytes at `offset` into `into`; 0 at the end of the file, a failure, the
    // bound or a stop.
    size_t ReadFromFile(uint64_t offset, uint8_t* into, size_t count);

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
