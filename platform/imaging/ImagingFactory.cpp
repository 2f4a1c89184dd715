/*
 * The factory holds one copy of the imaging limits and passes it to every decoder and encoder it
 * opens, so all of them share the same bounds. A free function lets callers whose factory pointer
 * may be null get ComponentUnavailable instead of a crash.
 */
#include "platform/imaging/ImagingFactory.h"

namespace imaging
{

ImagingFactory::ImagingFactory(const ImagingLimits& limits) : limits_(limits) {}

ImagingStatus ImagingFactory::CreateDecoderFromFilename(const std::string& path,
                                                        std::unique_ptr<ImageDecoder>& decoder,
                                                        FrameCheck check, const StopQuery& stop) const
{
    return ImageDecoder::Open(path, limits_, decoder, check, stop);
}

ImagingStatus ImagingFactory::CreateEncoder(ContainerFormat container, const std::string& path,
                                            std::unique_ptr<ImageEncoder>& encoder) const
{
    return ImageEncoder::Open(container, path, limits_, encoder);
}

ImagingStatus CreateDecoderFromFilename(const ImagingFactory* factory, const std::string& path,
                                        std::unique_ptr<ImageDecoder>& decoder, FrameCheck check,
                                        const StopQuery& stop)
{
    // A null factory answers as a factory that failed to start would, and leaves `decoder`
    // untouched.
    if (factory == nullptr)
        return ImagingStatus::ComponentUnavailable;
    return factory->CreateDecoderFromFilename(path, decoder, check, stop);
}

} // namespace imaging
