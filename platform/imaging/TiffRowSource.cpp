#include "platform/imaging/TiffRowSource.h"

#include "platform/imaging/JpegEntropyCheck.h"
#include "platform/imaging/JpegFrameHeader.h"
#include "platform/imaging/JpegWarnings.h"
#include "platform/imaging/StdioFile.h"
#include "platform/imaging/TiffFile.h"
#include "platform/imaging/TiffHead.h"
#include "platform/imaging/TiffSamples.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace imaging
{

namespace
{
// Tags whose values the decode reads however large: the strip and tile tables, the sub-directories,
// the JPEG tables and the ICC profile. Other structural tags are never this large in a sound file.
const std::vector<uint16_t> kDecodedTags{TIFFTAG_STRIPOFFSETS,   TIFFTAG_STRIPBYTECOUNTS, TIFFTAG_TILEOFFSETS,
                                         TIFFTAG_TILEBYTECOUNTS, TIFFTAG_SUBIFD,          TIFFTAG_JPEGTABLES,
                                         TIFFTAG_ICCPROFILE};
constexpr uint64_t kLargeValueBytes = uint64_t{1} << 20;

constexpr uint32_t kNoBand = std::numeric_limits<uint32_t>::max();

// The fewest coded bytes from which a codec can give `sampleBytes` bytes of samples in `rows`
// rows; none for a codec without a known floor.
std::optional<uint64_t> FewestCodedBytes(uint16_t compression, uint64_t sampleBytes, uint64_t rows)
{
    switch (compression)
    {
    case COMPRESSION_NONE:
        return sampleBytes;
    case COMPRESSION_PACKBITS: // a run of 128 bytes in two
        return sampleBytes / 64;
    case COMPRESSION_LZW:
        // After a clear code libtiff takes at most 4862 codes before the next one; the k-th gives
        // at most k bytes, and at most 3839 (code 4095's string), so the 55534 bits of the most
        // codes give 11298177 bytes: 1627.6 per byte.
        return sampleBytes / 1628;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: // a 258-byte match in two bits
        return sampleBytes / 1032;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: // at least one code a row
        return rows / 8;
    default:
        return std::nullopt;
    }
}

using ByteRanges = std::vector<std::pair<uint64_t, uint64_t>>;

// The bytes covered by the half-open ranges [first, second), each counted once.
uint64_t DistinctBytes(ByteRanges ranges)
{
    std::sort(ranges.begin(), ranges.end());
    uint64_t covered = 0;
    uint64_t reached = 0;
    for (const auto& [begin, end] : ranges)
    {
        if (end > std::max(begin, reached))
            covered += end - std::max(begin, reached);
        reached = std::max(reached, end);
    }
    return covered;
}

// libtiff's warnings while a file is open, heard while strips are decoded. libjpeg's, which
// libtiff's JPEG codec passes on in libjpeg's words, are sorted as in a JPEG file; of libtiff's
// own, every one may tell of lost data but its notices of JPEG layouts it reads whole (a last strip
// coded taller than the image, a strip or tile coded smaller than its slot, progressive coding).
// libjpeg passes on only the first warning of a strip, so a harmless one may hide a loss.
struct LossWarnings
{
    bool lossTold = false;
    TiffWarningListener listener = [this](std::string_view module, std::string_view message) {
        lossTold =
            lossTold || (module == "JPEGLib" ? JpegMessageLosesData(message) : module != "JPEGPreDecode");
    };
};

// What the headers and DC scans of a JPEG-compressed image's strips or tiles show of their data,
// read without decoding.
struct JpegChunkBound
{
    bool stopped = false;
    bool damaged = false;          // a chunk whose stream has no frame header a walk can find
    bool fallsShort = false;       // a chunk whose stream cannot fill its part of the image
    bool arithmetic = false;       // a chunk coded arithmetically, which no byte count bounds
    uint64_t fewestBytes = 0;      // of all Huffman-coded chunks
    uint64_t coefficientBytes = 0; // the most the codec holds for one arithmetic chunk
};

class TiffRowSource final : public RowSource
{
public:
    TiffRowSource(std::unique_ptr<LossWarnings> warnings, std::unique_ptr<TiffReads> reads, TiffFile tiff,
                  const ImagingLimits& limits, const StopQuery& stop)
        : warnings_(std::move(warnings)), reads_(std::move(reads)), tiff_(std::move(tiff)), limits_(limits),
          stop_(stop)
    {
        reads_->stop = &stop_;
    }

    ImagingStatus Open()
    {
        ImagingStatus status = CheckSinglePage();
        if (status == ImagingStatus::Ok)
            status = DescribeSamples();
        if (status == ImagingStatus::Ok)
            status = PlanBands();
        if (status == ImagingStatus::Ok)
            ReadResolutionAndProfile();
        reads_->readingHead = false;
        return HeadStatus(status);
    }

    const FrameDescription& Frame() const override { return frame_; }

    ImagingStatus ReadRow(uint32_t y, uint8_t* row) override
    {
        if (y >= frame_.height)
            return ImagingStatus::InvalidArgument;
        const uint32_t band = y / bandHeight_;
        if (band != bandIndex_)
        {
            bandIndex_ = kNoBand;
            const ImagingStatus status = ReadBand(band);
            if (status != ImagingStatus::Ok)
                return status;
            bandIndex_ = band;
        }
        ExtractRow(band_.data() + static_cast<size_t>(y - band * bandHeight_) * storedRowBytes_, row);
        return ImagingStatus::Ok;
    }

private:
    // Reduced images of the first page (previews, pyramid levels) are no pages of their own. The
    // chain is walked by its directories' entries alone, asking the stop at each: libtiff's walk
    // would read every tag's value of every directory, and the first's again on its way back.
    ImagingStatus CheckSinglePage()
    {
        if (TIFFLastDirectory(tiff_.get()))
            return ImagingStatus::Ok;
        const std::unique_ptr<TiffHead> head =
            TiffHead::Read(TIFFFileno(tiff_.get()), std::numeric_limits<uint64_t>::max());
        if (head == nullptr)
            return ImagingStatus::Failed;
        const std::optional<bool> single = head->SinglePage(std::numeric_limits<uint64_t>::max(), stop_);
        if (single == false)
            return ImagingStatus::UnknownFormat;
        // A chain too long to follow ends, as libtiff ends it.
        return head->Stopped() ? ImagingStatus::Stopped : ImagingStatus::Ok;
    }

    // A read that failed at a stop is why the open failed, whatever libtiff made of it.
    ImagingStatus HeadStatus(ImagingStatus status) const
    {
        if (status == ImagingStatus::Ok)
            return status;
        return reads_->stopped ? ImagingStatus::Stopped : status;
    }

    ImagingStatus DescribeSamples()
    {
        TIFF* tiff = tiff_.get();
        frame_.container = ContainerFormat::Tiff;
        if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &frame_.width) ||
            !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &frame_.height) || frame_.width == 0 ||
            frame_.height == 0)
            return ImagingStatus::Failed;
        if (frame_.width > limits_.maxSide || frame_.height > limits_.maxSide)
            return ImagingStatus::SizeOutOfRange;

        uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        compression_ = compression;
        if (!TIFFIsCODECConfigured(compression))
            return ImagingStatus::UnknownFormat;

        TiffSampleFields fields;
        fields.compression = compression;
        uint16_t photometric = 0;
        if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
            fields.photometric = photometric;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &fields.sampleFormat);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &fields.bitsPerSample);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &fields.samplesPerPixel);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &fields.planar);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &fields.inkSet);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &fields.chromaSubsamplingX,
                              &fields.chromaSubsamplingY);
        uint16_t extraCount = 0;
        uint16_t* extraTypes = nullptr;
        if (TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) &&
            extraTypes != nullptr)
            fields.extraSamples.assign(extraTypes, extraTypes + extraCount);
        uint16_t* red = nullptr;
        uint16_t* green = nullptr;
        uint16_t* blue = nullptr;
        if (photometric == PHOTOMETRIC_PALETTE && fields.bitsPerSample <= 8 &&
            TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        {
            fields.colourMap.emplace();
            for (uint32_t i = 0; i < (1u << fields.bitsPerSample); ++i)
                fields.colourMap->push_back({red[i], green[i], blue[i]});
        }
        // The JPEG codec converts to RGB itself, including chroma upsampling.
        if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG &&
            !TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
            return ImagingStatus::Failed;
        return DescribeTiffSamples(fields, frame_, stored_);
    }

    // Strips or tiles are read one band (a strip, or a row of tiles) at a time.
    ImagingStatus PlanBands()
    {
        TIFF* tiff = tiff_.get();
        const uint64_t width = frame_.width;
        const uint32_t samplesInChunk = stored_.separatePlanes ? 1 : stored_.samplesPerPixel;
        tiled_ = TIFFIsTiled(tiff) != 0;
        uint64_t chunkBytes = 0;
        if (tiled_)
        {
            if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &chunkWidth_) ||
                !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &bandHeight_) || chunkWidth_ == 0 || bandHeight_ == 0)
                return ImagingStatus::Failed;
            if (static_cast<uint64_t>(chunkWidth_) * stored_.bitsPerSample * samplesInChunk % 8 != 0)
                return ImagingStatus::UnsupportedPixelFormat;
            chunkBytes = TIFFTileSize64(tiff);
        }
        else
        {
            uint32_t rowsPerStrip = 0;
            TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
            bandHeight_ = std::clamp<uint32_t>(rowsPerStrip, 1, frame_.height);
            chunkWidth_ = frame_.width;
            chunkBytes = TIFFStripSize64(tiff);
        }
        chunkRowBytes_ =
            (static_cast<uint64_t>(chunkWidth_) * stored_.bitsPerSample * samplesInChunk + 7) / 8;
        storedRowBytes_ = (width * stored_.bitsPerSample * stored_.samplesPerPixel + 7) / 8;
        const uint64_t bandBytes = storedRowBytes_ * bandHeight_;
        chunkBytes = std::max(chunkBytes, chunkRowBytes_ * bandHeight_);
        if (chunkBytes == 0)
            return ImagingStatus::Failed;
        if (bandBytes + chunkBytes > limits_.maxCodecMemory)
            return ImagingStatus::OutOfMemory;
        const ImagingStatus fits = FrameFitsFile(bandBytes, chunkBytes);
        if (fits == ImagingStatus::Ok)
            chunkBytes_ = chunkBytes;
        return fits;
    }

    // A large frame opens only when the file can hold its pixels (see ImagingLimits): each strip
    // or tile must start inside the file, and the bytes there must be enough for the frame where
    // the codec's expansion is bounded. Strips that share bytes count them once. An arithmetic-coded
    // JPEG frame is bounded by budgets of the bytes its decode holds instead, in every open: the
    // working image with the band and strip or tile, which hold its samples too, and the codec's
    // coefficients. The coding of every strip or tile tells, read at the header.
    ImagingStatus FrameFitsFile(uint64_t bandBytes, uint64_t chunkBytes)
    {
        const uint64_t sampleBytes = storedRowBytes_ * frame_.height;
        const bool proving = sampleBytes > limits_.maxUnprovenFrameBytes;
        TIFF* tiff = tiff_.get();
        const uint64_t length = FileLength(TIFFFileno(tiff));
        if (!proving && compression_ != COMPRESSION_JPEG)
            return ImagingStatus::Ok;
        const uint32_t chunks = tiled_ ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
        ByteRanges ranges;
        ranges.reserve(chunks);
        for (uint32_t i = 0; i < chunks; ++i)
        {
            const uint64_t offset = TIFFGetStrileOffset(tiff, i);
            const uint64_t bytes = TIFFGetStrileByteCount(tiff, i);
            const bool inside = bytes != 0 && offset < length;
            if (!inside && proving)
                return ImagingStatus::Failed;
            // One that proves nothing leaves a strip outside the file to its read.
            ranges.emplace_back(offset, inside ? offset + std::min(bytes, length - offset) : offset);
        }
        if (compression_ == COMPRESSION_JPEG)
        {
            const JpegChunkBound jpeg = BoundJpegChunks(ranges, proving, length);
            if (jpeg.stopped)
                return ImagingStatus::Stopped;
            if (jpeg.damaged)
                return ImagingStatus::Failed;
            const uint64_t sampleBytesHeld =
                WorkingImageBytes(frame_.pixelFormat, frame_.width, frame_.height) + bandBytes + chunkBytes;
            if (jpeg.arithmetic &&
                ArithmeticFrameStatus(limits_, sampleBytesHeld, jpeg.coefficientBytes) != ImagingStatus::Ok)
                return ImagingStatus::OverMemoryBudget;
            if (!proving)
                return ImagingStatus::Ok;
            if (jpeg.fallsShort)
                return ImagingStatus::Failed;
            return DistinctBytes(ranges) >= jpeg.fewestBytes ? ImagingStatus::Ok : ImagingStatus::Failed;
        }
        const std::optional<uint64_t> fewest = FewestCodedBytes(compression_, sampleBytes, frame_.height);
        if (!fewest)
            return EveryChunkDecodesCleanly(chunks, chunkBytes);
        return DistinctBytes(ranges) >= *fewest ? ImagingStatus::Ok : ImagingStatus::Failed;
    }

    // Each JPEG strip or tile is a stream of its own, whose headers and scans of DC coefficients
    // are read without decoding; libjpeg decodes no stream without them. Huffman coding spends at
    // least a bit on each block of such a scan, so their own data proves a chunk. An
    // arithmetic-coded chunk has no floor: its frame's budget bounds it. Any other coding, or a
    // component no DC scan starts, libjpeg cannot be counted on to fill. Strips that share bytes
    // are walked once, so the walks read each byte of the file about once: an open that proves
    // something may read the file's length, a least read for each strip and the head's bound, one
    // that proves nothing the head's bound alone, and leaves the codings beyond it unknown.
    JpegChunkBound BoundJpegChunks(const ByteRanges& ranges, bool proving, uint64_t length) const
    {
        JpegChunkBound bound;
        const int descriptor = TIFFFileno(tiff_.get());
        const uint32_t planes = stored_.separatePlanes ? stored_.samplesPerPixel : 1;
        const auto chunksInPlane = std::max<uint32_t>(1, static_cast<uint32_t>(ranges.size() / planes));
        std::vector<uint32_t> order(ranges.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return ranges[a] < ranges[b]; });
        JpegWalk walk{.depth = proving ? JpegWalk::Depth::DcScans : JpegWalk::Depth::FrameHeader,
                      .stop = &stop_,
                      .maxBytesRead = limits_.maxStreamHeadBytes +
                                      (proving ? length + ranges.size() * JpegWalk::kLeastReadBytes : 0)};
        std::optional<JpegFrameHeader> header;
        for (size_t k = 0; k < order.size(); ++k)
        {
            const uint32_t i = order[k];
            const auto [begin, end] = ranges[i];
            if (begin == end)
                continue;
            if (k == 0 || ranges[order[k - 1]] != ranges[i])
                header = ReadJpegFrameHeader(descriptor, begin, end - begin, walk);
            bound.stopped = walk.stopped;
            if (walk.stopped)
                return bound;
            if (walk.exhausted)
            {
                bound.fallsShort = true;
                return bound;
            }
            const auto [width, height] = PartOfImage(i % chunksInPlane, i / chunksInPlane);
            if (!header)
            {
                bound.damaged = true;
                return bound;
            }
            // libtiff reads no more rows or columns than the stream codes.
            if (header->width < width || header->height < height)
            {
                bound.fallsShort = true;
                continue;
            }
            if (header->Arithmetic())
            {
                bound.arithmetic = true;
                bound.coefficientBytes = std::max(bound.coefficientBytes, header->CoefficientBytes());
                continue;
            }
            const std::optional<uint64_t> least = header->SequentialHuffman() || header->ProgressiveHuffman()
                                                      ? header->FewestDcScanBytes(width, height)
                                                      : std::nullopt;
            if (!least)
                bound.fallsShort = true;
            else
                bound.fewestBytes += *least;
        }
        return bound;
    }

    // The width and height of the part of the image that strip or tile `chunk` of a plane holds,
    // in that plane's samples: chroma planes after the first may be subsampled.
    std::pair<uint32_t, uint32_t> PartOfImage(uint32_t chunk, uint32_t plane) const
    {
        auto rest = [](uint64_t start, uint32_t extent, uint32_t side)
        { return start < side ? static_cast<uint32_t>(std::min<uint64_t>(extent, side - start)) : 0u; };
        uint32_t width = frame_.width;
        uint32_t height = rest(uint64_t{chunk} * bandHeight_, bandHeight_, frame_.height);
        if (tiled_)
        {
            const uint32_t across = (frame_.width + chunkWidth_ - 1) / chunkWidth_;
            width = rest(uint64_t{chunk % across} * chunkWidth_, chunkWidth_, frame_.width);
            height = rest(uint64_t{chunk / across} * bandHeight_, bandHeight_, frame_.height);
        }
        if (plane == 0)
            return {width, height};
        return {(width + stored_.chromaSubsamplingX - 1) / stored_.chromaSubsamplingX,
                (height + stored_.chromaSubsamplingY - 1) / stored_.chromaSubsamplingY};
    }

    // A codec of no known expansion shows its data by decoding each strip or tile once, one at a
    // time, without a warning of lost data. The buffer is left as allocated: a decoder writes only
    // what its data gives, so a declared size the file cannot fill touches no memory for it.
    ImagingStatus EveryChunkDecodesCleanly(uint32_t chunks, uint64_t chunkBytes)
    {
        TIFF* tiff = tiff_.get();
        // The strips' data lies beyond the head; only a proving open, off the window's thread, reads it.
        reads_->readingHead = false;
        const std::unique_ptr<uint8_t[]> chunk = std::make_unique_for_overwrite<uint8_t[]>(chunkBytes);
        const auto size = static_cast<tmsize_t>(chunkBytes);
        warnings_->lossTold = false;
        for (uint32_t i = 0; i < chunks; ++i)
        {
            if (StopAsked(stop_))
                return ImagingStatus::Stopped;
            const tmsize_t read = tiled_ ? TIFFReadEncodedTile(tiff, i, chunk.get(), size)
                                         : TIFFReadEncodedStrip(tiff, i, chunk.get(), size);
            if (read < 0 || warnings_->lossTold)
                return ImagingStatus::Failed;
        }
        return ImagingStatus::Ok;
    }

    void ReadResolutionAndProfile()
    {
        TIFF* tiff = tiff_.get();
        float resolutionX = 0;
        float resolutionY = 0;
        uint16_t unit = RESUNIT_INCH;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &resolutionX) &&
            TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &resolutionY) && unit != RESUNIT_NONE)
        {
            const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
            frame_.dpiX = resolutionX * scale;
            frame_.dpiY = resolutionY * scale;
        }
        uint32_t profileLength = 0;
        void* profile = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileLength, &profile) && profile != nullptr)
        {
            const auto* bytes = static_cast<const uint8_t*>(profile);
            frame_.iccProfiles.emplace_back(std::vector<uint8_t>(bytes, bytes + profileLength));
        }
    }

    ImagingStatus ReadBand(uint32_t band)
    {
        // Taken at the first read: an open that proves nothing reserves nothing by the frame's size.
        band_.resize(storedRowBytes_ * bandHeight_);
        chunk_.resize(chunkBytes_);
        TIFF* tiff = tiff_.get();
        warnings_->lossTold = false;
        const uint32_t top = band * bandHeight_;
        const uint32_t rows = std::min(bandHeight_, frame_.height - top);
        const uint32_t planes = stored_.separatePlanes ? stored_.samplesPerPixel : 1;
        for (uint32_t left = 0; left < frame_.width; left += chunkWidth_)
            for (uint32_t plane = 0; plane < planes; ++plane)
            {
                if (StopAsked(stop_))
                    return ImagingStatus::Stopped;
                const uint32_t chunk = tiled_
                                           ? TIFFComputeTile(tiff, left, top, 0, static_cast<uint16_t>(plane))
                                           : TIFFComputeStrip(tiff, top, static_cast<uint16_t>(plane));
                const bool jpeg = compression_ == COMPRESSION_JPEG;
                const uint64_t held = jpeg ? HeldBytes(chunk) : 0;
                if (jpeg && !ChargeJpegChunk(chunk, held))
                    return ImagingStatus::Failed;
                const auto size = static_cast<tmsize_t>(chunk_.size());
                const tmsize_t read = tiled_ ? TIFFReadEncodedTile(tiff, chunk, chunk_.data(), size)
                                             : TIFFReadEncodedStrip(tiff, chunk, chunk_.data(), size);
                // libjpeg pads what it lost, and goes on: only its warning tells of the loss.
                if (read < 0 || (jpeg && warnings_->lossTold))
                    return ImagingStatus::Failed;
                if (jpeg)
                {
                    const ImagingStatus heard = CheckJpegChunk(chunk, held);
                    if (heard != ImagingStatus::Ok)
                        return heard;
                }
                PlaceChunk(left, plane, rows);
            }
        return ImagingStatus::Ok;
    }

    // libtiff hands libjpeg a strip or tile whole, and libjpeg-turbo decodes Huffman data so held on
    // a fast path that takes a bad code for a zero unheard. So the chunk's stored bytes are decoded
    // again, at an eighth of its size, fed a few hundred bytes at a time, every warning heard rather than the
    // first alone that libjpeg tells libtiff. Arithmetic decoding has no such path: its first bad
    // code warns through libtiff's read.
    ImagingStatus CheckJpegChunk(uint32_t chunk, uint64_t held)
    {
        TIFF* tiff = tiff_.get();
        if (held > limits_.maxCodecMemory)
            return ImagingStatus::OutOfMemory;
        coded_.resize(held);
        const auto size = static_cast<tmsize_t>(held);
        const tmsize_t read = tiled_ ? TIFFReadRawTile(tiff, chunk, coded_.data(), size)
                                     : TIFFReadRawStrip(tiff, chunk, coded_.data(), size);
        if (read < 0)
            return ImagingStatus::Failed;
        if (!jpegCheck_)
            jpegCheck_ = std::make_unique<JpegChunkCheck>(JpegTables(), limits_, stop_);
        return jpegCheck_->Check({coded_.data(), static_cast<size_t>(read)});
    }

    // The abbreviated stream of the tables the chunks' streams leave out; empty where there is none.
    std::span<const uint8_t> JpegTables() const
    {
        uint32_t bytes = 0;
        void* tables = nullptr;
        if (!TIFFGetField(tiff_.get(), TIFFTAG_JPEGTABLES, &bytes, &tables) || tables == nullptr)
            return {};
        return {static_cast<const uint8_t*>(tables), bytes};
    }

    // The stored bytes of a chunk that lie in the file: its stream ends at the file's end, where
    // libjpeg warns that its data runs on past it.
    uint64_t HeldBytes(uint32_t chunk) const
    {
        TIFF* tiff = tiff_.get();
        const uint64_t offset = TIFFGetStrileOffset(tiff, chunk);
        const uint64_t length = FileLength(TIFFFileno(tiff));
        return offset < length ? std::min(TIFFGetStrileByteCount(tiff, chunk), length - offset) : 0;
    }

    // Both decodes of a JPEG chunk, libtiff's and the check's, walk its stored bytes, and at the
    // first chunk the tables, which both read once and keep. A load may walk what the walks of its
    // open may read (see BoundJpegChunks): the file's length, a least read for each chunk and the
    // head's bound. Chunks that share their bytes, walked again at each, count each time: a file
    // that names one stream from every chunk is refused once its decodes pass that bound, rather
    // than read the stream once a chunk. Each chunk counts at its first decode only: a band read
    // again costs what it cost.
    bool ChargeJpegChunk(uint32_t chunk, uint64_t held)
    {
        if (jpegChunksCharged_.empty())
        {
            const uint32_t chunks = tiled_ ? TIFFNumberOfTiles(tiff_.get()) : TIFFNumberOfStrips(tiff_.get());
            jpegChunksCharged_.assign(chunks, false);
            jpegBytesWalked_ = JpegTables().size();
            maxJpegBytesWalked_ = FileLength(TIFFFileno(tiff_.get())) +
                                  uint64_t{chunks} * JpegWalk::kLeastReadBytes + limits_.maxStreamHeadBytes;
        }
        if (chunk >= jpegChunksCharged_.size())
            return false;
        if (!jpegChunksCharged_[chunk])
        {
            jpegChunksCharged_[chunk] = true;
            jpegBytesWalked_ += std::max<uint64_t>(held, JpegWalk::kLeastReadBytes);
        }
        return jpegBytesWalked_ <= maxJpegBytesWalked_;
    }

    // Copies the chunk just read into the band, interleaving the samples of separate planes.
    void PlaceChunk(uint32_t left, uint32_t plane, uint32_t rows)
    {
        const uint32_t columns = std::min(chunkWidth_, frame_.width - left);
        for (uint32_t r = 0; r < rows; ++r)
        {
            const uint8_t* source = chunk_.data() + r * chunkRowBytes_;
            uint8_t* target = band_.data() + r * storedRowBytes_;
            if (!stored_.separatePlanes)
            {
                const uint64_t offset =
                    static_cast<uint64_t>(left) * stored_.bitsPerSample * stored_.samplesPerPixel / 8;
                std::memcpy(target + offset, source, std::min(chunkRowBytes_, storedRowBytes_ - offset));
                continue;
            }
            const uint32_t sampleBytes = stored_.bitsPerSample / 8;
            const uint32_t pixelBytes = sampleBytes * stored_.samplesPerPixel;
            for (uint32_t x = 0; x < columns; ++x)
                std::memcpy(target + static_cast<size_t>(left + x) * pixelBytes + plane * sampleBytes,
                            source + static_cast<size_t>(x) * sampleBytes, sampleBytes);
        }
    }

    void ExtractRow(const uint8_t* stored, uint8_t* row) const
    {
        const uint16_t bits = stored_.bitsPerSample;
        if (bits < 8)
        {
            ExtractPackedRow(stored, row);
            return;
        }
        const uint32_t sampleBytes = bits / 8;
        const uint32_t pixelBytes = sampleBytes * stored_.samplesPerPixel;
        const uint32_t targetPixelBytes = frame_.rowLayout.BytesPerPixel();
        const bool rgba = frame_.rowLayout.order == SampleOrder::RGBA;
        for (uint32_t x = 0; x < frame_.width; ++x)
        {
            const uint8_t* source = stored + static_cast<size_t>(x) * pixelBytes;
            uint8_t* target = row + static_cast<size_t>(x) * targetPixelBytes;
            uint32_t written = 0;
            // Gray with alpha is delivered as RGBA: the gray sample fills all three colours.
            const uint32_t colourCopies = rgba && stored_.colourChannels == 1 ? 3 : 1;
            for (uint32_t channel = 0; channel < stored_.colourChannels; ++channel)
                for (uint32_t copy = 0; copy < colourCopies; ++copy)
                    CopySample(source + channel * sampleBytes, target + (written++) * sampleBytes,
                               sampleBytes, stored_.minIsWhite);
            if (rgba)
                CopySample(source + stored_.alphaSample * sampleBytes, target + written * sampleBytes,
                           sampleBytes, false);
        }
    }

    static void CopySample(const uint8_t* source, uint8_t* target, uint32_t sampleBytes, bool invert)
    {
        if (sampleBytes == 1)
        {
            *target = invert ? static_cast<uint8_t>(255 - *source) : *source;
            return;
        }
        uint16_t word;
        std::memcpy(&word, source, sizeof word);
        if (invert)
            word = static_cast<uint16_t>(65535 - word);
        std::memcpy(target, &word, sizeof word);
    }

    // One sample per pixel of 1, 2 or 4 bits: indices stay indices, gray scales to 8 bits.
    void ExtractPackedRow(const uint8_t* stored, uint8_t* row) const
    {
        const uint32_t bits = stored_.bitsPerSample;
        const uint32_t maximum = (1u << bits) - 1;
        const bool indexed = frame_.rowLayout.order == SampleOrder::Indexed;
        for (uint32_t x = 0; x < frame_.width; ++x)
        {
            const uint64_t bitOffset = static_cast<uint64_t>(x) * bits;
            const uint32_t shift = 8 - bits - static_cast<uint32_t>(bitOffset % 8);
            uint32_t value = (stored[bitOffset / 8] >> shift) & maximum;
            if (stored_.minIsWhite)
                value = maximum - value;
            row[x] = static_cast<uint8_t>(indexed ? value : value * 255 / maximum);
        }
    }

    std::unique_ptr<LossWarnings> warnings_; // heard while tiff_ is open
    std::unique_ptr<TiffReads> reads_;       // watches tiff_'s reads
    TiffFile tiff_;
    ImagingLimits limits_;
    StopQuery stop_;
    FrameDescription frame_;
    StoredLayout stored_;
    bool tiled_ = false;
    uint16_t compression_ = COMPRESSION_NONE;
    uint32_t chunkWidth_ = 0;
    uint32_t bandHeight_ = 1;
    uint64_t chunkRowBytes_ = 0;
    uint64_t storedRowBytes_ = 0;
    uint64_t chunkBytes_ = 0;
    std::vector<uint8_t> band_;
    std::vector<uint8_t> chunk_;
    std::vector<uint8_t> coded_; // a JPEG chunk's stream, as stored
    std::unique_ptr<JpegChunkCheck> jpegCheck_;
    std::vector<bool> jpegChunksCharged_; // of the JPEG chunks, those a decode walked
    uint64_t jpegBytesWalked_ = 0;
    uint64_t maxJpegBytesWalked_ = 0;
    uint32_t bandIndex_ = kNoBand;
};
} // namespace

ImagingStatus OpenTiffRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                                std::unique_ptr<RowSource>& source)
{
    const int descriptor = dup(fileno(file.get()));
    if (descriptor < 0)
        return ImagingStatus::Unreadable;
    if (lseek(descriptor, 0, SEEK_SET) != 0)
    {
        close(descriptor);
        return ImagingStatus::Unreadable;
    }
    file.reset();
    auto warnings = std::make_unique<LossWarnings>();
    auto reads = std::make_unique<TiffReads>();
    reads->stop = &stop;
    // Large values no decode uses (a layered TIFF's layers, an XMP packet) are left unread: libtiff
    // would hold each twice while it reads it, and once for as long as the file is open. A shorter
    // file holds none.
    if (FileLength(descriptor) > kLargeValueBytes)
        if (const std::unique_ptr<TiffHead> head = TiffHead::Read(descriptor))
            reads->unread = head->LargeValuesBut(kDecodedTags, kLargeValueBytes);
    TiffFile tiff = OpenTiffReader(descriptor, limits.maxCodecMemory, *reads, &warnings->listener);
    if (tiff == nullptr)
        return reads->stopped ? ImagingStatus::Stopped : ImagingStatus::Failed;
    auto reader =
        std::make_unique<TiffRowSource>(std::move(warnings), std::move(reads), std::move(tiff), limits, stop);
    return HandOverIfOpened(std::move(reader), source);
}

} // namespace imaging
