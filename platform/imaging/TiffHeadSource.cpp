/*
 * Describes a TIFF as a row source from its head alone, without libtiff. Open reads the size and
 * sample tags through the shared TiffHead, refuses multi-page files, codecs libtiff lacks and
 * out-of-range sides, checks the budgets of arithmetic-coded JPEG data, then records resolution
 * and ICC profile. No pixels are read until the first ReadRow, which opens the file again with
 * libtiff on a duplicated descriptor and requires that open to describe the same frame. A refused
 * row open is kept, so every later row returns the same status without retrying.
 */
#include "platform/imaging/TiffHeadSource.h"

#include "platform/imaging/JpegFrameHeader.h"
#include "platform/imaging/TiffHead.h"
#include "platform/imaging/TiffRowSource.h"
#include "platform/imaging/TiffSamples.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace imaging
{

namespace
{
// Compares only what a caller uses to lay out rows: size, pixel format, row order, sample width
// and palette length. Palette contents, resolution and profiles are not compared.
bool SameFrame(const FrameDescription& a, const FrameDescription& b)
{
    return a.width == b.width && a.height == b.height && a.pixelFormat == b.pixelFormat &&
           a.rowLayout.order == b.rowLayout.order &&
           a.rowLayout.bytesPerSample == b.rowLayout.bytesPerSample && a.palette.size() == b.palette.size();
}

class TiffHeadSource final : public RowSource
{
public:
    // The head is shared with the caller, and its budget and cached values persist across both.
    TiffHeadSource(StdioFile file, std::shared_ptr<TiffHead> head, const ImagingLimits& limits,
                   const StopQuery& stop)
        : file_(std::move(file)), head_(head), limits_(limits), stop_(stop)
    {
    }

    ImagingStatus Open()
    {
        frame_.container = ContainerFormat::Tiff;
        const std::optional<uint64_t> width = head_->Number(TiffDirectory::First, TIFFTAG_IMAGEWIDTH);
        const std::optional<uint64_t> height = head_->Number(TiffDirectory::First, TIFFTAG_IMAGELENGTH);
        // SinglePage gives none when its walk ran out of budget or was stopped. `== false` refuses
        // only a chain known to hold several pages, so an unfinished walk is not refused here.
        if (head_->SinglePage() == false)
            return ImagingStatus::UnknownFormat;
        if (!width || !height || *width == 0 || *height == 0)
            return ImagingStatus::Failed;
        // Checked before the narrowing casts below, which keep the value whole as long as maxSide
        // fits in 32 bits.
        if (*width > limits_.maxSide || *height > limits_.maxSide)
            return ImagingStatus::SizeOutOfRange;
        frame_.width = static_cast<uint32_t>(*width);
        frame_.height = static_cast<uint32_t>(*height);
        const TiffSampleFields fields = ReadFields();
        // The compression is the tag as read, or none when absent, so an uncompressed file always
        // passes.
        if (!TIFFIsCODECConfigured(fields.compression))
            return ImagingStatus::UnknownFormat;
        StoredLayout stored;
        // Fills frame_ and stored from the tags; the later steps run only while its status stays
        // Ok.
        ImagingStatus status = DescribeTiffSamples(fields, frame_, stored);
        // Only JPEG-compressed data can be arithmetic-coded, so only it pays for the frame-header
        // walk.
        if (status == ImagingStatus::Ok && fields.compression == COMPRESSION_JPEG)
            status = ArithmeticFrameFits(stored);
        if (status == ImagingStatus::Ok)
            ReadResolutionAndProfile();
        return status;
    }

    const FrameDescription& Frame() const override { return frame_; }

    ImagingStatus ReadRow(uint32_t y, uint8_t* row) override
    {
        if (y >= frame_.height)
            return ImagingStatus::InvalidArgument;
        // An open that failed is not tried again at every row.
        if (rows_ == nullptr && !refused_)
            refused_ = OpenRows();
        // After OpenRows, refused_ is empty only when rows_ was set; Failed is a fallback.
        if (rows_ == nullptr)
            return refused_.value_or(ImagingStatus::Failed);
        return rows_->ReadRow(y, row);
    }

private:
    TiffSampleFields ReadFields()
    {
        // Each tag's element `index`, or `fallback` when absent, narrowed to the 16 bits the
        // fields hold.
        auto number = [this](uint16_t tag, uint64_t fallback, uint64_t index = 0)
        { return static_cast<uint16_t>(head_->Number(TiffDirectory::First, tag, index).value_or(fallback)); };
        TiffSampleFields fields;
        fields.compression = number(TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        // Photometric has no fallback: when absent, the field keeps its default.
        if (const std::optional<uint64_t> photometric =
                head_->Number(TiffDirectory::First, TIFFTAG_PHOTOMETRIC))
            fields.photometric = static_cast<uint16_t>(*photometric);
        fields.bitsPerSample = number(TIFFTAG_BITSPERSAMPLE, 1);
        fields.samplesPerPixel = number(TIFFTAG_SAMPLESPERPIXEL, 1);
        fields.sampleFormat = number(TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
        fields.planar = number(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        fields.inkSet = number(TIFFTAG_INKSET, INKSET_CMYK);
        // YCbCrSubsampling holds horizontal then vertical factors; each defaults to 2 when absent.
        fields.chromaSubsamplingX = number(TIFFTAG_YCBCRSUBSAMPLING, 2, 0);
        fields.chromaSubsamplingY = number(TIFFTAG_YCBCRSUBSAMPLING, 2, 1);
        if (const auto extra = head_->Numbers(TiffDirectory::First, TIFFTAG_EXTRASAMPLES))
            for (const uint64_t type : *extra)
                fields.extraSamples.push_back(static_cast<uint16_t>(type));
        // A palette has 2^bits entries, e.g. 4 bits gives 16. Above 8 bits no palette is read.
        const uint32_t entries = fields.bitsPerSample <= 8 ? 1u << fields.bitsPerSample : 0;
        // The map stores every red, then every green, then every blue. With 16 entries it needs at
        // least 48 numbers: red i at i, green at 16+i, blue at 32+i. A shorter or absent map
        // leaves colourMap empty.
        if (fields.photometric == PHOTOMETRIC_PALETTE && entries != 0)
            if (const auto map = head_->Numbers(TiffDirectory::First, TIFFTAG_COLORMAP);
                map && map->size() >= 3 * entries)
            {
                fields.colourMap.emplace();
                for (uint32_t i = 0; i < entries; ++i)
                    fields.colourMap->push_back({static_cast<uint16_t>((*map)[i]),
                                                 static_cast<uint16_t>((*map)[entries + i]),
                                                 static_cast<uint16_t>((*map)[2 * entries + i])});
            }
        return fields;
    }

    // An arithmetic-coded frame beyond its budgets is refused by this open too, as the load would
    // refuse it: the frame headers of the strips or tiles are walked, each distinct one once, as
    // far as the head's bound allows counting the directories' reads, and the codings beyond it
    // are left to the load. So is every coding of a strip table too large to read here.
    ImagingStatus ArithmeticFrameFits(const StoredLayout& stored)
    {
        // A TileWidth tag marks the file as tiled; otherwise it is read as strips.
        const bool tiled = head_->Number(TiffDirectory::First, TIFFTAG_TILEWIDTH).has_value();
        const uint64_t chunkWidth =
            tiled ? head_->Number(TiffDirectory::First, TIFFTAG_TILEWIDTH).value_or(0) : frame_.width;
        // Rows per strip are clamped to [1, height]. With height 100, an absent or huge value
        // gives 100, and 0 gives 1.
        const uint64_t bandHeight =
            tiled ? head_->Number(TiffDirectory::First, TIFFTAG_TILELENGTH).value_or(0)
                  : std::clamp<uint64_t>(
                        head_->Number(TiffDirectory::First, TIFFTAG_ROWSPERSTRIP).value_or(frame_.height), 1,
                        frame_.height);
        const std::optional<std::vector<uint64_t>> offsets =
            head_->Numbers(TiffDirectory::First, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS);
        const std::optional<std::vector<uint64_t>> counts =
            head_->Numbers(TiffDirectory::First, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS);
        if (chunkWidth == 0 || bandHeight == 0 || !offsets || !counts)
            return ImagingStatus::Ok; // the load's open tells what is wrong
        // Ranges are clipped to the file. Offset 1000 with count 5000 in a 3000-byte file gives
        // [1000, 3000); zero counts and offsets past the end are dropped.
        const uint64_t length = FileLength(fileno(file_.get()));
        std::vector<std::pair<uint64_t, uint64_t>> ranges;
        for (size_t i = 0; i < std::min(offsets->size(), counts->size()); ++i)
            if ((*counts)[i] != 0 && (*offsets)[i] < length)
                ranges.emplace_back((*offsets)[i],
                                    (*offsets)[i] + std::min((*counts)[i], length - (*offsets)[i]));
        // Sorting and dropping duplicates makes strips or tiles that share bytes be walked once.
        std::sort(ranges.begin(), ranges.end());
        ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
        const HeadBudget& budget = head_->Budget();
        // The walk may read what the stream head bound leaves after the head's own reads. A 4 MiB
        // bound with 1 MiB charged leaves 3 MiB; a charge beyond the bound leaves 0.
        JpegWalk walk{.depth = JpegWalk::Depth::FrameHeader,
                      .stop = &stop_,
                      .maxBytesRead =
                          limits_.maxStreamHeadBytes - std::min(limits_.maxStreamHeadBytes, budget.charged)};
        uint64_t coefficientBytes = 0;
        bool arithmetic = false;
        for (const auto& [begin, end] : ranges)
        {
            const std::optional<JpegFrameHeader> header =
                ReadJpegFrameHeader(head_->Descriptor(), begin, end - begin, walk);
            if (walk.stopped)
                return ImagingStatus::Stopped;
            if (walk.exhausted)
                break;
            // A chunk whose frame header cannot be read fails the open rather than being skipped.
            if (!header)
                return ImagingStatus::Failed;
            // Only arithmetic-coded headers count toward the largest coefficient size.
            arithmetic = arithmetic || header->Arithmetic();
            if (header->Arithmetic())
                coefficientBytes = std::max(coefficientBytes, header->CoefficientBytes());
        }
        if (!arithmetic)
            return ImagingStatus::Ok;
        // With separate planes each chunk holds one sample per pixel.
        const uint32_t samplesInChunk = stored.separatePlanes ? 1 : stored.samplesPerPixel;
        // Bits are rounded up to whole bytes. A width of 100 at 1 bit and 3 samples is 300 bits,
        // so 38 bytes.
        const uint64_t chunkRowBytes = (chunkWidth * stored.bitsPerSample * samplesInChunk + 7) / 8;
        const uint64_t storedRowBytes =
            (uint64_t{frame_.width} * stored.bitsPerSample * stored.samplesPerPixel + 7) / 8;
        // The memory held is the working image plus one band of stored rows plus one band of chunk
        // rows.
        const uint64_t held = WorkingImageBytes(frame_.pixelFormat, frame_.width, frame_.height) +
                              storedRowBytes * bandHeight + chunkRowBytes * bandHeight;
        return ArithmeticFrameStatus(limits_, held, coefficientBytes);
    }

    void ReadResolutionAndProfile()
    {
        const std::optional<double> x = head_->Real(TiffDirectory::First, TIFFTAG_XRESOLUTION);
        const std::optional<double> y = head_->Real(TiffDirectory::First, TIFFTAG_YRESOLUTION);
        // An absent unit counts as inches, the TIFF default.
        const uint64_t unit =
            head_->Number(TiffDirectory::First, TIFFTAG_RESOLUTIONUNIT).value_or(RESUNIT_INCH);
        if (x && y && unit != RESUNIT_NONE)
        {
            // libtiff holds resolutions as float.
            const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
            // Narrowed to float first, so the values match what libtiff's open would report.
            frame_.dpiX = static_cast<float>(*x) * scale;
            frame_.dpiY = static_cast<float>(*y) * scale;
        }
        // The profile alone may take up to kLargestProfileBytes, far above the other values'
        // limit.
        if (std::optional<std::vector<uint8_t>> profile =
                head_->Bytes(TiffDirectory::First, TIFFTAG_ICCPROFILE, TiffHead::kLargestProfileBytes))
            frame_.iccProfiles.emplace_back(std::move(*profile));
    }

    // libtiff's open, off the window's thread where rows are read; none where it opened.
    std::optional<ImagingStatus> OpenRows()
    {
        // A duplicate, so libtiff's file owns its own descriptor and file_ stays open.
        const int descriptor = dup(fileno(file_.get()));
        // When fdopen fails the duplicate has no owner yet and is closed here. Once it succeeds,
        // the StdioFile owns it.
        StdioFile file(descriptor >= 0 ? fdopen(descriptor, "rb") : nullptr);
        if (file == nullptr)
        {
            if (descriptor >= 0)
                close(descriptor);
            return ImagingStatus::Unreadable;
        }
        std::unique_ptr<RowSource> rows;
        // The row source takes the duplicated file. On failure its status becomes refused_.
        const ImagingStatus status = OpenTiffRowSource(std::move(file), limits_, stop_, rows);
        if (status != ImagingStatus::Ok)
            return status;
        // The row layout was given out with this frame: libtiff's must be the same.
        if (!SameFrame(rows->Frame(), frame_))
            return ImagingStatus::Failed;
        rows_ = std::move(rows);
        return std::nullopt;
    }

    StdioFile file_;
    std::shared_ptr<TiffHead> head_;
    ImagingLimits limits_;
    StopQuery stop_;
    FrameDescription frame_;
    std::unique_ptr<RowSource> rows_;
    // The status of a failed row open; empty while untried or once rows_ is set.
    std::optional<ImagingStatus> refused_;
};
} // namespace

ImagingStatus OpenTiffHeadSource(StdioFile file, std::shared_ptr<TiffHead> head, const ImagingLimits& limits,
                                 const StopQuery& stop, std::unique_ptr<RowSource>& source)
{
    // The source is built here and handed to `source` by HandOverIfOpened.
    return HandOverIfOpened(std::make_unique<TiffHeadSource>(std::move(file), std::move(head), limits, stop),
                            source);
}

} // namespace imaging
