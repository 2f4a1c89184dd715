/*
 * Maps a requested pixel format to one the container takes. JPEG always gets 8-bit gray or 24-bit
 * RGB. TIFF keeps the two CMYK formats as they are. PNG and any other TIFF request fall through to
 * a choice made from whether the request is gray, has alpha and has 16-bit channels.
 */
#include "platform/imaging/FrameWriter.h"

namespace imaging
{

namespace
{
bool IsGray(PixelFormat format)
{
    // Indexed formats are left out, so a one-channel palette format is not taken for gray.
    return DescribePixelFormat(format).channelCount == 1 && !DescribePixelFormat(format).indexed;
}

bool IsSixteenBit(PixelFormat format)
{
    const PixelFormatInfo& info = DescribePixelFormat(format);
    // Bits per channel, e.g. 64bppRGBA gives 64 / 4 = 16 and 24bppRGB gives 24 / 3 = 8.
    return info.bitsPerPixel / info.channelCount == 16;
}
} // namespace

PixelFormat AcceptedPixelFormat(ContainerFormat container, PixelFormat requested)
{
    const bool gray = IsGray(requested);
    const bool sixteen = IsSixteenBit(requested);
    switch (container)
    {
    case ContainerFormat::Jpeg:
        return gray ? PixelFormat::Format8bppGray : PixelFormat::Format24bppRGB;
    case ContainerFormat::Png:
        break;
    case ContainerFormat::Tiff:
        if (requested == PixelFormat::Format32bppCMYK || requested == PixelFormat::Format64bppCMYK)
            return requested;
        break;
    }
    // PNG and non-CMYK TIFF requests reach here. For example, 64bppRGBA is not gray, has alpha and
    // is sixteen-bit, so it stays 64bppRGBA.
    if (gray)
        return sixteen ? PixelFormat::Format16bppGray : PixelFormat::Format8bppGray;
    if (DescribePixelFormat(requested).alpha)
        return sixteen ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppBGRA;
    return sixteen ? PixelFormat::Format48bppRGB : PixelFormat::Format24bppRGB;
}

} // namespace imaging
