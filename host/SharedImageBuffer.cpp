#include "host/SharedImageBuffer.h"

#include <new>

namespace
{

// An array freed as one, whatever block the buffer took before.
std::unique_ptr<uint8_t[], PlaneMemoryRelease> NewMemory(uint64_t bytes)
{
    return std::unique_ptr<uint8_t[], PlaneMemoryRelease>(new (std::nothrow) uint8_t[bytes]);
}

} // namespace

bool SharedImageBuffer::Allocate()
{
    // Only a buffer sized for admitted images is sure to be written soon.
    const bool forImages = capacity_ != 0;
    const uint64_t bytes = forImages ? capacity_ : kDefaultBytes;
    touch_.Wait();
    held_.reset();
    data_ = NewMemory(bytes);
    if (!data_)
        return false;
    capacity_ = bytes;
    acquired_ = false;
    // Its pages are touched ahead: on a busy machine the first image's decode would otherwise spend
    // most of its time faulting this buffer in (app_window_bench, BM_LaunchToFirstFilteredPaint).
    if (forImages)
        touch_.Start(data_.get(), bytes);
    return true;
}

bool SharedImageBuffer::Grow(uint64_t bytes, const BufferReadersHeldOff&)
{
    touch_.Wait();
    data_.reset();
    held_.reset();
    data_ = NewMemory(bytes);
    if (data_)
    {
        capacity_ = bytes;
        touch_.Start(data_.get(), bytes);
        return true;
    }
    data_ = NewMemory(capacity_);
    return false;
}

void SharedImageBuffer::TakeBlock(PlaneBuffer block, const BufferReadersHeldOff&)
{
    touch_.Wait();
    held_.reset();
    capacity_ = block.bytes;
    data_ = std::move(block.raw);
}

uint8_t* SharedImageBuffer::Acquire()
{
    touch_.Wait();
    acquired_ = true;
    return data_.get();
}

uint8_t* SharedImageBuffer::BlockStart()
{
    touch_.Wait();
    const auto address = reinterpret_cast<uintptr_t>(data_.get());
    return data_.get() + ((16 - address % 16) % 16);
}

bool SharedImageBuffer::HoldsPixelsOf(const std::string& workingCopyPath) const
{
    return held_ && held_->workingCopyPath == workingCopyPath;
}
