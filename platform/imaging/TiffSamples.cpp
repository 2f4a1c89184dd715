/*
 * Turns the sample fields of a TIFF directory into the frame's pixel format, row layout and
 * palette, and into the stored layout that row extraction reads, refusing combinations it does not
 * read. The photometric interpretation picks the colour channels and usually a format. The extra
 * samples then locate alpha. Finally, alpha or three colour channels override that format with an
 * RGBA or RGB one.
 */
#include "platform/imaging/TiffSamples.h"

#include <tiffio.h>

namespace imaging
{

ImagingStatus DescribeTiffSamples(const TiffSampleFields& fields, FrameDescription& frame,
                                  StoredLayout& stored)
{
    // Photometric has no default, so without it the frame cannot be described at all.
    if (!fields.photometric)
        return ImagingStatus::Failed;
    const uint16_t photometric = *fields.photometric;
    stored.bitsPerSample = fields.bitsPerSample;
    stored.samplesPerPixel = fields.samplesPerPixel;
    stored.separatePlanes = fields.planar == PLANARCONFIG_SEPARATE;
    const uint16_t bits = stored.bitsPerSample;
    // Only unsigned or unspecified integer samples of these depths pass; signed, floating or
    // 32-bit samples stop here.
    if ((fields.sampleFormat != SAMPLEFORMAT_UINT && fields.sampleFormat != SAMPLEFORMAT_VOID) ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
        return ImagingStatus::UnsupportedPixelFormat;

    switch (photometric)
    {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        stored.colourChannels = 1;
        stored.minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
        frame.pixelFormat = GrayFormatOfDepth(bits);
        // Sub-byte gray depths count as one byte per sample in the row layout; only 16 bits takes
        // two.
        frame.rowLayout = {SampleOrder::Gray, bits == 16 ? 2u : 1u};
        break;
    case PHOTOMETRIC_RGB:
        stored.colourChannels = 3;
        // RGB gets its format from the three-channel or alpha branch below.
        break;
    case PHOTOMETRIC_YCBCR:
        // The JPEG codec converts to RGB itself, including chroma upsampling.
        if (fields.compression != COMPRESSION_JPEG)
            return ImagingStatus::UnsupportedPixelFormat;
        stored.chromaSubsamplingX = fields.chromaSubsamplingX;
        stored.chromaSubsamplingY = fields.chromaSubsamplingY;
        stored.colourChannels = 3;
        break;
    case PHOTOMETRIC_PALETTE:
        stored.colourChannels = 1;
        if (bits > 8)
            return ImagingStatus::UnsupportedPixelFormat;
        // A 4-bit palette needs 16 entries; a longer map is cut to its first 16 by the assign
        // below.
        if (!fields.colourMap || fields.colourMap->size() < (1u << bits))
            return ImagingStatus::Failed;
        frame.palette.assign(fields.colourMap->begin(), fields.colourMap->begin() + (1u << bits));
        frame.pixelFormat = IndexedFormatOfDepth(bits);
        frame.rowLayout = {SampleOrder::Indexed, 1, &frame.palette};
        break;
    case PHOTOMETRIC_SEPARATED:
        if (fields.inkSet != INKSET_CMYK || bits < 8)
            return ImagingStatus::UnsupportedPixelFormat;
        stored.colourChannels = 4;
        frame.pixelFormat = bits == 16 ? PixelFormat::Format64bppCMYK : PixelFormat::Format32bppCMYK;
        frame.rowLayout = {SampleOrder::CMYK, bits / 8u};
        break;
    default:
        return ImagingStatus::UnsupportedPixelFormat;
    }
    if (stored.samplesPerPixel < stored.colourChannels)
        return ImagingStatus::Failed;

    for (size_t i = 0; i < fields.extraSamples.size(); ++i)
        if (fields.extraSamples[i] == EXTRASAMPLE_ASSOCALPHA ||
            fields.extraSamples[i] == EXTRASAMPLE_UNASSALPHA)
        {
            // Alpha counts after the colour channels: RGB with extra samples {0, 2} gives 3 + 1 =
            // 4. Only the first alpha sample found is used.
            stored.alphaSample = static_cast<int>(stored.colourChannels + i);
            break;
        }
    // The alpha index of 4 above fails when samplesPerPixel is 4.
    if (stored.alphaSample >= stored.samplesPerPixel)
        return ImagingStatus::Failed;
    // Packed depths below a byte are read only for pixels of a single sample, so a 4-bit gray
    // image with alpha is refused.
    if (stored.samplesPerPixel > 1 && bits < 8)
        return ImagingStatus::UnsupportedPixelFormat;

    if (stored.alphaSample >= 0)
    {
        if (photometric == PHOTOMETRIC_PALETTE || photometric == PHOTOMETRIC_SEPARATED)
            return ImagingStatus::UnsupportedPixelFormat;
        // Gray with alpha lands here too, replacing the gray format set above with an RGBA one.
        frame.pixelFormat = bits == 16 ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppBGRA;
        frame.rowLayout = {SampleOrder::RGBA, bits / 8u};
    }
    else if (stored.colourChannels == 3)
    {
        if (bits < 8)
            return ImagingStatus::UnsupportedPixelFormat;
        frame.pixelFormat = bits == 16 ? PixelFormat::Format48bppRGB : PixelFormat::Format24bppRGB;
        frame.rowLayout = {SampleOrder::RGB, bits / 8u};
    }
    return ImagingStatus::Ok;
}

} // namespace imaging
