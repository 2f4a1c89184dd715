#include "platform/imaging/JpegEntropyCheck.h"

#include <algorithm>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{

namespace
{
using MemorySource = JpegChunkCheck::MemorySource;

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
} // namespace

JpegChunkCheck::JpegChunkCheck(std::span<const uint8_t> tables, const ImagingLimits& limits,
                               const StopQuery& stop)
    : tables_(tables), maxMemory_(limits.maxCodecMemory), stop_(stop)
{
    source_.base.init_source = StartSource;
    source_.base.fill_input_buffer = FillSource;
    source_.base.skip_input_data = SkipSource;
    source_.base.resync_to_restart = jpeg_resync_to_restart;
    source_.base.term_source = EndSource;
    source_.stop = &stop_;
}

JpegChunkCheck::~JpegChunkCheck()
{
    if (created_)
        jpeg_destroy_decompress(&info_);
}

ImagingStatus JpegChunkCheck::Check(std::span<const uint8_t> stream)
{
    if (setjmp(errors_.jump))
        return errors_.status;
    if (!created_)
    {
        CreateGuardedDecompressor(info_, errors_, scanWatch_, stop_, maxMemory_);
        info_.src = &source_.base;
        created_ = true;
    }
    // The tables stay through an abort: libjpeg keeps them in its permanent memory.
    jpeg_abort_decompress(&info_);
    if (!tablesRead_)
        ReadTables();
    Feed(stream);
    if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK)
        return ImagingStatus::Failed;
    if (info_.arith_code && !jpeg_has_multiple_scans(&info_))
        return ImagingStatus::Ok;
    // At an eighth of its size the decode reads every code but transforms only each block's DC,
    // and keeps the whole frame's coefficients only where a stream of several scans must.
    info_.scale_num = 1;
    info_.scale_denom = 8;
    info_.do_fancy_upsampling = FALSE;
    StartGuardedDecompress(info_, scanWatch_);
    // An arithmetic stream's scans, all read by now, told of each bad code.
    if (info_.arith_code)
        return ImagingStatus::Ok;
    row_.resize(size_t{info_.output_width} * static_cast<size_t>(info_.output_components));
    JSAMPROW rows[1] = {row_.data()};
    while (info_.output_scanline < info_.output_height)
        jpeg_read_scanlines(&info_, rows, 1);
    jpeg_finish_decompress(&info_);
    return ImagingStatus::Ok;
}

void JpegChunkCheck::ReadTables()
{
    if (!tables_.empty())
    {
        Feed(tables_);
        if (jpeg_read_header(&info_, FALSE) != JPEG_HEADER_TABLES_ONLY)
            EndWith(&info_, ImagingStatus::Failed);
    }
    tablesRead_ = true;
}

void JpegChunkCheck::Feed(std::span<const uint8_t> bytes)
{
    source_.bytes = bytes;
    source_.handed = 0;
    source_.base.bytes_in_buffer = 0;
}

} // namespace imaging
