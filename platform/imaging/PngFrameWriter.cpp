#include "platform/imaging/PngFrameWriter.h"

#include "platform/imaging/PngChunks.h"
#include "platform/imaging/PngErrorHandlers.h"

#include <png.h>

#include <bit>
#include <cmath>
#include <csetjmp>

namespace imaging
{

namespace
{
constexpr double kInchesPerMetre = 1.0 / 0.0254;

class PngFrameWriter final : public FrameWriter
{
public:
    explicit PngFrameWriter(std::FILE* file) : file_(file) {}

    ~PngFrameWriter() override
    {
        if (png_ != nullptr)
            png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr);
    }

    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;

    ImagingStatus Begin(const FrameSettings& settings) override
    {
        int colourType = 0;
        switch (settings.format)
        {
        case PixelFormat::Format8bppGray:
        case PixelFormat::Format16bppGray:
            colourType = PNG_COLOR_TYPE_GRAY;
            break;
        case PixelFormat::Format24bppRGB:
        case PixelFormat::Format48bppRGB:
            colourType = PNG_COLOR_TYPE_RGB;
            break;
        case PixelFormat::Format32bppBGRA:
        case PixelFormat::Format64bppRGBA:
            colourType = PNG_COLOR_TYPE_RGBA;
            break;
        default:
            return ImagingStatus::InvalidArgument;
        }
        const PixelFormatInfo& info = DescribePixelFormat(settings.format);
        const int bitDepth = static_cast<int>(info.bitsPerPixel / info.channelCount);
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ExitOnPngError, IgnorePngWarning);
        if (png_ == nullptr)
            return ImagingStatus::OutOfMemory;
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr)
            return ImagingStatus::OutOfMemory;
        return WriteHeader(settings, colourType, bitDepth);
    }

    ImagingStatus WriteRow(const uint8_t* row) override
    {
        if (setjmp(png_jmpbuf(png_)))
            return ImagingStatus::WriteFailed;
        png_write_row(png_, row);
        return ImagingStatus::Ok;
    }

    ImagingStatus Finish() override
    {
        if (setjmp(png_jmpbuf(png_)))
            return ImagingStatus::WriteFailed;
        png_write_end(png_, info_);
        return std::ferror(file_) == 0 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
    }

private:
    ImagingStatus WriteHeader(const FrameSettings& settings, int colourType, int bitDepth)
    {
        if (setjmp(png_jmpbuf(png_)))
            return ImagingStatus::WriteFailed;
        // A profile libpng finds unsound is left out rather than failing the image.
        png_set_benign_errors(png_, 1);
        png_init_io(png_, file_);
        png_set_IHDR(png_, info_, settings.width, settings.height, bitDepth, colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (settings.dpiX > 0 && settings.dpiY > 0)
            png_set_pHYs(png_, info_, static_cast<png_uint_32>(std::lround(settings.dpiX * kInchesPerMetre)),
                         static_cast<png_uint_32>(std::lround(settings.dpiY * kInchesPerMetre)),
                         PNG_RESOLUTION_METER);
        if (settings.profile)
        {
            const std::vector<uint8_t>& bytes = settings.profile->Bytes();
            png_set_iCCP(png_, info_, "ICC profile", PNG_COMPRESSION_TYPE_BASE, bytes.data(),
                         static_cast<png_uint_32>(bytes.size()));
        }
        png_write_info(png_, info_);
        for (const CarriedBlock& chunk : settings.carried)
        {
            // The format allows a profile or sRGB, not both; the profile is the more exact.
            if (settings.profile && chunk.type == PngChunkType("sRGB"))
                continue;
            const png_byte name[4] = {
                static_cast<png_byte>(chunk.type >> 24), static_cast<png_byte>(chunk.type >> 16),
                static_cast<png_byte>(chunk.type >> 8), static_cast<png_byte>(chunk.type)};
            png_write_chunk(png_, name, chunk.data.data(), chunk.data.size());
        }
        if (bitDepth == 16 && std::endian::native == std::endian::little)
            png_set_swap(png_);
        if (settings.format == PixelFormat::Format32bppBGRA)
            png_set_bgr(png_);
        return ImagingStatus::Ok;
    }

    std::FILE* file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};
} // namespace

std::unique_ptr<FrameWriter> CreatePngFrameWriter(std::FILE* file)
{
    return std::make_unique<PngFrameWriter>(file);
}

} // namespace imaging
