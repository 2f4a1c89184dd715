#include "platform/imaging/JpegRowSource.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{

namespace
{
// Progressive files may carry any number of scans; past this many, a file is hostile or broken.
constexpr int kMaxScans = 500;

struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    ImagingStatus status = ImagingStatus::Failed;
    bool dataMissing = false;
    // While the data is proven, a warning about it ends the decode and refuses the file.
    bool refuseDamagedData = false;
};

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

enum class DataDamage
{
    None,
    Corrupt, // data no encoder writes, decoded on as well as may be
    Lost,    // what follows decodes as padding
};

DataDamage DamageOfWarning(int code)
{
    switch (code)
    {
    // Grey where the file or a data segment ran out; zero blocks to the end of the restart
    // interval after a bad arithmetic code; an empty interval where a restart marker is missing.
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        return DataDamage::Lost;
    case JWRN_HUFF_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
        return DataDamage::Corrupt;
    // Bytes left over before a marker (common in camera files), an unknown JFIF or Adobe version,
    // odd scan parameters of a sequential file, a bad ICC segment: the image data is all there.
    default:
        return DataDamage::None;
    }
}

void NoteMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level >= 0)
        return;
    const DataDamage damage = DamageOfWarning(errors->base.msg_code);
    if (damage == DataDamage::None)
        return;
    if (errors->refuseDamagedData)
    {
        errors->status = ImagingStatus::Failed;
        std::longjmp(errors->jump, 1);
    }
    // The codec pads lost data with grey or zeros; we refuse to pass that off as the image.
    if (damage == DataDamage::Lost)
        errors->dataMissing = true;
}

// Follows the scans as they are read: refuses a file of too many, and keeps how far the data of
// each went.
struct ScanWatch
{
    jpeg_progress_mgr base{};
    int scan = 0;
    bool scanDataEnded = false;
    // For each component, the iMCU rows from the top that the data of a scan of it reached; the
    // rows below come from the zero bits a decoder goes on with where a scan's data meets a marker.
    std::array<JDIMENSION, MAX_COMPONENTS> rowsWithData{};
};

void WatchScans(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (!decompress->is_decompressor)
        return;
    if (decompress->input_scan_number > kMaxScans)
    {
        auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
        errors->status = ImagingStatus::Failed;
        std::longjmp(errors->jump, 1);
    }
    // Called before each iMCU row is read, so the row that met a marker is counted as reached.
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    if (decompress->input_scan_number != watch->scan)
    {
        watch->scan = decompress->input_scan_number;
        watch->scanDataEnded = false;
    }
    if (!watch->scanDataEnded)
        for (int i = 0; i < decompress->comps_in_scan; ++i)
        {
            JDIMENSION& rows =
                watch->rowsWithData[static_cast<size_t>(decompress->cur_comp_info[i]->component_index)];
            rows = std::max(rows, decompress->input_iMCU_row);
        }
    // A restart marker ends one interval's data, not the scan's.
    const int marker = decompress->unread_marker;
    if (marker != 0 && (marker < JPEG_RST0 || marker > JPEG_RST0 + 7))
        watch->scanDataEnded = true;
}

class JpegRowSource final : public RowSource
{
public:
    JpegRowSource(StdioFile file, const ImagingLimits& limits) : file_(std::move(file)), limits_(limits)
    {
        std::memset(&info_, 0, sizeof info_);
        info_.err = jpeg_std_error(&errors_.base);
        errors_.base.error_exit = ExitOnError;
        errors_.base.emit_message = NoteMessage;
        jpeg_create_decompress(&info_);
        scans_.base.progress_monitor = WatchScans;
        info_.progress = &scans_.base;
        info_.mem->max_memory_to_use = static_cast<long>(limits_.maxCodecMemory);
    }

    ~JpegRowSource() override { jpeg_destroy_decompress(&info_); }

    JpegRowSource(const JpegRowSource&) = delete;
    JpegRowSource& operator=(const JpegRowSource&) = delete;

    ImagingStatus Open()
    {
        const ImagingStatus status = ReadHeader();
        if (status != ImagingStatus::Ok)
            return status;
        return Describe();
    }

    const FrameDescription& Frame() const override { return frame_; }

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
        if (errors_.dataMissing)
        {
            decoding_ = false;
            return ImagingStatus::Failed;
        }
        if (invertCmyk_)
            for (uint32_t i = 0; i < frame_.width * 4; ++i)
                row[i] = static_cast<uint8_t>(255 - row[i]);
        return ImagingStatus::Ok;
    }

private:
    ImagingStatus ReadHeader()
    {
        if (setjmp(errors_.jump))
            return errors_.status;
        jpeg_stdio_src(&info_, file_.get());
        jpeg_save_markers(&info_, JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(&info_, TRUE);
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
        const ImagingStatus proven = DataCanFillFrame();
        if (proven != ImagingStatus::Ok)
            return proven;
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
        if (info_.saw_JFIF_marker && info_.X_density > 0 && info_.Y_density > 0)
        {
            const double scale = info_.density_unit == 1 ? 1.0 : info_.density_unit == 2 ? 2.54 : 0.0;
            frame_.dpiX = info_.X_density * scale;
            frame_.dpiY = info_.Y_density * scale;
        }
        JOCTET* icc = nullptr;
        unsigned int iccLength = 0;
        if (ReadIcc(&icc, &iccLength) && icc != nullptr)
        {
            frame_.iccProfiles.emplace_back(icc, icc + iccLength);
            std::free(icc);
        }
        return ImagingStatus::Ok;
    }

    // A large frame opens only when the file's data can fill it (see ImagingLimits); the codec
    // would pad what is missing.
    ImagingStatus DataCanFillFrame()
    {
        const uint64_t sampleBytes = uint64_t{frame_.width} * frame_.height * info_.num_components;
        if (sampleBytes <= limits_.maxUnprovenFrameBytes)
            return ImagingStatus::Ok;
        if (info_.arith_code)
            return ArithmeticDataFillsFrame();
        return FirstScanCanCoverFrame() ? ImagingStatus::Ok : ImagingStatus::Failed;
    }

    // Huffman coding spends at least a bit on each block of a sequential scan, or of a
    // progressive scan of DC coefficients, so a file shorter than that from its first scan on
    // cannot fill the frame. A progressive file must send DC coefficients first; one that starts
    // with AC is refused.
    bool FirstScanCanCoverFrame()
    {
        if (info_.Ss != 0)
            return false;
        uint64_t blocks = 0;
        for (int i = 0; i < info_.comps_in_scan; ++i)
            blocks +=
                uint64_t{info_.cur_comp_info[i]->width_in_blocks} * info_.cur_comp_info[i]->height_in_blocks;
        const long read = std::ftell(file_.get());
        if (read < 0 || static_cast<uint64_t>(read) < info_.src->bytes_in_buffer)
            return true;
        const uint64_t scanStart = static_cast<uint64_t>(read) - info_.src->bytes_in_buffer;
        const uint64_t length = FileLength(fileno(file_.get()));
        return length > scanStart && (length - scanStart) * 8 >= blocks;
    }

    // Arithmetic coding has no such floor: where its data meets a marker, a decoder goes on with
    // zero bits, as it must, since encoders leave off the zero bytes that end a scan or a restart
    // interval. Cut or forged data shows itself by a warning (a bad arithmetic code, a restart
    // marker missing, the file's end), or else by a component that goes on changing below where
    // the data of its scans ran out: the zero bytes an encoder leaves off end a component that
    // has stopped changing, row for row. So all the data is decoded once: a single scan at an
    // eighth of its size, where each block is its DC coefficient; several scans into the whole
    // frame's coefficients, which a decode of them needs as well, within the same memory limit.
    ImagingStatus ArithmeticDataFillsFrame()
    {
        jpeg_decompress_struct probe;
        std::memset(&probe, 0, sizeof probe);
        probe.err = &errors_.base;
        jpeg_create_decompress(&probe);
        ScanWatch scans;
        scans.base.progress_monitor = WatchScans;
        probe.progress = &scans.base;
        probe.mem->max_memory_to_use = static_cast<long>(limits_.maxCodecMemory);
        errors_.refuseDamagedData = true;
        const ImagingStatus status = DecodeAllData(probe, scans);
        errors_.refuseDamagedData = false;
        jpeg_destroy_decompress(&probe);
        errors_.dataMissing = false;
        return status;
    }

    // The first iMCU row without data of its own still starts from the prediction of the last
    // one with data: a component repeats itself from the next.
    static bool RepeatsFromHere(const ScanWatch& scans, int component, JDIMENSION iMcuRow)
    {
        return iMcuRow >= scans.rowsWithData[static_cast<size_t>(component)] + 2;
    }

    // Rows and coefficients live in the probe's own pools: a longjmp out of here skips no destructor.
    ImagingStatus DecodeAllData(jpeg_decompress_struct& probe, const ScanWatch& scans)
    {
        if (setjmp(errors_.jump))
            return errors_.status;
        if (std::fseek(file_.get(), 0, SEEK_SET) != 0)
            return ImagingStatus::Unreadable;
        jpeg_stdio_src(&probe, file_.get());
        jpeg_read_header(&probe, TRUE);
        if (jpeg_has_multiple_scans(&probe))
        {
            jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&probe);
            return CoefficientsEndInKind(probe, coefficients, scans) ? ImagingStatus::Ok
                                                                     : ImagingStatus::Failed;
        }
        probe.scale_num = 1;
        probe.scale_denom = 8;
        probe.out_color_space = probe.jpeg_color_space;
        probe.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&probe);
        // At an eighth, an iMCU row gives max_v_samp_factor rows: keep one more than that.
        const auto rowsPerIMcuRow = static_cast<JDIMENSION>(probe.max_v_samp_factor);
        const JDIMENSION rowBytes = probe.output_width * static_cast<JDIMENSION>(probe.output_components);
        JSAMPARRAY rows = (*probe.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&probe), JPOOL_IMAGE,
                                                     rowBytes, rowsPerIMcuRow + 1);
        while (probe.output_scanline < probe.output_height)
        {
            const JDIMENSION y = probe.output_scanline;
            JSAMPROW row = rows[y % (rowsPerIMcuRow + 1)];
            if (jpeg_read_scanlines(&probe, &row, 1) != 1)
                return ImagingStatus::Failed;
            // The only scan holds every component; the data has ended once the row count is final.
            if (scans.scanDataEnded && RepeatsFromHere(scans, 0, y / rowsPerIMcuRow) &&
                std::memcmp(row, rows[(y - rowsPerIMcuRow) % (rowsPerIMcuRow + 1)], rowBytes) != 0)
                return ImagingStatus::Failed;
        }
        return ImagingStatus::Ok;
    }

    // All coefficients are in memory (there is no backing store), so a row stays where it is
    // between accesses.
    static bool CoefficientsEndInKind(jpeg_decompress_struct& probe, jvirt_barray_ptr* coefficients,
                                      const ScanWatch& scans)
    {
        auto row = [&](int component, JDIMENSION blockRow)
        {
            return (*probe.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&probe),
                                                    coefficients[component], blockRow, 1, FALSE)[0];
        };
        for (int c = 0; c < probe.num_components; ++c)
        {
            const jpeg_component_info& component = probe.comp_info[c];
            const auto rowsPerIMcuRow = static_cast<JDIMENSION>(component.v_samp_factor);
            for (JDIMENSION y = rowsPerIMcuRow; y < component.height_in_blocks; ++y)
                if (RepeatsFromHere(scans, c, y / rowsPerIMcuRow) &&
                    std::memcmp(row(c, y), row(c, y - rowsPerIMcuRow),
                                component.width_in_blocks * sizeof(JBLOCK)) != 0)
                    return false;
        }
        return true;
    }

    bool ReadIcc(JOCTET** icc, unsigned int* length)
    {
        if (setjmp(errors_.jump))
            return false;
        return jpeg_read_icc_profile(&info_, icc, length);
    }

    ImagingStatus Restart()
    {
        if (setjmp(errors_.jump))
            return errors_.status;
        decoding_ = false;
        errors_.dataMissing = false;
        jpeg_abort_decompress(&info_);
        if (std::fseek(file_.get(), 0, SEEK_SET) != 0)
            return ImagingStatus::Unreadable;
        jpeg_stdio_src(&info_, file_.get());
        jpeg_read_header(&info_, TRUE);
        info_.out_color_space = outputSpace_;
        jpeg_start_decompress(&info_);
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

    StdioFile file_;
    ImagingLimits limits_;
    jpeg_decompress_struct info_;
    JpegErrorManager errors_;
    ScanWatch scans_;
    FrameDescription frame_;
    J_COLOR_SPACE outputSpace_ = JCS_RGB;
    bool invertCmyk_ = false;
    bool decoding_ = false;
    uint32_t nextRow_ = 0;
};
} // namespace

ImagingStatus OpenJpegRowSource(StdioFile file, const ImagingLimits& limits,
                                std::unique_ptr<RowSource>& source)
{
    return HandOverIfOpened(std::make_unique<JpegRowSource>(std::move(file), limits), source);
}

} // namespace imaging
