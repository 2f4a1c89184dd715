/*
 * Writes one frame as PNG through libpng, in the order Begin, WriteRow for each row, then Finish.
 * Begin maps the pixel format to a colour type and sample depth, creates the libpng structures and
 * writes IHDR, pHYs, a profile and the carried chunks that stood before the source's IDAT marker.
 * The chunks after that marker wait in afterData_ until Finish writes them before the end. Each
 * entry point sets its own setjmp, since ExitOnPngError jumps back to the latest one.
 */
#include "platform/imaging/PngFrameWriter.h"

#include "platform/imaging/PngBackground.h"
#include "platform/imaging/PngChunks.h"
#include "platform/imaging/PngErrorHandlers.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <ctime>
#include <iterator>
#include <optional>
#include <vector>

namespace imaging
{

namespace
{
constexpr double kInchesPerMetre = 1.0 / 0.0254;
// Chunks the format places before the image data.
constexpr uint32_t kBeforeDataTypes[] = {PngChunkType("gAMA"), PngChunkType("cHRM"), PngChunkType("sRGB"),
                                         PngChunkType("iCCP"), PngChunkType("sBIT"), PngChunkType("bKGD"),
                                         PngChunkType("cICP"), PngChunkType("mDCV"), PngChunkType("pHYs")};

// The data of the first carried chunk of a type; none where there is none.
const std::vector<uint8_t>* CarriedData(const std::vector<CarriedBlock>& carried, uint32_t type)
{
    // Only the first chunk of a type counts; later duplicates are never looked at.
    const auto chunk = std::find_if(carried.begin(), carried.end(),
                                    [&](const CarriedBlock& block) { return block.type == type; });
    return chunk != carried.end() ? &chunk->data : nullptr;
}

// The layout of the file the carried chunks come from, as its IHDR says.
std::optional<PngSampleLayout> SourceLayout(const std::vector<CarriedBlock>& carried)
{
    const std::vector<uint8_t>* header = CarriedData(carried, PngChunkType("IHDR"));
    if (header == nullptr || header->size() != 13)
        return std::nullopt;
    // IHDR bytes 8 and 9 are bit depth and colour type, swapped here to match written_, which
    // Begin builds colour type first.
    return PngSampleLayout{(*header)[9], (*header)[8]};
}

// The chunk stamping the time of the last change to the image: now.
std::vector<uint8_t> TimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const int year = utc.tm_year + 1900;
    // Year as two big-endian bytes, month from 1 since tm_mon counts from 0, then day, hour,
    // minute and a second capped at 60.
    return {static_cast<uint8_t>(year >> 8),
            static_cast<uint8_t>(year),
            static_cast<uint8_t>(utc.tm_mon + 1),
            static_cast<uint8_t>(utc.tm_mday),
            static_cast<uint8_t>(utc.tm_hour),
            static_cast<uint8_t>(utc.tm_min),
            static_cast<uint8_t>(std::min(utc.tm_sec, 60))};
}

// The destructor frees the libpng structures but leaves closing file_ to the caller.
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
        // Sample depth is bits per pixel over channels: 48 bits over 3 channels gives 16, and 32
        // over 4 gives 8.
        const int bitDepth = static_cast<int>(info.bitsPerPixel / info.channelCount);
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ExitOnPngError, IgnorePngWarning);
        if (png_ == nullptr)
            return ImagingStatus::OutOfMemory;
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr)
            return ImagingStatus::OutOfMemory;
        // Kept so that WrittenData can compare a carried sBIT and convert a carried bKGD against
        // the layout actually written.
        written_ = {static_cast<uint8_t>(colourType), static_cast<uint8_t>(bitDepth)};
        return WriteHeader(settings);
    }

    ImagingStatus WriteRow(const uint8_t* row) override
    {
        // A libpng failure inside this row jumps back here and becomes WriteFailed.
        if (setjmp(png_jmpbuf(png_)))
            return ImagingStatus::WriteFailed;
        png_write_row(png_, row);
        return ImagingStatus::Ok;
    }

    ImagingStatus Finish() override
    {
        if (setjmp(png_jmpbuf(png_)))
            return ImagingStatus::WriteFailed;
        // Chunks from after the source's image data go before IEND, which png_write_end writes.
        for (const CarriedBlock& chunk : afterData_)
            WriteChunk(chunk);
        png_write_end(png_, info_);
        // A write failure left on the stream's error flag also fails the image.
        return std::ferror(file_) == 0 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
    }

private:
    ImagingStatus WriteHeader(const FrameSettings& settings)
    {
        if (setjmp(png_jmpbuf(png_)))
            return ImagingStatus::WriteFailed;
        // A profile libpng finds unsound is left out rather than failing the image.
        png_set_benign_errors(png_, 1);
        png_init_io(png_, file_);
        png_set_IHDR(png_, info_, settings.width, settings.height, written_.bitDepth, written_.colourType,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Both resolutions must be positive; 300 dpi becomes lround(300 / 0.0254) = 11811 pixels
        // per metre.
        if (settings.dpiX > 0 && settings.dpiY > 0)
            png_set_pHYs(png_, info_, static_cast<png_uint_32>(std::lround(settings.dpiX * kInchesPerMetre)),
                         static_cast<png_uint_32>(std::lround(settings.dpiY * kInchesPerMetre)),
                         PNG_RESOLUTION_METER);
        // When a carried iCCP already holds the given profile, it is written in file order with
        // the carried chunks instead of through libpng.
        const bool profileCarried =
            settings.profile &&
            std::any_of(settings.carried.begin(), settings.carried.end(),
                        [&](const CarriedBlock& chunk)
                        {
                            return chunk.type == PngChunkType("iCCP") &&
                                   PngChunkHoldsProfile(chunk.data, settings.profile->Bytes());
                        });
        if (settings.profile && !profileCarried)
        {
            const std::vector<uint8_t>& bytes = settings.profile->Bytes();
            png_set_iCCP(png_, info_, "ICC profile", PNG_COMPRESSION_TYPE_BASE, bytes.data(),
                         static_cast<png_uint_32>(bytes.size()));
        }
        // Writes the signature, IHDR and whatever was set on info_, so every carried chunk written
        // below follows IHDR.
        png_write_info(png_, info_);
        // True from the start when the profile is not carried, so every carried iCCP is dropped;
        // otherwise only the first matching one is kept.
        bool profileWritten = !profileCarried;
        bool afterData = false;
        for (const CarriedBlock& chunk : settings.carried)
        {
            // The empty IDAT marks where the source's image data began; chunks from it on are held
            // for Finish.
            if (chunk.type == PngChunkType("IDAT"))
                afterData = true;
            std::optional<std::vector<uint8_t>> data =
                WrittenData(chunk, settings, afterData, profileWritten);
            if (!data)
                continue;
            if (afterData)
                afterData_.push_back({chunk.type, std::move(*data)});
            else
                WriteChunk({chunk.type, std::move(*data)});
        }
        // PNG stores 16-bit samples big-endian, so rows in native order are swapped on
        // little-endian hosts.
        if (written_.bitDepth == 16 && std::endian::native == std::endian::little)
            png_set_swap(png_);
        if (settings.format == PixelFormat::Format32bppBGRA)
            png_set_bgr(png_);
        return ImagingStatus::Ok;
    }

    // What the written file holds of a chunk of the source: the chunk as it was, or none. What
    // describes the written samples is written anew: IHDR, pHYs where a resolution is given, a
    // profile other than the source's, bKGD for the written layout, tIME for the Save; sBIT where
    // the layout changed goes, as no conversion would make it exact. So does what the format
    // places before the image data and stood after it.
    std::optional<std::vector<uint8_t>> WrittenData(const CarriedBlock& chunk, const FrameSettings& settings,
                                                    bool afterData, bool& profileWritten) const
    {
        const uint32_t type = chunk.type;
        const bool kept = [&]
        {
            // IHDR and PLTE serve only to judge sBIT and bKGD, libpng has already written a
            // header, and IDAT is only the marker.
            if (type == PngChunkType("IHDR") || type == PngChunkType("PLTE") || type == PngChunkType("IDAT"))
                return false;
            // A chunk the format places before the image data is dropped when the source had it
            // after.
            if (afterData && std::find(std::begin(kBeforeDataTypes), std::end(kBeforeDataTypes), type) !=
                                 std::end(kBeforeDataTypes))
                return false;
            // The format allows a profile or sRGB, not both; the profile is the more exact.
            if (type == PngChunkType("sRGB"))
                return !settings.profile;
            if (type == PngChunkType("iCCP"))
            {
                // With no profile, profileWritten starts true, so settings.profile is dereferenced
                // only when it is set.
                if (profileWritten || !PngChunkHoldsProfile(chunk.data, settings.profile->Bytes()))
                    return false;
                profileWritten = true;
                return true;
            }
            if (type == PngChunkType("pHYs"))
                return settings.dpiX <= 0 || settings.dpiY <= 0;
            // A source without a readable IHDR gives nullopt, which never equals written_, so its
            // sBIT is dropped.
            if (type == PngChunkType("sBIT"))
                return SourceLayout(settings.carried) == written_;
            return true;
        }();
        if (!kept)
            return std::nullopt;
        if (type == PngChunkType("tIME"))
            return TimeNow();
        if (type == PngChunkType("bKGD"))
        {
            const std::optional<PngSampleLayout> source = SourceLayout(settings.carried);
            const std::vector<uint8_t>* palette = CarriedData(settings.carried, PngChunkType("PLTE"));
            // Without the source's IHDR the background cannot be read; a source with no PLTE
            // passes an empty palette.
            if (!source)
                return std::nullopt;
            return PngBackgroundFor(chunk.data, *source,
                                    palette != nullptr ? *palette : std::vector<uint8_t>{}, written_);
        }
        return chunk.data;
    }

    void WriteChunk(const CarriedBlock& chunk)
    {
        const uint32_t type = chunk.type;
        // The type's four bytes, highest first, are the chunk name as PngChunkType packed it:
        // "tIME" gives 't', 'I', 'M', 'E'.
        const png_byte name[4] = {static_cast<png_byte>(type >> 24), static_cast<png_byte>(type >> 16),
                                  static_cast<png_byte>(type >> 8), static_cast<png_byte>(type)};
        png_write_chunk(png_, name, chunk.data.data(), chunk.data.size());
    }

    std::FILE* file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngSampleLayout written_;
    std::vector<CarriedBlock> afterData_; // written after the pixels
};
} // namespace

// The writer does not close file; nothing is written until Begin.
std::unique_ptr<FrameWriter> CreatePngFrameWriter(std::FILE* file)
{
    return std::make_unique<PngFrameWriter>(file);
}

} // namespace imaging
