/*
 * Maps a container format to its codec's frame writer, handing the allocation bound only to the
 * JPEG and TIFF writers.
 */
#include "platform/imaging/FrameWriter.h"

#include "platform/imaging/JpegFrameWriter.h"
#include "platform/imaging/PngFrameWriter.h"
#include "platform/imaging/TiffFrameWriter.h"

namespace imaging
{

std::unique_ptr<FrameWriter> CreateFrameWriter(ContainerFormat container, std::FILE* file,
                                               uint64_t maxAllocation)
{
    switch (container)
    {
    case ContainerFormat::Jpeg:
        return CreateJpegFrameWriter(file, maxAllocation);
    case ContainerFormat::Png:
        return CreatePngFrameWriter(file);
    case ContainerFormat::Tiff:
        return CreateTiffFrameWriter(file, maxAllocation);
    }
    // Only a format value outside the three listed cases reaches here, and the caller then gets
    // null.
    return nullptr;
}

} // namespace imaging
