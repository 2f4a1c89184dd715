#pragma once

#include <cstddef>
#include <cstdint>

// A block of memory kept by the filter object from call to call: making a full-resolution call's
// intermediate memory afresh and first touching its pages in every call cost about as much as the
// passes that fill it. The block grows when a call needs more than it holds, and shrinks to the
// call's size when that needs less than a quarter of it, so that small tiles after a
// full-resolution call keep no full-resolution memory. Its pages are mapped for it alone, so that
// growing and shrinking keep the pages already touched instead of faulting in fresh ones: the
// writer's first tiles grow it by their margins, and fresh pages, faulted in by every pool thread
// at once, cost more than the tile itself. A 24 MP Save's tiles took 0.75 s with 21,000 faults
// against 1.0 s with 40,000 (app_window_bench BM_SaveAgainstCodecFloor, load 3 to 5). The pages it
// gains are populated in one call: the same benchmark's process spent 1.7 to 2.1 s of system time
// against 1.9 to 2.5 s with them faulted in one by one (load 13). Never cleared. One call at a
// time per holder.
class KeptMemory
{
public:
    KeptMemory() = default;
    ~KeptMemory();
    KeptMemory(const KeptMemory&) = delete;
    KeptMemory& operator=(const KeptMemory&) = delete;

    // At least bytes of memory, valid until the next Reserve or Release; null when it cannot be had.
    uint8_t* Reserve(std::size_t bytes);
    // Gives the memory back.
    void Release();

    std::size_t Bytes() const { return bytes_; }

private:
    uint8_t* memory_ = nullptr;
    std::size_t bytes_ = 0;  // asked for
    std::size_t mapped_ = 0; // whole pages
};
