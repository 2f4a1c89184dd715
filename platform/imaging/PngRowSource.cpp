#include "platform/imaging/PngRowSource.h"

#include "platform/imaging/PngChunks.h"
#include "platform/imaging/PngErrorHandlers.h"
#include "platform/imaging/PngFileReader.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <limits>
#include <memory>

namespace imaging
{

namespace
{
constexpr double kMetresPerInch = 0.0254;
constexpr uint64_t kMaxInterlacedBandBytes = uint64_t{64} << 20;
// Deflate gives back at most 1032 bytes for each byte it reads (a 258-byte match in two bits).
constexpr uint64_t kMaxDeflateExpansion = 1032;
// Reads of the image data: each asks the stop, so a stream that inflates to little takes no long
// step between two questions.
constexpr size_t kDataFillBytes = 64 * 1024;

// Feeds libpng the file's head, walked beforehand, and then the file from its image data on.
struct PngInput
{
    PngHead head;
    std::unique_ptr<PngFileReader> data;
    uint64_t position = 0; // in what libpng reads: the head's bytes, then the file from its image data
};

void ReadInput(png_structp png, png_bytep into, size_t count)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    const size_t headBytes = input->head.bytes.size();
    if (input->position < headBytes)
    {
        const size_t taken = std::min<uint64_t>(count, headBytes - input->position);
        std::copy_n(input->head.bytes.data() + input->position, taken, into);
        input->position += taken;
        into += taken;
        count -= taken;
    }
    if (count == 0)
        return;
    if (!input->data->Read(input->head.dataOffset + (input->position - headBytes), into, count))
        png_error(png, "read");
    input->position += count;
}

class PngRowSource final : public RowSource
{
public:
    PngRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop, PngOpen open)
        : file_(std::move(file)), limits_(limits), stop_(stop), open_(open)
    {
    }

    ~PngRowSource() override { Close(); }

    PngRowSource(const PngRowSource&) = delete;
    PngRowSource& operator=(const PngRowSource&) = delete;

    ImagingStatus Open()
    {
        // Chunks the decode does not use are never read: the window's thread reads no more than
        // the head's bound, however many and large they are; the load walks them all.
        PngHeadBounds bounds{.maxKeptBytes = limits_.maxStreamHeadBytes};
        if (open_ == PngOpen::HeaderOnly)
        {
            bounds.maxBytesRead = limits_.maxStreamHeadBytes;
            bounds.maxChunks = kHeaderOnlyChunks;
        }
        ImagingStatus status = ReadPngHead(fileno(file_.get()), bounds, stop_, input_.head);
        if (status != ImagingStatus::Ok)
            return status;
        status = Start();
        if (status != ImagingStatus::Ok)
            return status;
        status = Describe();
        if (status != ImagingStatus::Ok)
            return status;
        return SetTransforms() ? ImagingStatus::Ok : ImagingStatus::Failed;
    }

    const FrameDescription& Frame() const override { return frame_; }

    ImagingStatus ReadRow(uint32_t y, uint8_t* row) override
    {
        if (y >= frame_.height)
            return ImagingStatus::InvalidArgument;
        if (!input_.head.whole)
            return ImagingStatus::Failed;
        const size_t rowBytes = static_cast<size_t>(frame_.width) * frame_.rowLayout.BytesPerPixel();
        if (interlaced_)
        {
            if (y < bandTop_ || y - bandTop_ >= bandRows_)
            {
                const ImagingStatus status = DecodeBand(y, rowBytes);
                if (status != ImagingStatus::Ok)
                    return status;
            }
            std::copy_n(band_.get() + (y - bandTop_) * rowBytes, rowBytes, row);
            return ImagingStatus::Ok;
        }
        if (png_ == nullptr || y < nextRow_)
        {
            Close();
            if (Start() != ImagingStatus::Ok || !SetTransforms())
                return ReadFailure();
        }
        while (nextRow_ <= y)
        {
            if (StopAsked(stop_))
            {
                Close();
                return ImagingStatus::Stopped;
            }
            if (!ReadNextRow(row))
            {
                Close();
                return ReadFailure();
            }
            ++nextRow_;
        }
        return ImagingStatus::Ok;
    }

private:
    ImagingStatus Start()
    {
        input_.data = std::make_unique<PngFileReader>(fileno(file_.get()), kDataFillBytes,
                                                      std::numeric_limits<uint64_t>::max(), &stop_);
        input_.position = 0;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ExitOnPngError, IgnorePngWarning);
        if (png_ == nullptr)
            return ImagingStatus::OutOfMemory;
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr)
            return ImagingStatus::OutOfMemory;
        nextRow_ = 0;
        return ReadInfo() ? ImagingStatus::Ok : ReadFailure();
    }

    // Why libpng gave up: a stop asked at a read, or the file.
    ImagingStatus ReadFailure() const
    {
        return input_.data != nullptr && input_.data->Stopped() ? ImagingStatus::Stopped
                                                                : ImagingStatus::Failed;
    }

    bool ReadInfo()
    {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        // Our own side limit applies after the header is read, so that an oversized image is
        // told apart from a broken one.
        png_set_user_limits(png_, 0x7fffffff, 0x7fffffff);
        png_set_chunk_malloc_max(png_, static_cast<png_alloc_size_t>(limits_.maxChunkBytes));
        // libpng reads every chunk it is given whole, checksum and all, and its text, palette and
        // calibration handlers allocate and clear a declared length (up to 2 GiB) before they find
        // the file short: it is given only the head's chunks (see ReadPngHead).
        png_set_read_fn(png_, &input_, ReadInput);
        png_read_info(png_, info_);
        return true;
    }

    void Close()
    {
        if (png_ != nullptr)
            png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
        png_ = nullptr;
        info_ = nullptr;
    }

    ImagingStatus Describe()
    {
        frame_.container = ContainerFormat::Png;
        frame_.width = png_get_image_width(png_, info_);
        frame_.height = png_get_image_height(png_, info_);
        if (frame_.width == 0 || frame_.height == 0)
            return ImagingStatus::Failed;
        if (frame_.width > limits_.maxSide || frame_.height > limits_.maxSide)
            return ImagingStatus::SizeOutOfRange;
        if (!FileCanHoldPixels())
            return ImagingStatus::Failed;
        const int colourType = png_get_color_type(png_, info_);
        const int bitDepth = png_get_bit_depth(png_, info_);
        const uint32_t sampleBytes = bitDepth == 16 ? 2 : 1;
        const bool transparency = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
        const bool alpha = transparency || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
        interlaced_ = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
        if (alpha)
        {
            frame_.pixelFormat = bitDepth == 16 ? PixelFormat::Format64bppRGBA : PixelFormat::Format32bppBGRA;
            frame_.rowLayout = {SampleOrder::RGBA, sampleBytes};
        }
        else if (colourType == PNG_COLOR_TYPE_GRAY)
        {
            frame_.pixelFormat = GrayFormatOfDepth(bitDepth);
            frame_.rowLayout = {SampleOrder::Gray, sampleBytes};
        }
        else if (colourType == PNG_COLOR_TYPE_PALETTE)
        {
            frame_.pixelFormat = IndexedFormatOfDepth(bitDepth);
            png_colorp entries = nullptr;
            int count = 0;
            if (png_get_PLTE(png_, info_, &entries, &count) == 0)
                return ImagingStatus::Failed;
            for (int i = 0; i < count; ++i)
                frame_.palette.push_back({static_cast<uint16_t>(entries[i].red * 257),
                                          static_cast<uint16_t>(entries[i].green * 257),
                                          static_cast<uint16_t>(entries[i].blue * 257)});
            frame_.rowLayout = {SampleOrder::Indexed, 1, &frame_.palette};
        }
        else
        {
            frame_.pixelFormat = bitDepth == 16 ? PixelFormat::Format48bppRGB : PixelFormat::Format24bppRGB;
            frame_.rowLayout = {SampleOrder::RGB, sampleBytes};
        }
        png_uint_32 resolutionX = 0;
        png_uint_32 resolutionY = 0;
        int unit = 0;
        if (png_get_pHYs(png_, info_, &resolutionX, &resolutionY, &unit) != 0 && unit == PNG_RESOLUTION_METER)
        {
            frame_.dpiX = resolutionX * kMetresPerInch;
            frame_.dpiY = resolutionY * kMetresPerInch;
        }
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 profileLength = 0;
        if (png_get_iCCP(png_, info_, &name, &compression, &profile, &profileLength) != 0 &&
            profile != nullptr)
            frame_.iccProfiles.emplace_back(std::vector<uint8_t>(profile, profile + profileLength));
        return ImagingStatus::Ok;
    }

    // A large frame opens only when the file can hold its pixels (see ImagingLimits).
    bool FileCanHoldPixels() const
    {
        const uint64_t bitsPerPixel =
            uint64_t{png_get_bit_depth(png_, info_)} * png_get_channels(png_, info_);
        const uint64_t pixelBytes = uint64_t{frame_.width} * frame_.height * bitsPerPixel / 8;
        return pixelBytes <= limits_.maxUnprovenFrameBytes ||
               FileLength(fileno(file_.get())) * kMaxDeflateExpansion >= pixelBytes;
    }

    bool SetTransforms()
    {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        const int colourType = png_get_color_type(png_, info_);
        const int bitDepth = png_get_bit_depth(png_, info_);
        const bool alpha = frame_.rowLayout.order == SampleOrder::RGBA;
        if (colourType == PNG_COLOR_TYPE_PALETTE)
        {
            if (alpha)
                png_set_palette_to_rgb(png_);
            else
                png_set_packing(png_);
        }
        if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png_);
        if (png_get_valid(png_, info_, PNG_INFO_tRNS) != 0)
            png_set_tRNS_to_alpha(png_);
        if (alpha && (colourType & PNG_COLOR_MASK_COLOR) == 0)
            png_set_gray_to_rgb(png_);
        if (bitDepth == 16 && std::endian::native == std::endian::little)
            png_set_swap(png_);
        if (interlaced_)
            passes_ = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        return png_get_rowbytes(png_, info_) ==
               static_cast<size_t>(frame_.width) * frame_.rowLayout.BytesPerPixel();
    }

    bool ReadNextRow(uint8_t* row)
    {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_read_row(png_, row, nullptr);
        return true;
    }

    // Adam7 spreads every row over seven passes, so a row is complete only after the whole
    // file is decoded. Rows are kept for a band as large as the codec memory limit allows (the
    // whole image when it fits); each further band decodes the file again.
    ImagingStatus DecodeBand(uint32_t top, size_t rowBytes)
    {
        band_.reset();
        bandRows_ = 0;
        const uint64_t bandBytes = std::min(limits_.maxCodecMemory, kMaxInterlacedBandBytes);
        if (rowBytes > bandBytes)
            return ImagingStatus::OutOfMemory;
        const uint32_t rows =
            static_cast<uint32_t>(std::min<uint64_t>(bandBytes / rowBytes, frame_.height - top));
        // Left unfilled: zeroing 64 MiB at once would be a long step that asks no stop.
        auto band = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(rows) * rowBytes);
        auto elsewhere = std::make_unique_for_overwrite<uint8_t[]>(rowBytes);
        Close();
        if (Start() != ImagingStatus::Ok || !SetTransforms())
            return ReadFailure();
        ImagingStatus status = ImagingStatus::Ok;
        for (int pass = 0; pass < passes_ && status == ImagingStatus::Ok; ++pass)
            for (uint32_t y = 0; y < frame_.height && status == ImagingStatus::Ok; ++y)
            {
                if (StopAsked(stop_))
                    status = ImagingStatus::Stopped;
                else if (!ReadNextRow(y >= top && y - top < rows ? band.get() + (y - top) * rowBytes
                                                                 : elsewhere.get()))
                    status = ReadFailure();
            }
        Close();
        if (status != ImagingStatus::Ok)
            return status;
        band_ = std::move(band);
        bandTop_ = top;
        bandRows_ = rows;
        return ImagingStatus::Ok;
    }

    StdioFile file_;
    ImagingLimits limits_;
    StopQuery stop_;
    PngOpen open_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngInput input_;
    FrameDescription frame_;
    bool interlaced_ = false;
    int passes_ = 1;
    uint32_t nextRow_ = 0;
    std::unique_ptr<uint8_t[]> band_; // decoded rows of an interlaced image, from bandTop_ on
    uint32_t bandTop_ = 0;
    uint32_t bandRows_ = 0;
};
} // namespace

ImagingStatus OpenPngRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                               PngOpen open, std::unique_ptr<RowSource>& source)
{
    return HandOverIfOpened(std::make_unique<PngRowSource>(std::move(file), limits, stop, open), source);
}

} // namespace imaging
