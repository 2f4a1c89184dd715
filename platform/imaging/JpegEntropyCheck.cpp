#include "platform/imaging/JpegEntropyCheck.h"

#include "platform/imaging/JpegDecodeGuards.h"

#include <algorithm>
#include <vector>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{

namespace
{
// Feeds the codec from memory as HandNextBytes does, asking the stop at each feed.
struct MemorySource
{
    jpeg_source_mgr base{};
    std::span<const uint8_t> bytes;
    size_t handed = 0;
    const StopQuery* stop = nullptr;
};

constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

void StartSource(j_decompress_ptr) {}

void EndSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    if (StopAsked(*source->stop))
        EndWith(info, ImagingStatus::Stopped);
    if (source->handed == source->bytes.size())
    {
        WARNMS(info, JWRN_JPEG_EOF);
        source->base.next_input_byte = kEndOfImage;
        source->base.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    HandNextBytes(source->base, source->bytes.data(), source->bytes.size(), source->handed);
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    const size_t beyond = SkipHandedBytes(source->base, count);
    source->handed += std::min(beyond, source->bytes.size() - source->handed);
}

class HuffmanDataCheck
{
public:
    HuffmanDataCheck(uint64_t maxMemory, const StopQuery& stop) : maxMemory_(maxMemory), stop_(stop)
    {
        source_.base.init_source = StartSource;
        source_.base.fill_input_buffer = FillSource;
        source_.base.skip_input_data = SkipSource;
        source_.base.resync_to_restart = jpeg_resync_to_restart;
        source_.base.term_source = EndSource;
        source_.stop = &stop_;
    }

    ~HuffmanDataCheck() { jpeg_destroy_decompress(&info_); }

    HuffmanDataCheck(const HuffmanDataCheck&) = delete;
    HuffmanDataCheck& operator=(const HuffmanDataCheck&) = delete;

    ImagingStatus Run(std::span<const uint8_t> tables, std::span<const uint8_t> stream)
    {
        if (setjmp(errors_.jump))
            return errors_.status;
        CreateGuardedDecompressor(info_, errors_, scanWatch_, stop_, maxMemory_);
        info_.src = &source_.base;
        if (!tables.empty())
        {
            Feed(tables);
            if (jpeg_read_header(&info_, FALSE) != JPEG_HEADER_TABLES_ONLY)
                return ImagingStatus::Failed;
        }
        Feed(stream);
        if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK)
            return ImagingStatus::Failed;
        if (info_.arith_code)
            return ImagingStatus::Ok;
        // At an eighth of its size the decode reads every code but transforms only each block's
        // DC, and keeps the whole frame's coefficients only where a progressive stream must.
        info_.scale_num = 1;
        info_.scale_denom = 8;
        info_.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&info_);
        row_.resize(size_t{info_.output_width} * static_cast<size_t>(info_.output_components));
        JSAMPROW rows[1] = {row_.data()};
        while (info_.output_scanline < info_.output_height)
            jpeg_read_scanlines(&info_, rows, 1);
        jpeg_finish_decompress(&info_);
        return ImagingStatus::Ok;
    }

private:
    void Feed(std::span<const uint8_t> bytes)
    {
        source_.bytes = bytes;
        source_.handed = 0;
        source_.base.bytes_in_buffer = 0;
    }

    uint64_t maxMemory_ = 0;
    const StopQuery& stop_;
    jpeg_decompress_struct info_{};
    JpegErrorManager errors_;
    ScanWatch scanWatch_;
    MemorySource source_;
    std::vector<JSAMPLE> row_; // a member, so that a jump out of the decode leaves it whole
};
} // namespace

ImagingStatus CheckJpegHuffmanData(std::span<const uint8_t> tables, std::span<const uint8_t> stream,
                                   const ImagingLimits& limits, const StopQuery& stop)
{
    HuffmanDataCheck check(limits.maxCodecMemory, stop);
    return check.Run(tables, stream);
}

} // namespace imaging
