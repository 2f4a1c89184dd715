#pragma once

#include "engine/HostProxy.h"

// The images through which the pinx pass hands its per-pixel maps to the effect pass, each made by
// the host over the kernel area r0 and freed by it when the call ends.
struct WorkImages
{
    _qorImage* brightness = nullptr; // 96 bits: float brightness in plane 0
    _qorImage* tone = nullptr;       // 48 bits: contrast, shadow, target
    _qorImage* colour = nullptr;     // 48 bits: R, G, B
    _qorImage* structure = nullptr;  // 96 bits: float structure in plane 0

    bool Complete() const { return brightness && tone && colour && structure; }
};

// Creates the four in order with the source's size and colour type over area; a failed creation
// leaves its image null.
void AllocateWorkImages(const rirHostProxy& host, const RIR_CALL_FILTER* call, const qorRect* area,
                        _qorImage** image1, _qorImage** image2, _qorImage** image3, _qorImage** image4);

// Frees whichever images exist, through the host, when the holder goes.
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

class ScopedWorkImages
{
public:
    ScopedWorkImages(const rirHostProxy& host, const RIR_CALL_FILTER* call, const qorRect* area);
    ~ScopedWorkImages();
    ScopedWorkImages(const ScopedWorkImages&) = delete;
    ScopedWorkImages& operator=(const ScopedWorkImages&) = delete;

    const WorkImages& Images() const { return images_; }

private:
    const rirHostProxy& host_;
    WorkImages images_;
};
