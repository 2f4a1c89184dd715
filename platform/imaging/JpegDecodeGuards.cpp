#include "platform/imaging/JpegDecodeGuards.h"

#include "platform/imaging/JpegWarnings.h"

#include <algorithm>
#include <cstring>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{

namespace
{
// Each scan passes over the whole frame's coefficients, so the scans bound a progressive stream's
// time. Writers send a handful: libjpeg's default script 10 (6 for grey), editors 3 to 5, optimised
// sets a dozen or two, published jpegtran scripts fewer than 20. libtiff refuses past 100 in its
// strips and tiles; so do we, in files too.
constexpr int kMaxScans = 100;

ImagingStatus StatusOfMessage(int code)
{
    switch (code)
    {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_TFILE_CREATE:
        return ImagingStatus::OutOfMemory;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return ImagingStatus::SizeOutOfRange;
    case JERR_BAD_PRECISION:
    case JERR_NOT_COMPILED:
    case JERR_ARITH_NOTIMPL:
        return ImagingStatus::UnsupportedPixelFormat;
    default:
        return ImagingStatus::Failed;
    }
}

[[noreturn]] void ExitOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    errors->status = StatusOfMessage(errors->base.msg_code);
    std::longjmp(errors->jump, 1);
}

// The codec pads lost data with grey or zeros; we refuse to pass that off as the image, at the
// first such warning, before the codec reads further scans into its coefficients.
void NoteMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level >= 0 || !JpegWarningLosesData(errors->base.msg_code))
        return;
    errors->status = ImagingStatus::Failed;
    std::longjmp(errors->jump, 1);
}

// Ends the decode at a stop asked for, and refuses a stream of too many scans as they are read.
void WatchScans(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    // The scan read last: a first pass over DC coefficients, progressive or sequential, starts at
    // the DC and refines no earlier pass.
    if (decompress->is_decompressor && decompress->Ss == 0 && decompress->Ah == 0)
        for (int i = 0; i < decompress->comps_in_scan; ++i)
            watch->dcStarted |= 1u << decompress->cur_comp_info[i]->component_index;
    if (StopAsked(*watch->stop))
        errors->status = ImagingStatus::Stopped;
    else if (decompress->is_decompressor && decompress->input_scan_number > kMaxScans)
        errors->status = ImagingStatus::Failed;
    else
        return;
    std::longjmp(errors->jump, 1);
}
} // namespace

void CreateGuardedDecompressor(jpeg_decompress_struct& info, JpegErrorManager& errors, ScanWatch& watch,
                               const StopQuery& stop, uint64_t maxMemory)
{
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitOnError;
    errors.base.emit_message = NoteMessage;
    jpeg_create_decompress(&info);
    watch.base.progress_monitor = WatchScans;
    watch.stop = &stop;
    info.progress = &watch.base;
    info.mem->max_memory_to_use = static_cast<long>(maxMemory);
}

void StartGuardedDecompress(jpeg_decompress_struct& info, ScanWatch& watch)
{
    watch.dcStarted = 0;
    jpeg_start_decompress(&info);
    if (!jpeg_has_multiple_scans(&info))
        return;
    // The monitor saw each scan, between the input passes. libjpeg's own record of the precision
    // each coefficient reached would count a refinement of DC with no first pass as sent.
    for (int c = 0; c < info.num_components; ++c)
        if ((watch.dcStarted >> c & 1) == 0)
            EndWith(&info, ImagingStatus::Failed);
}

void HandNextBytes(jpeg_source_mgr& source, const JOCTET* held, size_t heldBytes, size_t& handed, size_t most)
{
    const size_t count = std::min(most, heldBytes - handed);
    source.next_input_byte = held + handed;
    source.bytes_in_buffer = count;
    handed += count;
}

size_t SkipHandedBytes(jpeg_source_mgr& source, long count)
{
    if (count <= 0)
        return 0;
    const auto skipped = static_cast<size_t>(count);
    if (skipped <= source.bytes_in_buffer)
    {
        source.next_input_byte += skipped;
        source.bytes_in_buffer -= skipped;
        return 0;
    }
    const size_t beyond = skipped - source.bytes_in_buffer;
    source.bytes_in_buffer = 0;
    return beyond;
}

void EndWith(j_decompress_ptr info, ImagingStatus status)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    errors->status = status;
    std::longjmp(errors->jump, 1);
}

} // namespace imaging
