#pragma once

#include "platform/imaging/ColourTransformCache.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageEncoder.h"
#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/ImagingStatus.h"

#include <memory>
#include <string>

namespace imaging
{

// Entry to the imaging layer. Callers keep a pointer that may be null: without a factory every
// open reports ComponentUnavailable, as it would where the component failed to start.
class ImagingFactory
{
public:
    explicit ImagingFactory(const ImagingLimits& limits = {});

    ImagingStatus CreateDecoderFromFilename(const std::string& path, std::unique_ptr<ImageDecoder>& decoder,
                                            FrameCheck check = FrameCheck::Prove,
                                            const StopQuery& stop = {}) const;
    // An encoder that writes over `path` safely (see ImageEncoder).
    ImagingStatus CreateEncoder(ContainerFormat container, const std::string& path,
                                std::unique_ptr<ImageEncoder>& encoder) const;

    // Display transforms, cached per pair of profiles; usable from any thread.
    ColourTransformCache& Transforms() const { return transforms_; }

private:
    ImagingLimits limits_;
    mutable ColourTransformCache transforms_;
};

// Opens a decoder through a factory that may be absent.
ImagingStatus CreateDecoderFromFilename(const ImagingFactory* factory, const std::string& path,
                                        std::unique_ptr<ImageDecoder>& decoder,
                                        FrameCheck check = FrameCheck::Prove, const StopQuery& stop = {});

} // namespace imaging
