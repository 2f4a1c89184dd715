/*
 * Adapts the preview's filter-object calls to a filter instance's table of functions. A call
 * converts wx rectangles to the filter's rectangles, shifts them to the working rectangle's origin
 * and divides them down to the call's level n. It wraps the blocks' memory in image records that
 * CallImages holds for the call, fills one request record and passes it to the matching table
 * entry. It then returns that entry's result, or kNoImage when the images cannot be made.
 * Rectangles coming back, such as the required source and the prepare regions, are multiplied up
 * again, moved back to image coordinates, and aligned and clamped by AlignAndClamp. A reset
 * flagged by ResetCaches rides on the next region or prepare request and is then cleared.
 */
#include "host/RIRFilterObject.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "host/RIRHost.h"
#include "image/ImageMode.h"
#include "image/PreviewBufferImage.h"
#include "image/TiledImage.h"
#include "preview/PreviewBufferPS.h"

// These registrations let RunFilter recognise its own buffer and data classes with wxDynamicCast.
wxIMPLEMENT_DYNAMIC_CLASS(RIRFilterBuffer, PreviewBufferFiltered);
wxIMPLEMENT_DYNAMIC_CLASS(RIRFilterData, FilterData);

namespace
{

// The filters work in RGB of the image's depth.
constexpr int kFilterMode8 = 3;
constexpr int kFilterMode16 = 11;

// What a call answers when the host cannot even make the images for it.
constexpr int32_t kNoImage = 1;

// The two rectangle types carry the same four fields, so conversion is a field-by-field copy in
// each direction.
qorRect ToQor(const wxRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

wxRect ToWx(const qorRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

// Destroys the call's image records, never the memory they wrap.
struct CallImages
{
    std::vector<_qorImage*> images;
    ~CallImages()
    {
        for (_qorImage* image : images)
            DestroyTiledImage(image);
    }
    // Returns its argument, so creating a record and registering it fit in one expression. The
    // destructor then releases every kept record on any return path, including the kNoImage
    // returns after only one of two creations succeeded.
    _qorImage* Keep(_qorImage* image)
    {
        images.push_back(image);
        return image;
    }
};

} // namespace

int MapToFilterImageMode(int hostMode)
{
    // A mode FindImageMode does not know gives -1. A known mode at one byte per channel maps to
    // the 8-bit RGB mode, and any other depth maps to the 16-bit one.
    const std::optional<ImageModeInfo> info = FindImageMode(hostMode);
    if (!info)
        return -1;
    return info->bytesPerChannel == 1 ? kFilterMode8 : kFilterMode16;
}

bool IsFilterImageMode(int mode)
{
    return mode == kFilterMode8 || mode == kFilterMode16;
}

// Integer division truncates, so for a non-negative x, f × (x / f) rounds down to the grid.
// Example: x 5, width 10, f 4 give x1 4, w1 11 and w2 12, so the right edge is 16; with an image
// 14 wide the result is x 4, width 10.
qorRect AlignAndClamp(const qorRect& rect, int f, const wxSize& imageSize)
{
    const int32_t x1 = f * (rect.x / f);
    const int32_t y1 = f * (rect.y / f);
    const int32_t w1 = (rect.x - x1) + rect.width;
    const int32_t h1 = (rect.y - y1) + rect.height;
    // Rounding the widened extent up to a multiple of f puts the right and bottom edges on the
    // grid as well.
    const int32_t w2 = f * ((w1 + f - 1) / f);
    const int32_t h2 = f * ((h1 + f - 1) / f);
    const int32_t right = std::min(x1 + w2, imageSize.x);
    const int32_t bottom = std::min(y1 + h2, imageSize.y);
    // The left and top edges are clamped only after right and bottom are fixed, so any part lying
    // before the image is cut from the width and height.
    const int32_t x = std::max(x1, 0);
    const int32_t y = std::max(y1, 0);
    // A block beyond the filter's area needs no source: empty, never of a negative size.
    return {x, y, std::max(right - x, 0), std::max(bottom - y, 0)};
}

RIRFilterObject::RIRFilterObject(rirFilterTable* instance, int context, const wxSize& imageSize,
                                 const wxRect& imageRect, int imageMode, const wxString& filterName,
                                 RIRHost* host)
    : FilterObjectPreview(context, imageSize, imageRect, imageMode), instance_(instance),
      filterName_(filterName), host_(host)
{
    // Matches GetBufferLayout, so the buffers that CreateFilteredBuffer makes use the planar
    // layout.
    bufferLayout_ = kPlanarLayout;
}

int RIRFilterObject::HostModeToWorkingMode(int hostMode)
{
    return MapToFilterImageMode(hostMode);
}

bool RIRFilterObject::HandlesImageMode(int mode) const
{
    return IsFilterImageMode(mode);
}

qorRect RIRFilterObject::WorkingRect() const
{
    return ToQor(imageRect_);
}

qorRect RIRFilterObject::ToLevel(const wxRect& rect, int n) const
{
    // The working origin is taken off before dividing, so level coordinates count from the working
    // rectangle's corner rather than from the image's.
    const qorRect shifted{rect.x - imageRect_.x, rect.y - imageRect_.y, rect.width, rect.height};
    qorRect level;
    DivideRect(&level, &shifted, n);
    return level;
}

int32_t RIRFilterObject::ColourType() const
{
    // Starts at -1, which is what is returned if the conversion does not set it.
    int32_t type = -1;
    PixelModeToColourType(&type, colourSpace_);
    return type;
}

int32_t RIRFilterObject::ConsumeReset()
{
    // Reading and clearing together means one reset reaches exactly one request; later calls give
    // 0 until ResetCaches sets the flag again.
    const int32_t reset = resetPending_ ? 1 : 0;
    resetPending_ = false;
    return reset;
}

wxRect* RIRFilterObject::GetSourceRect(wxRect* out, const wxRect& blockRect, int n)
{
    // A scale under 1 is treated as 1, so the 1.0 / n and the divisions below never divide by
    // zero.
    n = std::max(n, 1);
    const qorSize working{imageRect_.width, imageRect_.height};
    qorSize level;
    DivideSizeRoundUp(&level, &working, n);
    rirRectRequest request{level.width, level.height, ToLevel(blockRect, n), {}, 1.0 / n};
    request.required = request.requested;
    // A filter that fails leaves required as it was: the block's own area.
    instance_->filterrequiredrect(instance_, &request);
    qorRect full;
    // Undoes ToLevel in reverse order: multiply back to full resolution, then add the working
    // origin. Example: n 2, a required level rect at x 3 width 5 with working origin x 100 becomes
    // x 106 width 10 before alignment.
    MultiplyRect(&full, &request.required, n);
    full.x += imageRect_.x;
    full.y += imageRect_.y;
    *out = ToWx(AlignAndClamp(full, n, imageSize_));
    return out;
}

int RIRFilterObject::FilterRegion(int n, const wxRect* srcRect, int, int srcRowStride, int srcPlaneStride,
                                  const void* srcData, const wxRect* dstRect, int, int dstRowStride,
                                  int dstPlaneStride, void* dstData, FilterData*)
{
    // Without both rectangles or a level of at least 1, no image can be described, so the filter
    // is not called.
    if (srcRect == nullptr || dstRect == nullptr || n < 1)
        return kNoImage;
    const qorSize working{imageRect_.width, imageRect_.height};
    qorSize level;
    DivideSizeRoundUp(&level, &working, n);
    // The rectangles arrive at level n; only the working origin is taken off.
    const qorRect source{srcRect->x - imageRect_.x, srcRect->y - imageRect_.y, srcRect->width,
                         srcRect->height};
    const qorRect destination{dstRect->x - imageRect_.x, dstRect->y - imageRect_.y, dstRect->width,
                              dstRect->height};
    CallImages images;
    // Both images are single tiles over the caller's memory with the caller's row and plane
    // strides; the filter writes into dstData directly.
    _qorImage* src =
        images.Keep(CreateSingleTileImage(level.width, level.height, source, ColourType(), bytesPerChannel_,
                                          srcRowStride, srcPlaneStride, const_cast<void*>(srcData), 1));
    _qorImage* dst =
        images.Keep(CreateSingleTileImage(level.width, level.height, destination, ColourType(),
                                          bytesPerChannel_, dstRowStride, dstPlaneStride, dstData, 1));
    // A record that failed to be created is still kept, and is released together with the other
    // when images goes out of scope.
    if (src == nullptr || dst == nullptr)
        return kNoImage;
    // The destination rectangle is passed again as the area to compute, along with the scale 1/n
    // and the level n.
    RIR_CALL_FILTER call{src, dst, destination, 1.0 / n, n == 1 ? 4 : 2, 0, n};
    return instance_->filterprocess(instance_, &call);
}

FilterData* RIRFilterObject::CreateFilterData(int scale)
{
    return new RIRFilterData(scale);
}

void RIRFilterObject::RefreshFilterData(FilterData*)
{
    if (host_ != nullptr)
        host_->RefreshSnapshot();
}

void RIRFilterObject::ApplyQueuedWrites()
{
    if (host_ != nullptr)
        host_->ApplyQueuedWrites();
}

// Takes one of two paths. Its own RIRFilterBuffer with RIRFilterData wraps whole preview buffers
// as images. Any other buffer is asked for raw pointers and strides, and the work goes through
// FilterRegion.
int RIRFilterObject::RunFilter(PreviewBufferFiltered* buffer, FilterData* data)
{
    if (buffer == nullptr)
        return kNoImage;
    const int n = buffer->GetScale();
    if (wxDynamicCast(buffer, RIRFilterBuffer) != nullptr && wxDynamicCast(data, RIRFilterData) != nullptr)
    {
        const qorRect working = WorkingRect();
        CallImages images;
        PreviewBufferPS* source = buffer->GetSourceBuffer();
        // The source fills itself first when it is not valid.
        _qorImage* src =
            images.Keep(source != nullptr ? CreateImageFromPreviewBuffer(&working, source, true) : nullptr);
        _qorImage* dst = images.Keep(CreateImageFromPreviewBuffer(&working, buffer, false));
        // A buffer without a source gives a null src, so this path ends here with kNoImage.
        if (src == nullptr || dst == nullptr)
            return kNoImage;
        RIR_CALL_FILTER call{
            src, dst, ToLevel(buffer->GetRect(), n), 1.0 / n, buffer->IsSecondFiltered() ? 1 : 2, 0, n};
        return instance_->filterprocess(instance_, &call);
    }

    void* dstData = nullptr;
    int dstPixel = 0, dstRow = 0, dstPlane = 0;
    // The last argument asks for the working copy only when the buffer has one.
    if (!buffer->GetPixelPointer(buffer->GetRect(), n, &dstData, &dstPixel, &dstRow, &dstPlane,
                                 buffer->HasWorkingCopy()))
        return kNoImage;
    wxRect srcRect;
    void* srcData = nullptr;
    int srcPixel = 0, srcRow = 0, srcPlane = 0;
    // Without a source buffer, srcRect stays the default wxRect and srcData stays null, and both
    // are passed on as such.
    if (PreviewBufferPS* source = buffer->GetSourceBuffer())
    {
        srcRect = buffer->GetSourceRect();
        if (!source->GetRegion(srcRect, n, &srcData, &srcPixel, &srcRow, &srcPlane, source->HasWorkingCopy()))
            return kNoImage;
    }
    qorRect srcLevel;
    qorRect dstLevel;
    const qorRect srcFull = ToQor(srcRect);
    const qorRect dstFull = ToQor(buffer->GetRect());
    // FilterRegion takes its rectangles at level n, so both are divided here before the call.
    DivideRect(&srcLevel, &srcFull, n);
    DivideRect(&dstLevel, &dstFull, n);
    const wxRect srcAtLevel = ToWx(srcLevel);
    const wxRect dstAtLevel = ToWx(dstLevel);
    return FilterRegion(n, &srcAtLevel, srcPixel, srcRow, srcPlane, srcData, &dstAtLevel, dstPixel, dstRow,
                        dstPlane, dstData, data);
}

int RIRFilterObject::GetPrepareRequest(int n, bool flag, wxRect** regions, int* regionScale, int* count,
                                       bool* blockwise)
{
    // Every output is set to "nothing to prepare" first, so an early return leaves each one
    // defined.
    if (count != nullptr)
        *count = 0;
    if (regions != nullptr)
        *regions = nullptr;
    if (regionScale != nullptr)
        *regionScale = 1;
    if (blockwise != nullptr)
        *blockwise = false;
    n = std::max(n, 1);
    const qorSize working{imageRect_.width, imageRect_.height};
    qorSize level;
    DivideSizeRoundUp(&level, &working, n);
    rirRegionRequest request{};
    request.mode = flag ? 2 : 4;
    request.width = level.width;
    request.height = level.height;
    request.scale = 1.0 / n;
    request.fullWidth = working.width;
    request.fullHeight = working.height;
    request.reset = ConsumeReset();
    // A non-zero answer from the filter is passed back unchanged, with the outputs still at their
    // defaults.
    if (const int32_t result = instance_->filterregions(instance_, &request))
        return result;
    // No regions, zero flags or a missing array all mean nothing to prepare; this still counts as
    // success.
    if (request.count <= 0 || request.flags == 0 || request.regions == nullptr)
        return 0;
    // With flags 1 the filter's regions are at level n and are scaled up by n; otherwise they are
    // taken at full resolution (factor 1).
    const int f = request.flags == 1 ? n : 1;
    if (count != nullptr)
        *count = request.count;
    if (regionScale != nullptr)
        *regionScale = f;
    if (blockwise != nullptr)
        *blockwise = request.flags == RIR_REGIONS_WHOLE_IMAGE;
    if (regions != nullptr)
    {
        *regions = new wxRect[size_t(request.count)];
        for (int32_t i = 0; i < request.count; ++i)
        {
            qorRect full;
            MultiplyRect(&full, &request.regions[i], f);
            full.x += imageRect_.x;
            full.y += imageRect_.y;
            (*regions)[i] = ToWx(AlignAndClamp(full, f, imageSize_));
        }
    }
    return 0;
}

int32_t RIRFilterObject::CallPrepare(rirPrepareRequest& request)
{
    // Every prepare path goes through here, so a pending reset reaches exactly one prepare call.
    request.reset = ConsumeReset();
    return instance_->filterreadparameters(instance_, &request);
}

int RIRFilterObject::PrepareSource(PreviewBuffer* source, int)
{
    if (source == nullptr)
        return kNoImage;
    const int n = source->GetScale();
    const qorRect working = WorkingRect();
    CallImages images;
    _qorImage* image = images.Keep(CreateImageFromPreviewBuffer(&working, source, true));
    qorRect region = ToLevel(source->GetRect(), n);
    rirPrepareRequest request{image, 1.0 / n, 1, 0, 1, 0, 0, 1.0 / n, &region, 3};
    return CallPrepare(request);
}

int RIRFilterObject::PrepareRegions(PreviewBufferPS** buffers, int count, int, bool flag)
{
    if (count < 1 || buffers == nullptr)
    {
        // With no buffers the filter is still called once, with no image, no region and scale 1.
        rirPrepareRequest request{nullptr, 1.0, 1, 0, 0, 0, 0, 1.0, nullptr, 3};
        return CallPrepare(request);
    }
    // The first buffer's scale is used for every tile, so all tiles are placed at that one level.
    const int n = buffers[0]->GetScale();
    const qorSize working{imageRect_.width, imageRect_.height};
    qorSize level;
    DivideSizeRoundUp(&level, &working, n);
    const auto tileCount = static_cast<size_t>(count);
    std::vector<qorRect> tiles(tileCount);
    std::vector<int32_t> rowStrides(tileCount);
    std::vector<int32_t> planeStrides(tileCount);
    std::vector<void*> data(tileCount);
    const std::vector<uint8_t> external(tileCount, 1);
    for (int i = 0; i < count; ++i)
    {
        PreviewBufferPS* buffer = buffers[i];
        tiles[size_t(i)] = ToLevel(buffer->GetRect(), n);
        int pixelStride = 0;
        // If any buffer fails, the whole call is given up before an image is made.
        if (!buffer->GetRegion(buffer->GetRect(), n, &data[size_t(i)], &pixelStride, &rowStrides[size_t(i)],
                               &planeStrides[size_t(i)], buffer->HasWorkingCopy()))
            return kNoImage;
    }
    CallImages images;
    _qorImage* image = images.Keep(CreateTiledImage(count, level.width, level.height, ColourType(),
                                                    bytesPerChannel_, tiles.data(), rowStrides.data(),
                                                    planeStrides.data(), data.data(), external.data()));
    if (image == nullptr)
        return kNoImage;
    rirPrepareRequest request{
        image, 1.0 / n, flag ? 2 : 4, 0, 1, 0, 0, 1.0 / n, count == 1 ? &tiles[0] : nullptr, 3};
    return CallPrepare(request);
}

int RIRFilterObject::PrepareBlock(PreviewBufferPS* block, int, int total, int index, bool* finished)
{
    if (block == nullptr)
        return kNoImage;
    const int n = block->GetScale();
    const qorRect working = WorkingRect();
    CallImages images;
    _qorImage* image = images.Keep(CreateImageFromPreviewBuffer(&working, block, true));
    qorRect region = ToLevel(block->GetRect(), n);
    // The first block carries RIR_PREPARE_SET_UP_GRID and the last carries RIR_PREPARE_BUILD_GRID.
    // With total 3, indices 0, 1 and 2 get set-up, nothing and build; with total 1 the single
    // block gets both.
    const int32_t flags =
        (index == 0 ? RIR_PREPARE_SET_UP_GRID : 0) | (index == total - 1 ? RIR_PREPARE_BUILD_GRID : 0);
    rirPrepareRequest request{image, 1.0 / n, 16, 0, 1, 0, 0, 1.0 / n, &region, flags};
    const int32_t result = CallPrepare(request);
    if (finished != nullptr)
        *finished = (request.flags & RIR_PREPARE_GRID_READY) == 0;
    return result;
}

int RIRFilterObject::UpdateUserColors(PreviewBufferFiltered* buffer)
{
    // Both the source and the filtered result are needed for the filter to compare colours.
    if (buffer == nullptr || buffer->GetSourceBuffer() == nullptr)
        return kNoImage;
    const int n = buffer->GetScale();
    const qorRect working = WorkingRect();
    CallImages images;
    _qorImage* source = images.Keep(CreateImageFromPreviewBuffer(&working, buffer->GetSourceBuffer(), false));
    _qorImage* filtered = images.Keep(CreateImageFromPreviewBuffer(&working, buffer, false));
    if (source == nullptr || filtered == nullptr)
        return kNoImage;
    rirColorRequest request{source, filtered, 1.0 / n};
    return instance_->filterusercolors(instance_, &request);
}

PreviewBuffer* RIRFilterObject::CreateFilteredBuffer(const wxRect& blockRect, int scale, int mode,
                                                     const wxRect& srcRect, PreviewBufferPS* source,
                                                     FilterData* data, ColourConverter* converter)
{
    auto* buffer =
        new RIRFilterBuffer(blockRect, scale, bufferLayout_, mode, srcRect, source, this, data, imageSize_);
    // A block whose mode differs from the object's image mode is told to work in the image mode
    // through the given converter.
    if (mode != imageMode_)
        buffer->SetWorkingMode(imageMode_, converter);
    return buffer;
}

void RIRFilterBuffer::SetInProgress(bool inProgress)
{
    PreviewBufferFiltered::SetInProgress(inProgress);
    // The base class updates the state first. Only when the flag is cleared, and the filter is an
    // RIRFilterObject, are the writes queued by the worker replayed.
    if (auto* filter = dynamic_cast<RIRFilterObject*>(GetFilter()); !inProgress && filter != nullptr)
        filter->ApplyQueuedWrites();
}
