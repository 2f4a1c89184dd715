/*
 * One spin word guards the slot arrays of all pads, so getBuffer calls are serialised across every
 * pad. The returned buffer is then used outside that lock, because each record is handed only to
 * the thread whose id it holds.
 */
#include "qor/thread/ScratchPad.h"

#include "qor/thread/SpinLockGuard.h"
#include "qor/thread/ThreadUtils.h"

#include <algorithm>

namespace qor::thread
{

namespace
{
// One word guards the slot arrays of every pad; another guards the process-wide pad.
volatile std::int32_t slotsLock = 0;
volatile std::int32_t globalPadLock = 0;
ScratchPad* globalPad = nullptr;

constexpr std::size_t firstSlotCount = 8;
} // namespace

struct ScratchPad::Record
{
    explicit Record(std::int32_t owner) : owner(owner) {}

    char inlineBuffer[inlineSize];
    std::unique_ptr<char[]> heapBuffer;
    std::uint32_t heapSize = 0;
    std::int32_t owner;
};

ScratchPad::ScratchPad() = default;

ScratchPad::~ScratchPad() = default;

char* ScratchPad::getBuffer(std::uint32_t size)
{
    const std::int32_t self = getThreadId();
    SpinLockGuard guard(&slotsLock);
    if (!slots_)
    {
        slots_ = std::make_unique<std::unique_ptr<Record>[]>(firstSlotCount);
        slotCount_ = firstSlotCount;
    }
    Record* record = nullptr;
    // Slots fill from the front and are never emptied, so the first empty slot means the caller
    // has no record yet, and that slot is claimed for it.
    for (std::size_t i = 0; i < slotCount_ && !record; ++i)
    {
        if (!slots_[i])
            slots_[i] = std::make_unique<Record>(self);
        if (slots_[i]->owner == self)
            record = slots_[i].get();
    }
    if (!record)
    {
        auto grown = std::make_unique<std::unique_ptr<Record>[]>(slotCount_ * 2);
        // Only the Record pointers move, so buffers already handed out stay where they are. With 8
        // full slots, a ninth thread gets a 16-slot array and index 8.
        std::move(slots_.get(), slots_.get() + slotCount_, grown.get());
        grown[slotCount_] = std::make_unique<Record>(self);
        record = grown[slotCount_].get();
        slots_ = std::move(grown);
        slotCount_ *= 2;
    }
    // A 1023-byte request uses the inline buffer; a 1024-byte request goes to the heap.
    if (size < inlineSize)
        return record->inlineBuffer;
    if (record->heapSize < size)
    {
        // The buffer is freed and the size zeroed before allocating, so if new throws, the record
        // claims no heap buffer.
        record->heapBuffer.reset();
        record->heapSize = 0;
        record->heapBuffer.reset(new char[size]);
        record->heapSize = size;
    }
    return record->heapBuffer.get();
}

std::size_t ScratchPad::slotCount() const
{
    SpinLockGuard guard(&slotsLock);
    return slotCount_;
}

ScratchPad& globalScratchPad()
{
    SpinLockGuard guard(&globalPadLock);
    if (!globalPad)
        globalPad = new ScratchPad;
    return *globalPad;
}

void freeGlobalScratchPad()
{
    SpinLockGuard guard(&globalPadLock);
    delete globalPad;
    globalPad = nullptr;
}

} // namespace qor::thread
