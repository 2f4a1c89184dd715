#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/HostProxy.h"
#include "engine/prep/KeptImage.h"
#include "engine/prep/KeptMemory.h"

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

// The kept memory of the images of a process call (see KeptImage): the preparation and LSC images
// of a large area (see MakeCacheMissImage), the LSC read-back and its blur, and the work images;
// and the preparation's rows in flight.
// Keeping the work images took a hit from 1.13 s to 0.61 s (Process24MP, SSE2, 8-bit, all
// threads, best of three at a load average near 9 on the shared 8-processor machine).
// The LSC read-back and its blur are done with before the pinx pass begins, so two of the work
// images are laid over their memory.
class WorkMemory
{
public:
    // The work images of a call with the source's size and colour type, valid until the next Lay
    // and laid over the LSC scratch memory: lay them once the LSC image is made. An image whose
    // memory cannot be had is null. Only plane 0 of the three float images is ever used, so their
    // planes share one plane of memory.
    const WorkImages& Lay(const _qorImage* source, const qorRect& r0, const qorRect& area);

    // Gives all the memory back, for a new image; the images laid are gone.
    void Release();

    std::size_t Bytes() const;

    KeptImage prepImage;
    KeptImage lscImage;
    std::array<KeptImage, 2> lscImages; // the read-back and its blur
    KeptMemory prepRows;

private:
    // Every kept image of the memory, const or not.
    template <typename Memory> static auto KeptImagesOf(Memory& memory);

    KeptImage tone_;
    KeptImage colour_;
    KeptImage blurred_;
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
            host_.Images().FreeImage(image_);
    }
    ScopedImage(const ScopedImage&) = delete;
    ScopedImage& operator=(const ScopedImage&) = delete;

    _qorImage* Get() const { return image_; }

private:
    const rirHostProxy& host_;
    _qorImage* image_;
};
