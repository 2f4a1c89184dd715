#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/HostProxy.h"

// The images through which the pinx pass hands its per-pixel maps to the effect pass (over the
// kernel area r0), and the blur of the brightness map (over the call's area).
struct WorkImages
{
    _qorImage* brightness = nullptr; // 96 bits: float brightness in plane 0
    _qorImage* tone = nullptr;       // 48 bits: contrast, shadow, target
    _qorImage* colour = nullptr;     // 48 bits: R, G, B
    _qorImage* structure = nullptr;  // 96 bits: float structure in plane 0
    _qorImage* blurred = nullptr;    // 96 bits: the blurred brightness in plane 0

    bool Complete() const { return brightness && tone && colour && structure && blurred; }
};

// The memory of the work images, kept by the filter object from call to call: a full-resolution
// call needs hundreds of megabytes of them, and making them afresh and first touching their pages
// in every call cost about as much as the passes that fill them: a hit went from 1.13 s to 0.61 s
// (Process24MP, SSE2, 8-bit, all threads, best of three at a load average near 9 on the shared
// 8-processor machine). The memory only grows, when an area needs more than it holds; the image
// records are laid over it anew for each call.
// Only plane 0 of the three float images is ever read or written, so their three planes share one
// plane of memory.
class WorkMemory
{
public:
    WorkMemory() = default;
    ~WorkMemory();
    WorkMemory(const WorkMemory&) = delete;
    WorkMemory& operator=(const WorkMemory&) = delete;

    // The images of a call with the source's size and colour type, valid until the next Lay. An
    // image whose memory cannot be had is null.
    const WorkImages& Lay(const _qorImage* source, const qorRect& r0, const qorRect& area);

private:
    struct Block
    {
        std::unique_ptr<uint8_t[]> memory;
        std::size_t bytes = 0;
    };

    _qorImage* LayImage(Block& block, const _qorImage* source, const qorRect& rect, int32_t sampleBytes,
                        bool planesShared);
    void FreeRecords();

    std::array<Block, 5> blocks_;
    WorkImages images_;
};

// Frees the image, through the host, when the holder goes.
class ScopedImage
{
public:
    ScopedImage(const rirHostProxy& host, _qorImage* image) : host_(host), image_(image) {}
    ~ScopedImage()
    {
        if (image_)
            host_.FreeImage(image_);
    }
    ScopedImage(const ScopedImage&) = delete;
    ScopedImage& operator=(const ScopedImage&) = delete;

    _qorImage* Get() const { return image_; }

private:
    const rirHostProxy& host_;
    _qorImage* image_;
};
