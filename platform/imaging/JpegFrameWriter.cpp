#include "platform/imaging/JpegFrameWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <jpeglib.h>
// jerror.h and jpegint.h need jpeglib.h first.
#include <jerror.h>
#include <jpegint.h>
#include <new>

namespace imaging
{

namespace
{
struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void ExitOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// The codec's output into the file through a buffer that is emptied between two markers too, so
// that segments carried from another file can go into the file straight after the encoder's own.
struct FileDestination
{
    jpeg_destination_mgr base{};
    std::FILE* file = nullptr;
    std::array<JOCTET, 16 * 1024> buffer{};
};

FileDestination& DestinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<FileDestination*>(info->dest);
}

void StartDestination(j_compress_ptr info)
{
    FileDestination& destination = DestinationOf(info);
    destination.base.next_output_byte = destination.buffer.data();
    destination.base.free_in_buffer = destination.buffer.size();
}

void WriteBuffered(j_compress_ptr info, size_t count)
{
    FileDestination& destination = DestinationOf(info);
    if (std::fwrite(destination.buffer.data(), 1, count, destination.file) != count)
        ERREXIT(info, JERR_FILE_WRITE);
    StartDestination(info);
}

// Writes what the buffer holds into the file, between two markers or at the end.
void EmptyDestination(j_compress_ptr info)
{
    WriteBuffered(info, DestinationOf(info).buffer.size() - info->dest->free_in_buffer);
}

// The entropy coder calls this with the buffer full, but without having told how full.
boolean EmptyFullDestination(j_compress_ptr info)
{
    WriteBuffered(info, DestinationOf(info).buffer.size());
    return TRUE;
}

void EndDestination(j_compress_ptr info)
{
    EmptyDestination(info);
    if (std::fflush(DestinationOf(info).file) != 0)
        ERREXIT(info, JERR_FILE_WRITE);
}

uint16_t DensityOf(double dpi)
{
    return static_cast<uint16_t>(std::clamp(std::lround(dpi), 1L, 65535L));
}

class JpegFrameWriter final : public FrameWriter
{
public:
    JpegFrameWriter(std::FILE* file, uint64_t maxAllocation) : file_(file)
    {
        std::memset(&info_, 0, sizeof info_);
        info_.client_data = this;
        info_.err = jpeg_std_error(&errors_.base);
        errors_.base.error_exit = ExitOnError;
        errors_.base.emit_message = IgnoreMessage;
        jpeg_create_compress(&info_);
        info_.mem->max_memory_to_use = static_cast<long>(maxAllocation);
        destination_.base.init_destination = StartDestination;
        destination_.base.empty_output_buffer = EmptyFullDestination;
        destination_.base.term_destination = EndDestination;
        destination_.file = file;
        info_.dest = &destination_.base;
    }

    ~JpegFrameWriter() override { jpeg_destroy_compress(&info_); }

    JpegFrameWriter(const JpegFrameWriter&) = delete;
    JpegFrameWriter& operator=(const JpegFrameWriter&) = delete;

    ImagingStatus Begin(const FrameSettings& settings) override
    {
        const bool gray = settings.format == PixelFormat::Format8bppGray;
        if (!gray && settings.format != PixelFormat::Format24bppRGB)
            return ImagingStatus::InvalidArgument;
        if (setjmp(errors_.jump))
            return ImagingStatus::WriteFailed;
        info_.image_width = settings.width;
        info_.image_height = settings.height;
        info_.input_components = gray ? 1 : 3;
        info_.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&info_);
        const int quality = std::clamp(settings.jpegQuality, 1, 100);
        jpeg_set_quality(&info_, quality, TRUE);
        // At the top quality halved colour resolution would be the largest loss by far.
        if (!gray && quality == 100)
            for (int i = 0; i < info_.num_components; ++i)
                info_.comp_info[i].h_samp_factor = info_.comp_info[i].v_samp_factor = 1;
        if (settings.dpiX > 0 && settings.dpiY > 0)
        {
            info_.density_unit = 1;
            info_.X_density = DensityOf(settings.dpiX);
            info_.Y_density = DensityOf(settings.dpiY);
        }
        jpeg_start_compress(&info_, TRUE);
        if (settings.jpegSegments)
        {
            EmptyDestination(&info_);
            const ImagingStatus status = settings.jpegSegments(file_, JpegFrameSide::BeforeFrameHeader);
            if (status != ImagingStatus::Ok)
                return status;
            segments_ = settings.jpegSegments;
            // The codec writes the frame header at the first row; the rest follow it there.
            writeFrameHeader_ = info_.marker->write_frame_header;
            info_.marker->write_frame_header = WriteFrameHeaderAndSegmentsAfter;
        }
        if (settings.profile)
        {
            const std::vector<uint8_t>& bytes = settings.profile->Bytes();
            jpeg_write_icc_profile(&info_, bytes.data(), static_cast<unsigned int>(bytes.size()));
        }
        return ImagingStatus::Ok;
    }

    ImagingStatus WriteRow(const uint8_t* row) override
    {
        if (setjmp(errors_.jump))
            return FailedWrite();
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
        return jpeg_write_scanlines(&info_, rows, 1) == 1 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
    }

    ImagingStatus Finish() override
    {
        if (setjmp(errors_.jump))
            return FailedWrite();
        jpeg_finish_compress(&info_);
        return std::ferror(file_) == 0 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
    }

private:
    // Called by the codec, between its frame header and its first scan header. No exception may
    // pass through the codec: a failure leaves it by its error exit.
    static void WriteFrameHeaderAndSegmentsAfter(j_compress_ptr info)
    {
        JpegFrameWriter& writer = *static_cast<JpegFrameWriter*>(info->client_data);
        writer.writeFrameHeader_(info);
        EmptyDestination(info);
        try
        {
            writer.segmentsStatus_ = writer.segments_(writer.file_, JpegFrameSide::AfterFrameHeader);
        }
        catch (const std::bad_alloc&)
        {
            writer.segmentsStatus_ = ImagingStatus::OutOfMemory;
        }
        if (writer.segmentsStatus_ != ImagingStatus::Ok)
            ERREXIT(info, JERR_FILE_WRITE);
    }

    ImagingStatus FailedWrite() const
    {
        return segmentsStatus_ != ImagingStatus::Ok ? segmentsStatus_ : ImagingStatus::WriteFailed;
    }

    std::FILE* file_;
    jpeg_compress_struct info_;
    JpegErrorManager errors_;
    FileDestination destination_;
    std::function<ImagingStatus(std::FILE*, JpegFrameSide)> segments_;
    void (*writeFrameHeader_)(j_compress_ptr) = nullptr;
    ImagingStatus segmentsStatus_ = ImagingStatus::Ok;
};
} // namespace

std::unique_ptr<FrameWriter> CreateJpegFrameWriter(std::FILE* file, uint64_t maxAllocation)
{
    return std::make_unique<JpegFrameWriter>(file, maxAllocation);
}

} // namespace imaging
