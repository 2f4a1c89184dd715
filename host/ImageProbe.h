#pragma once

#include "host/ImageLoadError.h"
#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <optional>
#include <string>

// What the caption beside an image's name tells of it.
struct ImageCaption
{
    uint32_t width = 0; // upright
    uint32_t height = 0;
    double iso = 0;          // 0 when the metadata hold none
    std::string cameraModel; // empty when the metadata hold none
};

// What a probe learns of an image file without reading its pixels.
struct ImageProbe
{
    ImageCaption caption;
    uint32_t bytesPerChannel = 0;
    uint32_t channels = 0;
    bool alpha = false;
    std::optional<imaging::ColourContext> colourContext; // the first embedded profile
    // Whether the file is known to hold the size it declares; a probe reads the header alone.
    bool frameProven = true;
};

// The caption of the image an open decoder describes, from the metadata its open kept.
ImageCaption CaptionOf(const imaging::ImageDecoder& decoder);

// The admission code of a decoder's refusal, the same whether the header's reading or the load
// refused the file.
ImageLoadError LoadErrorOfStatus(imaging::ImagingStatus status);

bool IsAlphaPixelFormat(imaging::PixelFormat format);
bool IsIndexedPixelFormat(imaging::PixelFormat format);

// Opens the file's first frame through the factory (which may be absent), reading its header
// alone, and fills the probe from that one read of it. Alpha is refused in every case, and TIFF
// compressions we cannot write back are refused as an unsupported format. `stop` is asked during
// the reading, which it ends as a general failure.
ImageLoadError ProbeImageFile(const imaging::ImagingFactory* factory, const std::string& path,
                              ImageProbe& probe, const imaging::StopQuery& stop = {});
