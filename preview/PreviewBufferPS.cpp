/*
 * Fills preview blocks from the host image through a FilterRecord. ComputePixels takes the shared
 * fill lock without waiting, allocates storage and calls Fill. Fill picks one path: a direct copy
 * at the block's scale, the record's mask area, an all-opaque mask, or a local downsample that
 * fetches full-resolution tiles and averages them. Every path but the opaque one sets the record's
 * rectangles, planes and rates, calls advanceState, then reads inData or maskData using the
 * record's row, column and plane steps. A null source makes the fill fail, as does a mode other
 * than the block's on an image block.
 */
#include "preview/PreviewBufferPS.h"

#include "engine/interface/FillMutex.h"
#include "engine/interface/FilterRecord.h"
#include "image/Samples.h"

#include <algorithm>
#include <cstring>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(PreviewBufferPS, PreviewBuffer);

namespace
{

// FillLock holds FillMutex only if tryLock got it, and unlocks in the destructor only in that
// case, so a busy lock never blocks the caller.
class FillLock
{
public:
    FillLock() : held_(FillMutex().tryLock()) {}
    ~FillLock()
    {
        if (held_)
            FillMutex().unlock();
    }
    FillLock(const FillLock&) = delete;
    FillLock& operator=(const FillLock&) = delete;
    bool Held() const { return held_; }

private:
    bool held_;
};

// Reads one 8-bit sample, or else one 16-bit sample in native byte order; memcpy avoids an
// unaligned load.
uint32_t LoadSample(const uint8_t* at, int bytes)
{
    if (bytes == 1)
        return *at;
    uint16_t word;
    std::memcpy(&word, at, 2);
    return word;
}

// Only the low 8 or 16 bits of value are kept, so callers pass a value already within the sample
// range.
void StoreSample(uint8_t* at, int bytes, uint32_t value)
{
    if (bytes == 1)
        *at = static_cast<uint8_t>(value);
    else
    {
        const auto word = static_cast<uint16_t>(value);
        std::memcpy(at, &word, 2);
    }
}

// Adds each run of scale samples of one source row to the sum of the output sample it falls in: the
// row is read in the order it lies, with the sample width known to the loop. A 24 MP photograph's
// whole-image source at 1/8 took 41 ms against 55 to 77 ms with a width test per sample (the
// writer's preparation in app_window_bench BM_SaveAgainstCodecFloor, load 3 to 5).
template <typename Sample>
void AddRowRuns(const uint8_t* in, int64_t column, int outputs, int width, int scale, uint64_t* sums)
{
    for (int u = 0; u < outputs; ++u)
    {
        // The last run is clipped to width: for width 10 and scale 4, output 2 covers only columns
        // 8 and 9.
        const int left = u * scale, right = std::min(left + scale, width);
        uint32_t sum = 0;
        for (int x = left; x < right; ++x)
            sum += ::LoadSample<Sample>(in + int64_t(x) * column);
        // sums carries totals across all rows of a band, and the caller zeros it before each band.
        sums[u] += sum;
    }
}

uint32_t SixteenToEight(uint32_t value)
{
    // Maps 0..65535 onto 0..255 and truncates, so 32768 gives 127 and 1000 gives 3.
    return static_cast<uint32_t>(value * (255.0 / 65535.0));
}

} // namespace

PreviewBufferPS::PreviewBufferPS(const wxRect& rect, int scale, int layout, int mode, FilterRecord* record,
                                 bool downsampleLocally)
    : PreviewBuffer(rect, scale, layout, mode), record_(record), downsampleLocally_(downsampleLocally)
{
    cost_ = 1;
}

// Mask blocks are fixed at layout 0 and mode 1.
PreviewBufferPS::PreviewBufferPS(const wxRect& rect, int scale, FilterRecord* record, bool downsampleLocally)
    : PreviewBuffer(rect, scale, 0, 1), record_(record), isMask_(true), downsampleLocally_(downsampleLocally)
{
    cost_ = 1;
    // The mask is read from the plane after the colour planes only when imageCase, hasTransparency
    // and haveMask have these values. Otherwise Fill uses the mask area or an opaque fill.
    maskFromPlane_ = record->imageCase == 4 && record->hasTransparency == 1 && record->haveMask == 0;
    if (maskFromPlane_)
        maskBytes_ = record->imageMode >= 10 && record->imageMode <= 13 ? 2 : 1;
}

bool PreviewBufferPS::ComputePixels()
{
    // The lock comes first: a block being filled by another thread must not be allocated twice.
    FillLock lock;
    if (!lock.Held())
        return false;
    // Storage is allocated only while the lock is held, and a failed allocation leaves the block
    // unfilled.
    AllocateStorage();
    if (Pixels() == nullptr)
        return false;
    return Fill();
}

bool PreviewBufferPS::Fill()
{
    // A scale of 1 needs no averaging, so only scaled blocks take the local downsample.
    const bool downsample = downsampleLocally_ && scale_ != 1;
    if (isMask_)
    {
        if (maskFromPlane_)
            return downsample ? FillDownsampled() : FillDirect();
        // With no record mask and no transparency plane, the mask block is filled fully opaque.
        if (record_->haveMask == 0)
            return FillOpaque();
        return downsample ? FillDownsampled() : FillMaskArea();
    }
    return downsample ? FillDownsampled() : FillDirect();
}

PreviewBufferPS::Steps PreviewBufferPS::SourceSteps(int width, bool replaceColumn, bool replacePlane) const
{
    Steps steps{record_->inColumnBytes, record_->inRowBytes, record_->inPlaneBytes};
    // A zero plane step becomes one sample width, which places channel k at k samples into each
    // pixel.
    if (replacePlane && steps.plane == 0)
        steps.plane = bytesPerChannel_;
    // A column step that is zero, or that would run past a row, is replaced by a whole pixel. For
    // width 100, row 300 and column 4, 400 exceeds 300, so with 3 one-byte channels the step
    // becomes 3.
    if (replaceColumn && (steps.column == 0 || int64_t(steps.column) * width > steps.row))
        steps.column = bytesPerChannel_ * channels_;
    return steps;
}

void PreviewBufferPS::CopyScaled(const uint8_t* source, const Steps& steps)
{
    const int width = scaledRect_.width, height = scaledRect_.height;
    const int bytes = bytesPerChannel_;
    // When both the source and the block advance one sample per column, each row is copied with a
    // single memcpy.
    const bool packed = steps.column == bytes && PixelStride() == bytes;
    for (int k = 0; k < channels_; ++k)
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* in = source + int64_t(k) * steps.plane + int64_t(y) * steps.row;
            uint8_t* out = Pixels() + int64_t(k) * PlaneStride() + int64_t(y) * RowStride();
            if (packed)
                std::memcpy(out, in, size_t(width) * bytes);
            else
                for (int x = 0; x < width; ++x)
                    std::memcpy(out + int64_t(x) * PixelStride(), in + int64_t(x) * steps.column,
                                size_t(bytes));
        }
}

bool PreviewBufferPS::FillDirect()
{
    const wxRect& area = scaledRect_;
    // The host is asked for the scaled rectangle at the block's rate and for no mask, since the
    // mask rectangle has zero size.
    SetRecordInRect(record_, {area.x, area.y, area.width, area.height});
    SetRecordMaskRect(record_, {area.x, area.y, 0, 0});
    // The rate carries scale_ in its upper 16 bits.
    record_->inputRate = scale_ << 16;
    record_->inputPadding = 0;
    if (maskFromPlane_)
    {
        // Only plane index colourPlanes, the one after the colour planes, is requested, and the
        // mask rate is set to match the input rate.
        record_->inLoPlane = record_->inHiPlane = record_->colourPlanes;
        record_->maskRate = scale_ << 16;
        record_->maskPadding = 0;
    }
    else
    {
        record_->inLoPlane = 0;
        record_->inHiPlane = static_cast<int16_t>(channels_ - 1);
    }
    if (record_->wantsLayout)
        record_->layout = static_cast<int16_t>(layout_);
    // advanceState acts on the rectangle, planes and rate just set, so every field above is set
    // before it.
    record_->advanceState();

    const auto* source = static_cast<const uint8_t*>(record_->inData);
    if (source == nullptr)
        return false;
    if (maskFromPlane_)
    {
        // Each mask sample is read maskBytes_ apart within a row and stored as one byte; 16-bit
        // samples are reduced by SixteenToEight.
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
            {
                const uint32_t sample = LoadSample(
                    source + int64_t(y) * record_->inRowBytes + int64_t(x) * maskBytes_, maskBytes_);
                Pixels()[int64_t(y) * RowStride() + x] =
                    uint8_t(maskBytes_ == 2 ? SixteenToEight(sample) : sample);
            }
        return true;
    }
    // The host must deliver the block's own mode; anything else (nothing loaded) is no data.
    if (record_->imageMode != imageMode_)
        return false;
    // Layouts 0 and 1 count as interleaved. For these, and for layout 2 or multi-channel layout 5
    // when the record takes no layout, unusable host steps are replaced.
    const bool interleaved = layout_ == 0 || layout_ == 1;
    const bool open = !record_->wantsLayout;
    const bool replaceColumn =
        interleaved || (layout_ == 2 && open) || (layout_ == 5 && channels_ > 1 && open);
    const bool replacePlane =
        (interleaved && channels_ > 1) || (layout_ == 2 && open) || (layout_ == 5 && channels_ > 1 && open);
    CopyScaled(source, SourceSteps(area.width, replaceColumn, replacePlane));
    return true;
}

bool PreviewBufferPS::FillOpaque()
{
    // Every row is set to 255 over the scaled width, at one byte per pixel.
    for (int y = 0; y < scaledRect_.height; ++y)
        std::memset(Pixels() + int64_t(y) * RowStride(), 255, size_t(scaledRect_.width));
    return true;
}

bool PreviewBufferPS::FillMaskArea()
{
    const wxRect& area = scaledRect_;
    // The input rectangle is empty and the mask rectangle carries the area, so only the mask area
    // is requested.
    SetRecordInRect(record_, {area.x, area.y, 0, 0});
    SetRecordMaskRect(record_, {area.x, area.y, area.width, area.height});
    record_->inputRate = record_->maskRate = scale_ << 16;
    record_->inputPadding = record_->maskPadding = 0;
    record_->inLoPlane = record_->inHiPlane = 0;
    record_->advanceState();
    const auto* source = static_cast<const uint8_t*>(record_->maskData);
    if (source == nullptr)
        return false;
    // Each row copies width bytes from maskData, whose rows lie maskRowBytes apart.
    for (int y = 0; y < area.height; ++y)
        std::memcpy(Pixels() + int64_t(y) * RowStride(), source + int64_t(y) * record_->maskRowBytes,
                    size_t(area.width));
    return true;
}

bool PreviewBufferPS::FillDownsampled()
{
    const int scale = scale_;
    // Tile size follows the record's request hints, raised to at least 256 and rounded up to whole
    // output pixels. Hint 1000 and scale 4 give sw 250 and pw 1000, so a 2500-wide block needs 3
    // tile columns. Hint 100 becomes 256, which gives sw 64.
    const int sw = (std::max<int>(record_->requestWidthHint, 256) + scale - 1) / scale;
    const int sh = (std::max<int>(record_->requestHeightHint, 256) + scale - 1) / scale;
    const int pw = sw * scale, ph = sh * scale;
    const int cols = (rect_.width + pw - 1) / pw, rows = (rect_.height + ph - 1) / ph;
    // fromMaskArea reads maskData, while a mask taken from the transparency plane is read through
    // inData like an image.
    const bool fromMaskArea = isMask_ && !maskFromPlane_;
    const int channels = isMask_ ? 1 : channels_;
    const int sampleBytes = maskFromPlane_ ? maskBytes_ : isMask_ ? 1 : bytesPerChannel_;

    // Data is requested at kUnitRate, and each output sample averages a run of scale by scale
    // source samples here.
    record_->inputRate = record_->maskRate = kUnitRate;
    record_->inputPadding = record_->maskPadding = 0;
    record_->outLoPlane = record_->outHiPlane = 0;
    if (maskFromPlane_)
        record_->inLoPlane = record_->inHiPlane = record_->colourPlanes;
    else
    {
        record_->inLoPlane = 0;
        record_->inHiPlane = static_cast<int16_t>(fromMaskArea ? 0 : channels_ - 1);
    }
    SetRecordOutRect(record_, {0, 0, 0, 0});
    if (record_->wantsLayout)
        record_->layout = static_cast<int16_t>(layout_);

    std::vector<uint64_t> sums;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
        {
            // full is tile (i, j) at full resolution and part is the matching output tile, each
            // clipped to the block; tiles on the right or bottom edge may be partial.
            const wxRect full = wxRect(rect_.x + j * pw, rect_.y + i * ph, pw, ph).Intersect(rect_);
            const wxRect part =
                wxRect(scaledRect_.x + j * sw, scaledRect_.y + i * sh, sw, sh).Intersect(scaledRect_);
            const qorRect request{full.x, full.y, full.width, full.height};
            const qorRect none{full.x, full.y, 0, 0};
            // Only one of the two rectangles is non-empty, so each tile makes one request, for
            // either input or mask data.
            SetRecordInRect(record_, fromMaskArea ? none : request);
            SetRecordMaskRect(record_, fromMaskArea ? request : none);
            record_->advanceState();

            const auto* source =
                static_cast<const uint8_t*>(fromMaskArea ? record_->maskData : record_->inData);
            // A failure in any tile returns at once, and the tiles already averaged stay in place.
            if (source == nullptr || (!isMask_ && record_->imageMode != imageMode_))
                return false;
            // The mask area is read as one byte per column and maskRowBytes per row, with a single
            // plane.
            Steps steps{1, record_->maskRowBytes, 0};
            if (!fromMaskArea)
            {
                const bool open = !record_->wantsLayout;
                steps = SourceSteps(full.width, open, open && channels > 1);
                // A plane mask has one channel, so an unusable column step becomes sampleBytes
                // rather than the block's pixel width.
                if (isMask_)
                    steps.column =
                        open && (steps.column == 0 || int64_t(steps.column) * full.width > steps.row)
                            ? sampleBytes
                            : steps.column;
            }
            sums.resize(size_t(part.width));
            for (int k = 0; k < channels; ++k)
                for (int v = 0; v < part.height; ++v)
                {
                    uint8_t* out = Pixels() + int64_t(k) * PlaneStride() +
                                   int64_t(part.y - scaledRect_.y + v) * RowStride() +
                                   int64_t(part.x - scaledRect_.x) * PixelStride();
                    // Each output row averages up to scale source rows, clipped at the tile: with
                    // full.height 10 and scale 4, v 2 uses rows 8 and 9.
                    const int top = v * scale, bottom = std::min(top + scale, full.height);
                    std::fill(sums.begin(), sums.end(), 0);
                    for (int y = top; y < bottom; ++y)
                    {
                        const uint8_t* in = source + int64_t(k) * steps.plane + int64_t(y) * steps.row;
                        if (sampleBytes == 1)
                            AddRowRuns<uint8_t>(in, steps.column, part.width, full.width, scale, sums.data());
                        else
                            AddRowRuns<uint16_t>(in, steps.column, part.width, full.width, scale,
                                                 sums.data());
                    }
                    for (int u = 0; u < part.width; ++u, out += PixelStride())
                    {
                        const int left = u * scale, right = std::min(left + scale, full.width);
                        // count is the number of source samples in the run: a full 4 by 4 run with
                        // a total of 1000 stores 62, and an empty run stores 0 instead of dividing
                        // by zero.
                        const auto count = uint64_t(bottom - top) * uint64_t(std::max(right - left, 0));
                        uint32_t mean = count > 0 ? static_cast<uint32_t>(sums[size_t(u)] / count) : 0;
                        // Plane masks with 2-byte samples are reduced to 8 bits, because a mask
                        // block stores one byte per sample.
                        if (isMask_ && sampleBytes == 2)
                            mean = SixteenToEight(mean);
                        StoreSample(out, isMask_ ? 1 : bytesPerChannel_, mean);
                    }
                }
        }
    return true;
}
