/*
 * Writes one frame as a TIFF through libtiff, one scanline at a time. Begin checks the pixel
 * format and compression, opens libtiff on a duplicate of the FILE's descriptor, and sets every
 * tag. WriteRow must then be called once per row, top to bottom; each row is copied into a scratch
 * buffer and, for BGRA, reordered to RGBA. Finish writes the directory, flushes, and closes the
 * libtiff handle along with its duplicate, leaving the caller's FILE open.
 */
#include "platform/imaging/TiffFrameWriter.h"

#include "platform/imaging/DescriptiveTiffTags.h"
#include "platform/imaging/TiffFile.h"

#include <unistd.h>

#include <vector>

namespace imaging
{

namespace
{
// How a pixel format is stated in TIFF tags; alpha adds an extra-samples tag.
struct TiffLayout
{
    uint16_t samplesPerPixel;
    uint16_t bitsPerSample;
    uint16_t photometric;
    bool alpha;
};

// Only the formats listed here can be written; any other format, 24-bit BGR among them, makes
// Begin return InvalidArgument. BGRA is stored as RGB plus alpha, with its samples reordered in
// WriteRow.
bool LayoutOf(PixelFormat format, TiffLayout& layout)
{
    switch (format)
    {
    case PixelFormat::Format8bppGray:
        layout = {1, 8, PHOTOMETRIC_MINISBLACK, false};
        return true;
    case PixelFormat::Format16bppGray:
        layout = {1, 16, PHOTOMETRIC_MINISBLACK, false};
        return true;
    case PixelFormat::Format24bppRGB:
        layout = {3, 8, PHOTOMETRIC_RGB, false};
        return true;
    case PixelFormat::Format48bppRGB:
        layout = {3, 16, PHOTOMETRIC_RGB, false};
        return true;
    case PixelFormat::Format32bppBGRA:
        layout = {4, 8, PHOTOMETRIC_RGB, true};
        return true;
    case PixelFormat::Format64bppRGBA:
        layout = {4, 16, PHOTOMETRIC_RGB, true};
        return true;
    case PixelFormat::Format32bppCMYK:
        layout = {4, 8, PHOTOMETRIC_SEPARATED, false};
        return true;
    case PixelFormat::Format64bppCMYK:
        layout = {4, 16, PHOTOMETRIC_SEPARATED, false};
        return true;
    default:
        return false;
    }
}

class TiffFrameWriter final : public FrameWriter
{
public:
    TiffFrameWriter(std::FILE* file, uint64_t maxAllocation) : file_(file), maxAllocation_(maxAllocation) {}

    ImagingStatus Begin(const FrameSettings& settings) override
    {
        TiffLayout layout{};
        if (!LayoutOf(settings.format, layout))
            return ImagingStatus::InvalidArgument;
        // A compression that this build of libtiff lacks is refused before any file work is done.
        if (!TIFFIsCODECConfigured(settings.tiffCompression))
            return ImagingStatus::InvalidArgument;
        // Duplicating the descriptor means that OpenTiffDescriptor's ownership (closing on failure
        // and at TIFFClose) affects only the copy. The copy shares the FILE's file offset.
        const int descriptor = dup(fileno(file_));
        if (descriptor < 0)
            return ImagingStatus::WriteFailed;
        tiff_ = OpenTiffDescriptor(descriptor, "w", maxAllocation_);
        if (tiff_ == nullptr)
            return ImagingStatus::WriteFailed;
        TIFF* tiff = tiff_.get();
        swapRedAndBlue_ = settings.format == PixelFormat::Format32bppBGRA;
        // For example, 100 pixels of 4 samples at 16 bits give 100*4*16/8 = 800 bytes per row.
        rowBytes_ = static_cast<size_t>(settings.width) * layout.samplesPerPixel * layout.bitsPerSample / 8;
        // The && chain stops at the first tag libtiff refuses, and Begin then reports WriteFailed.
        bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, settings.width) &&
                  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, settings.height) &&
                  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samplesPerPixel) &&
                  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample) &&
                  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
                  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric) &&
                  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                  TIFFSetField(tiff, TIFFTAG_COMPRESSION, settings.tiffCompression) &&
                  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
                  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0)) &&
                  // Stated, as the source's fill order may have been: only this one is true of the bytes
                  // libtiff writes, whatever the source's data held.
                  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
                  SetDescriptiveTiffTags(tiff, settings.tiffTags);
        if (layout.alpha)
        {
            // Unassociated alpha: the colour samples are not premultiplied by it.
            const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            ok = ok && TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        // Resolution is written only when both values are positive; one zero writes neither, along
        // with no unit.
        if (settings.dpiX > 0 && settings.dpiY > 0)
            ok = ok && TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(settings.dpiX)) &&
                 TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(settings.dpiY)) &&
                 TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // The ICC profile's bytes are embedded as given.
        if (settings.profile)
            ok = ok && TIFFSetField(tiff, TIFFTAG_ICCPROFILE,
                                    static_cast<uint32_t>(settings.profile->Bytes().size()),
                                    settings.profile->Bytes().data());
        return ok ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
    }

    ImagingStatus WriteRow(const uint8_t* row) override
    {
        // libtiff may encode in place, so every row goes through our own buffer.
        scratch_.assign(row, row + rowBytes_);
        // Swaps bytes 0 and 2 of each 4-byte pixel, turning BGRA into RGBA. The flag is set only
        // for the 8-bit BGRA format.
        if (swapRedAndBlue_)
            for (size_t i = 0; i + 3 < scratch_.size(); i += 4)
                std::swap(scratch_[i], scratch_[i + 2]);
        // nextRow_ advances even when the write fails, so each call writes the next row index.
        return TIFFWriteScanline(tiff_.get(), scratch_.data(), nextRow_++, 0) == 1
                   ? ImagingStatus::Ok
                   : ImagingStatus::WriteFailed;
    }

    ImagingStatus Finish() override
    {
        const bool written = TIFFWriteDirectory(tiff_.get()) == 1 && TIFFFlush(tiff_.get()) == 1;
        // Resetting closes the libtiff handle and its duplicate descriptor whether or not the
        // writes succeeded.
        tiff_.reset();
        return written ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
    }

private:
    std::FILE* file_;
    uint64_t maxAllocation_;
    TiffFile tiff_;
    bool swapRedAndBlue_ = false;
    size_t rowBytes_ = 0;
    uint32_t nextRow_ = 0;
    std::vector<uint8_t> scratch_;
};
} // namespace

std::unique_ptr<FrameWriter> CreateTiffFrameWriter(std::FILE* file, uint64_t maxAllocation)
{
    return std::make_unique<TiffFrameWriter>(file, maxAllocation);
}

} // namespace imaging
