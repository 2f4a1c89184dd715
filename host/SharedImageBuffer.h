#pragma once

#include "engine/interface/FillMutex.h"
#include "host/FileIdentity.h"
#include "host/PageTouch.h"
#include "host/PlaneBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Held while the shared buffer's memory is freed, grown or replaced: no load runs or can start, and
// the fill mutex is ours. Only the host makes one (ImageHost::HoldReadersOff).
class BufferReadersHeldOff
{
public:
    BufferReadersHeldOff(const BufferReadersHeldOff&) = delete;
    BufferReadersHeldOff& operator=(const BufferReadersHeldOff&) = delete;

private:
    friend class ImageHost;
    BufferReadersHeldOff() = default;

    qor::thread::ScopedLock<qor::thread::Mutex> fill_{FillMutex()};
};

// The one large block that decoded images and the writer's tiles take turns in, sized by the
// admissions for the largest open image whose file is known to hold its declared size, or taken
// over from the block of an image its load proved. Its pages are touched on a thread of their own
// after each allocation, and every use of its memory waits for that first. Used on the thread that
// made the host, or on a load or the writer's thread under the fill mutex.
//
// Who may free, grow or replace its memory, and when: the host alone, on the thread that made it,
// once at start-up before any reader exists (Allocate), and after that only while it holds every
// reader off (Grow, TakeBlock) and the writer has not acquired the buffer. Fills and deliveries read
// the image block only under the fill mutex, for as long as they read; the writer reads and writes
// the buffer outside it, from Acquire to Release. The host's own image block, when the image lies
// there, is freed or replaced only under the fill mutex too, and while the writer runs only by the
// writer's own calls.
class SharedImageBuffer
{
public:
    static constexpr uint64_t kDefaultBytes = 50'000'000;

    // The whole image decoded into the buffer, and the working copy it came from.
    struct HeldImage
    {
        std::string workingCopyPath;
        FileIdentity workingCopy;
        int32_t width = 0;
        int32_t height = 0;
        int32_t colourPlanes = 3;
        int32_t bytesPerSample = 1;
        bool transparency = false;
    };

    SharedImageBuffer() = default;
    SharedImageBuffer(const SharedImageBuffer&) = delete;
    SharedImageBuffer& operator=(const SharedImageBuffer&) = delete;

    // Before the allocation: the capacity an admission needs.
    void Reserve(uint64_t bytes) { capacity_ = bytes; }
    // Start-up, after the command-line admissions: the capacity they reached, or the default.
    bool Allocate();
    // After the allocation the memory is replaced, and on failure the old capacity allocated again;
    // the pixels it held are gone either way.
    bool Grow(uint64_t bytes, const BufferReadersHeldOff& readersHeldOff);
    // After the allocation, a block an image was decoded into becomes the memory, its pixels where
    // they lie: its start is the block start, and its capacity the block's. Its pages are in already;
    // the pixels the buffer held are gone.
    void TakeBlock(PlaneBuffer block, const BufferReadersHeldOff& readersHeldOff);

    // The writer takes the buffer for its tiles; loads decode elsewhere until it is released.
    uint8_t* Acquire();
    void Release() { acquired_ = false; }
    bool Acquired() const { return acquired_; }

    bool Allocated() const { return data_ != nullptr; }
    const uint8_t* Data() const { return data_.get(); }
    uint64_t Capacity() const { return capacity_; }
    // Where an image block starts: the first 16-byte boundary, once the pages are touched.
    uint8_t* BlockStart();

    void Hold(HeldImage image) { held_ = std::move(image); }
    void Forget() { held_.reset(); }
    const std::optional<HeldImage>& Held() const { return held_; }
    // Whether the buffer holds the whole decoded image of this working copy.
    bool HoldsPixelsOf(const std::string& workingCopyPath) const;

private:
    std::unique_ptr<uint8_t[], PlaneMemoryRelease> data_;
    // Faults the memory in while the window is built; ends before the memory goes.
    PageTouch touch_;
    uint64_t capacity_ = 0;
    bool acquired_ = false;
    std::optional<HeldImage> held_;
};
