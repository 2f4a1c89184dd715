#include "platform/imaging/JpegRowSource.h"

#include "platform/imaging/HeadBudget.h"
#include "platform/imaging/JpegCodecSegments.h"
#include "platform/imaging/JpegDecodeGuards.h"
#include "platform/imaging/JpegFrameHeader.h"
#include "platform/imaging/JpegHead.h"
#include "platform/imaging/JpegProfileChunks.h"
#include "platform/imaging/ProvenFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <jpeglib.h>
#include <optional>
#include <utility>
// jerror.h and jpegint.h need jpeglib.h first.
#include <jerror.h>
#include <jpegint.h>

namespace imaging
{

namespace
{
// After a seek over a segment the next read need only find the next segment's marker and length.
constexpr size_t kReadAfterSkipBytes = 512;

// Feeds the codec from the file, asking the stop at each read. A header-only open bounds its walk
// of the head by what it reads, each read charged at least HeadBudget::kLeastReadBytes, and by the
// segments it passes over; those are skipped by seeking, so how far they reach costs nothing.
struct FileSource
{
    jpeg_source_mgr base{};
    int descriptor = -1;
    const StopQuery* stop = nullptr;
    HeadBudget* headBudget = nullptr; // while a header-only open reads the head
    uint64_t segmentsPassed = 0;
    bool headCut = false; // the head's bound ended the header's reading
    bool afterSkip = false;
    uint64_t position = 0;     // of the file, past the buffer's bytes
    int64_t descriptorAt = -1; // the descriptor's offset, where known
    std::array<JOCTET, 16 * 1024> buffer{};
    size_t held = 0;                    // bytes of the buffer read from the file
    size_t handed = 0;                  // of them, handed to the codec
    size_t most = kEveryCodeHeardBytes; // handed at a time
};

void StartSource(j_decompress_ptr) {}

void EndSource(j_decompress_ptr) {}

[[noreturn]] void CutHead(j_decompress_ptr info, FileSource& source)
{
    source.headCut = true;
    EndWith(info, ImagingStatus::Failed);
}

void ReadIntoBuffer(j_decompress_ptr info, FileSource& source)
{
    if (StopAsked(*source.stop))
        EndWith(info, ImagingStatus::Stopped);
    const size_t wanted = std::exchange(source.afterSkip, false) ? kReadAfterSkipBytes : source.buffer.size();
    if (source.headBudget != nullptr && !source.headBudget->Charge(wanted))
        CutHead(info, source);
    // Read in sequence, as a stream: a seek only where a segment was passed over.
    if (source.descriptorAt != static_cast<int64_t>(source.position))
    {
        source.descriptorAt = lseek(source.descriptor, static_cast<off_t>(source.position), SEEK_SET);
        if (source.descriptorAt < 0)
            EndWith(info, ImagingStatus::Unreadable);
    }
    ssize_t read = 0;
    do
        read = ::read(source.descriptor, source.buffer.data(), wanted);
    while (read < 0 && errno == EINTR);
    if (read < 0)
        EndWith(info, ImagingStatus::Unreadable);
    source.descriptorAt += read;
    if (read == 0)
    {
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        read = 2;
    }
    else
        source.position += static_cast<uint64_t>(read);
    source.held = static_cast<size_t>(read);
    source.handed = 0;
}

boolean FillSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<FileSource*>(info->src);
    if (source->handed == source->held)
        ReadIntoBuffer(info, *source);
    HandNextBytes(source->base, source->buffer.data(), source->held, source->handed, source->most);
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<FileSource*>(info->src);
    uint64_t beyond = SkipHandedBytes(source->base, count);
    const uint64_t heldBeyond = std::min<uint64_t>(beyond, source->held - source->handed);
    source->handed += heldBeyond;
    beyond -= heldBeyond;
    if (beyond == 0)
        return;
    source->position += beyond;
    source->afterSkip = true;
}

// Counts an application segment or comment, those a stream may repeat by the million, and reads
// its length: the bytes of its payload, at most 65,533; none where the input ends first.
std::optional<long> StartSegment(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<FileSource*>(info->src);
    if (source->headBudget != nullptr && ++source->segmentsPassed > kHeaderOnlySegments)
        CutHead(info, *source);
    uint8_t length[2] = {};
    if (!ReadSegmentBytes(info, length, sizeof length))
        return std::nullopt;
    return std::max((long{length[0]} << 8 | length[1]) - 2, 0L);
}

// Passes over a segment the decode does not use, as the codec would.
boolean PassSegment(j_decompress_ptr info)
{
    const std::optional<long> payload = StartSegment(info);
    if (!payload)
        return FALSE;
    if (*payload > 0)
        info->src->skip_input_data(info, *payload);
    return TRUE;
}

// What the first read of the head keeps of its segments: the profile's chunks, and the EXIF and XMP
// that the metadata queries read. The decompressor's client data while they are read.
struct HeadSegments
{
    JpegProfileChunks profile;
    JpegHeadSegments metadata;
};

// Hands the segment to the keeper of its kind among the head's, `kind` naming it: the profile's
// chunks (APP2) or the EXIF and XMP (APP1).
template <auto kind> boolean TakeSegment(j_decompress_ptr info)
{
    const std::optional<long> payload = StartSegment(info);
    if (!payload)
        return FALSE;
    (static_cast<HeadSegments*>(info->client_data)->*kind).Take(info, *payload);
    return TRUE;
}

// Hands the segment to the reader that reads it for the codec: the JFIF (APP0) or Adobe (APP14).
template <void (*take)(j_decompress_ptr, long)> boolean TakeCodecSegment(j_decompress_ptr info)
{
    const std::optional<long> payload = StartSegment(info);
    if (!payload)
        return FALSE;
    take(info, *payload);
    return TRUE;
}

// Every marker the codec would skip or keep passes through ours, and so is counted: the JFIF and
// Adobe segments, read for the codec; the profile's chunks and the metadata, to `kept` where it is
// given.
void TakeApplicationSegments(jpeg_decompress_struct& info, HeadSegments* kept)
{
    info.client_data = kept;
    jpeg_set_marker_processor(&info, JPEG_COM, PassSegment);
    jpeg_set_marker_processor(&info, JPEG_APP0, TakeCodecSegment<TakeJfifSegment>);
    jpeg_set_marker_processor(&info, JPEG_APP0 + 14, TakeCodecSegment<TakeAdobeSegment>);
    for (int marker = JPEG_APP0 + 1; marker <= JPEG_APP0 + 15; ++marker)
    {
        jpeg_marker_parser_method processor = PassSegment;
        if (kept != nullptr && marker == JPEG_APP0 + 1)
            processor = TakeSegment<&HeadSegments::metadata>;
        else if (kept != nullptr && marker == JPEG_APP0 + 2)
            processor = TakeSegment<&HeadSegments::profile>;
        if (marker != JPEG_APP0 + 14)
            jpeg_set_marker_processor(&info, marker, processor);
    }
}

class JpegRowSource final : public RowSource
{
public:
    JpegRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop, JpegOpen open)
        : file_(std::move(file)), limits_(limits), stop_(stop), open_(open)
    {
        CreateGuardedDecompressor(info_, errors_, scanWatch_, stop_, limits_.maxCodecMemory);
        source_.base.init_source = StartSource;
        source_.base.fill_input_buffer = FillSource;
        source_.base.skip_input_data = SkipSource;
        source_.base.resync_to_restart = jpeg_resync_to_restart;
        source_.base.term_source = EndSource;
        source_.descriptor = fileno(file_.get());
        source_.stop = &stop_;
        info_.src = &source_.base;
        struct stat status = {};
        if (fstat(fileno(file_.get()), &status) == 0)
            stamp_ = StampOf(status);
        // Decoded whole before with every code heard and none bad, the file gives the same pixels on
        // the codec's fast path.
        if (stamp_ && IsHeardCleanFile(*stamp_))
            source_.most = source_.buffer.size();
    }

    ~JpegRowSource() override { jpeg_destroy_decompress(&info_); }

    JpegRowSource(const JpegRowSource&) = delete;
    JpegRowSource& operator=(const JpegRowSource&) = delete;

    ImagingStatus Open()
    {
        headBudget_.maxBytes = limits_.maxStreamHeadBytes;
        const ImagingStatus status = ReadHeader();
        if (status != ImagingStatus::Ok)
            return status;
        return Describe();
    }

    const FrameDescription& Frame() const override { return frame_; }

    std::shared_ptr<const JpegHead> Head() const { return kept_.metadata.Head(); }

    ImagingStatus ReadRow(uint32_t y, uint8_t* row) override
    {
        if (y >= frame_.height)
            return ImagingStatus::InvalidArgument;
        if (!decoding_ || y < nextRow_)
        {
            const ImagingStatus status = Restart();
            if (status != ImagingStatus::Ok)
                return status;
        }
        while (nextRow_ <= y)
        {
            if (!ReadScanline(row))
            {
                decoding_ = false;
                return errors_.status;
            }
            ++nextRow_;
        }
        if (nextRow_ == frame_.height)
            RememberEveryCodeHeard();
        if (invertCmyk_)
            for (uint32_t i = 0; i < frame_.width * 4; ++i)
                row[i] = static_cast<uint8_t>(255 - row[i]);
        return ImagingStatus::Ok;
    }

private:
    // A header-only open whose bound ends the head after the frame header describes the frame from
    // it, with the profile and metadata whose segments came before, and leaves the rest to the load.
    ImagingStatus ReadHeader()
    {
        if (setjmp(errors_.jump))
        {
            source_.headBudget = nullptr;
            return source_.headCut ? TakeFrameHeaderAlone() : errors_.status;
        }
        TakeApplicationSegments(info_, &kept_);
        ReadHead(open_ == JpegOpen::HeaderOnly ? &headBudget_ : nullptr);
        return ImagingStatus::Ok;
    }

    // From the file's start, within `budget` where one is given.
    void ReadHead(HeadBudget* budget)
    {
        source_.base.bytes_in_buffer = 0;
        source_.held = 0;
        source_.handed = 0;
        source_.position = 0;
        source_.descriptorAt = -1;
        source_.afterSkip = false;
        source_.segmentsPassed = 0;
        source_.headBudget = budget;
        jpeg_read_header(&info_, TRUE);
        source_.headBudget = nullptr;
    }

    // A frame header the codec read whole (it notes one only at its end), checked as the codec
    // checks it at the first scan; and the colour space it would infer there, as far as the row
    // layout tells.
    ImagingStatus TakeFrameHeaderAlone()
    {
        if (!info_.marker->saw_SOF || info_.num_components > MAX_COMPONENTS)
            return ImagingStatus::Failed;
        if (info_.data_precision != BITS_IN_JSAMPLE)
            return ImagingStatus::UnsupportedPixelFormat;
        for (int i = 0; i < info_.num_components; ++i)
        {
            const jpeg_component_info& component = info_.comp_info[i];
            if (component.h_samp_factor < 1 || component.h_samp_factor > MAX_SAMP_FACTOR ||
                component.v_samp_factor < 1 || component.v_samp_factor > MAX_SAMP_FACTOR)
                return ImagingStatus::Failed;
        }
        switch (info_.num_components)
        {
        case 1:
            info_.jpeg_color_space = JCS_GRAYSCALE;
            break;
        case 3:
            info_.jpeg_color_space = JCS_YCbCr;
            break;
        case 4:
            info_.jpeg_color_space = JCS_CMYK;
            break;
        default:
            info_.jpeg_color_space = JCS_UNKNOWN;
        }
        return ImagingStatus::Ok;
    }

    ImagingStatus Describe()
    {
        frame_.container = ContainerFormat::Jpeg;
        frame_.width = info_.image_width;
        frame_.height = info_.image_height;
        if (frame_.width == 0 || frame_.height == 0)
            return ImagingStatus::Failed;
        if (frame_.width > limits_.maxSide || frame_.height > limits_.maxSide)
            return ImagingStatus::SizeOutOfRange;
        switch (info_.jpeg_color_space)
        {
        case JCS_GRAYSCALE:
            outputSpace_ = JCS_GRAYSCALE;
            frame_.pixelFormat = PixelFormat::Format8bppGray;
            frame_.rowLayout = {SampleOrder::Gray, 1};
            break;
        case JCS_YCbCr:
        case JCS_RGB:
            outputSpace_ = JCS_RGB;
            frame_.pixelFormat = PixelFormat::Format24bppRGB;
            frame_.rowLayout = {SampleOrder::RGB, 1};
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            outputSpace_ = JCS_CMYK;
            frame_.pixelFormat = PixelFormat::Format32bppCMYK;
            frame_.rowLayout = {SampleOrder::CMYK, 1};
            // Adobe applications store CMYK inverted and mark the file with their APP14 segment.
            invertCmyk_ = info_.saw_Adobe_marker;
            break;
        default:
            return ImagingStatus::UnsupportedPixelFormat;
        }
        const ImagingStatus proven = DataCanFillFrame();
        if (proven != ImagingStatus::Ok)
            return proven;
        if (info_.saw_JFIF_marker && info_.X_density > 0 && info_.Y_density > 0)
        {
            const double scale = info_.density_unit == 1 ? 1.0 : info_.density_unit == 2 ? 2.54 : 0.0;
            frame_.dpiX = info_.X_density * scale;
            frame_.dpiY = info_.Y_density * scale;
        }
        if (std::optional<std::vector<uint8_t>> profile = kept_.profile.TakeProfile())
            frame_.iccProfiles.emplace_back(std::move(*profile));
        return ImagingStatus::Ok;
    }

    // A large frame opens only when the file's data can fill it (see ImagingLimits); the codec
    // would pad what is missing. Huffman coding spends at least a bit on each block of a scan of DC
    // coefficients (all a sequential scan codes), so the first such scan of each component, up to
    // its end marker, must hold a bit for each of the component's blocks. Arithmetic coding has no
    // floor of bits per block: where its data meets a marker a decoder goes on with zero bits, as it
    // must, so a flat frame of any size is a few bytes and no reading of the data tells a forged
    // frame from a real one. Its frame is bounded by budgets of the bytes its decode holds instead,
    // the working image and the coefficients, in every open, header-only ones too.
    ImagingStatus DataCanFillFrame()
    {
        const uint64_t sampleBytes = uint64_t{frame_.width} * frame_.height * info_.num_components;
        if (!info_.arith_code && sampleBytes <= limits_.maxUnprovenFrameBytes)
            return ImagingStatus::Ok;
        const int descriptor = fileno(file_.get());
        // The codec found the first scan within the head; a Huffman frame's scans run on to its end.
        JpegWalk walk{.depth = info_.arith_code ? JpegWalk::Depth::FrameHeader : JpegWalk::Depth::DcScans,
                      .stop = &stop_};
        if (open_ == JpegOpen::HeaderOnly)
            walk.maxBytesRead = headBudget_.maxBytes - std::min(headBudget_.maxBytes, headBudget_.charged);
        const std::optional<JpegFrameHeader> header =
            ReadJpegFrameHeader(descriptor, 0, FileLength(descriptor), walk);
        if (walk.stopped)
            return ImagingStatus::Stopped;
        if (!header)
            return ImagingStatus::Failed;
        if (!info_.arith_code)
            return header->FewestDcScanBytes(frame_.width, frame_.height) ? ImagingStatus::Ok
                                                                          : ImagingStatus::Failed;
        return ArithmeticFrameStatus(limits_,
                                     WorkingImageBytes(frame_.pixelFormat, frame_.width, frame_.height),
                                     header->CoefficientBytes());
    }

    ImagingStatus Restart()
    {
        if (setjmp(errors_.jump))
            return errors_.status;
        decoding_ = false;
        jpeg_abort_decompress(&info_);
        // The profile was taken at the open: its segments (up to 16 MB) are skipped, not copied again.
        TakeApplicationSegments(info_, nullptr);
        ReadHead(nullptr);
        info_.out_color_space = outputSpace_;
        StartGuardedDecompress(info_, scanWatch_);
        if (info_.output_width != frame_.width || info_.output_height != frame_.height ||
            static_cast<uint32_t>(info_.output_components) != frame_.rowLayout.BytesPerPixel())
            return ImagingStatus::Failed;
        nextRow_ = 0;
        decoding_ = true;
        return ImagingStatus::Ok;
    }

    bool ReadScanline(uint8_t* row)
    {
        if (setjmp(errors_.jump))
            return false;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&info_, rows, 1) != 1)
        {
            errors_.status = ImagingStatus::Failed;
            return false;
        }
        return true;
    }

    // Every row decoded, every code of the file was read and none was bad.
    void RememberEveryCodeHeard() const
    {
        struct stat status = {};
        if (source_.most == kEveryCodeHeardBytes && stamp_ && fstat(fileno(file_.get()), &status) == 0 &&
            StampOf(status) == *stamp_)
            RememberHeardCleanFile(*stamp_);
    }

    StdioFile file_;
    std::optional<FileStamp> stamp_; // of the file as it was opened
    ImagingLimits limits_;
    StopQuery stop_;
    JpegOpen open_;
    HeadBudget headBudget_;
    jpeg_decompress_struct info_;
    JpegErrorManager errors_;
    ScanWatch scanWatch_;
    FileSource source_;
    HeadSegments kept_;
    FrameDescription frame_;
    J_COLOR_SPACE outputSpace_ = JCS_RGB;
    bool invertCmyk_ = false;
    bool decoding_ = false;
    uint32_t nextRow_ = 0;
};
} // namespace

ImagingStatus OpenJpegRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                                JpegOpen open, std::unique_ptr<RowSource>& source,
                                std::shared_ptr<const JpegHead>& head)
{
    auto reader = std::make_unique<JpegRowSource>(std::move(file), limits, stop, open);
    const JpegRowSource& opened = *reader;
    const ImagingStatus status = HandOverIfOpened(std::move(reader), source);
    if (status == ImagingStatus::Ok)
        head = opened.Head();
    return status;
}

} // namespace imaging
