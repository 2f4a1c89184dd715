#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A block of memory kept by the filter object from call to call: making a full-resolution call's
// intermediate memory afresh and first touching its pages in every call cost about as much as the
// passes that fill it. The block grows when a call needs more than it holds, and is made anew at the
// call's size when that needs less than a quarter of it, so that small tiles after a
// full-resolution call keep no full-resolution memory. Never cleared: the pages are first touched
// by the bands that fill them. One call at a time per holder.
class KeptMemory
{
public:
    // At least bytes of memory, valid until the next Reserve or Release; null when it cannot be had.
    uint8_t* Reserve(std::size_t bytes);
    // Gives the memory back.
    void Release();

    std::size_t Bytes() const { return bytes_; }

private:
    std::unique_ptr<uint8_t[]> memory_;
    std::size_t bytes_ = 0;
};
