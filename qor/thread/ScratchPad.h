#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qor::thread
{

// Per-thread scratch buffers: each thread that asks gets a record of its own, kept in a slot
// for as long as the pad lives.
class ScratchPad
{
public:
    static constexpr std::size_t inlineSize = 1024;

    ScratchPad();
    ~ScratchPad();
    ScratchPad(const ScratchPad&) = delete;
    ScratchPad& operator=(const ScratchPad&) = delete;

    // A buffer of at least size bytes that belongs to the calling thread. The inline buffer
    // serves sizes below 1024; larger sizes get a heap buffer whose contents are not kept when
    // it has to grow.
    char* getBuffer(std::uint32_t size);

    std::size_t slotCount() const;

private:
    struct Record;
    std::unique_ptr<std::unique_ptr<Record>[]> slots_;
    std::size_t slotCount_ = 0;
};

ScratchPad& globalScratchPad();
// The next globalScratchPad() makes a new pad.
void freeGlobalScratchPad();

} // namespace qor::thread
