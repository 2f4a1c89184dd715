/*
 * Backs the block with anonymous private pages: mmap creates it, mremap grows or shrinks it,
 * possibly moving it, and only newly gained pages are populated.
 */
#include "engine/prep/KeptMemory.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

#include "qor/util/PopulatePages.h"

namespace
{
std::size_t WholePages(std::size_t bytes)
{
    static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    // A request of zero bytes still maps one page, because mmap rejects a length of zero.
    return (std::max<std::size_t>(bytes, 1) + page - 1) / page * page;
}
} // namespace

KeptMemory::~KeptMemory()
{
    Release();
}

uint8_t* KeptMemory::Reserve(std::size_t bytes)
{
    // The block is kept when the request fits and is at least a quarter of the last request: with
    // 100 MB held, 30 MB is served in place, while 20 MB remaps the block down.
    if (memory_ != nullptr && bytes <= bytes_ && bytes >= bytes_ / 4)
        return memory_;
    const std::size_t mapped = WholePages(bytes);
    void* memory = memory_ == nullptr
                       ? mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : mremap(memory_, mapped_, mapped, MREMAP_MAYMOVE);
    if (memory == MAP_FAILED)
    {
        // On failure the whole block is given back, so memory_ is left null rather than pointing
        // at a block of the wrong size.
        Release();
        return nullptr;
    }
    // Only pages past the old mapping are new, so a shrink or a first-size remap populates none
    // twice.
    if (mapped > mapped_)
        PopulatePages(static_cast<uint8_t*>(memory) + mapped_, mapped - mapped_);
    memory_ = static_cast<uint8_t*>(memory);
    bytes_ = bytes;
    mapped_ = mapped;
    return memory_;
}

void KeptMemory::Release()
{
    if (memory_ != nullptr)
        munmap(memory_, mapped_);
    memory_ = nullptr;
    bytes_ = mapped_ = 0;
}
