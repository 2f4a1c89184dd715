#pragma once

#include "host/FileIdentity.h"
#include "host/PageTouch.h"
#include "host/PlaneBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The one large block that decoded images and the writer's tiles take turns in, sized by the
// admissions for the largest open image whose file is known to hold its declared size, or taken
// over from the block of an image its load proved. Its pages are touched on a thread of their own
// after each allocation, and every use of its memory waits for that first. Used on the thread that
// made the host, or on a load or the writer's thread under the fill mutex.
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

    // Start-up, after the command-line admissions: the capacity they reached, or the default.
    bool Allocate();
    // Before the allocation only the capacity is raised. After it the memory is replaced, and on
    // failure the old capacity allocated again; the pixels it held are gone either way.
    bool Grow(uint64_t bytes);
    // After the allocation, a block an image was decoded into becomes the memory, its pixels where
    // they lie: its start is the block start, and its capacity the block's. Its pages are in already;
    // the pixels the buffer held are gone.
    void TakeBlock(PlaneBuffer block);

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
