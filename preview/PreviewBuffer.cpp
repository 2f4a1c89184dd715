/*
 * Holds a block's pixels and the formats they can be read in. The constructor derives channels and
 * depth from the mode table and the stored rectangle from the block rectangle and scale; storage
 * with 16-byte aligned rows is laid out by the layout table. Compute sets validity and generation,
 * and GetRegion computes on demand before locating pixels, while GetPixelPointer only locates
 * them. An optional working copy holds the pixels in another mode, refreshed when its generation
 * lags. Links registered through AddRef hear of changes through NotifyLinks.
 */
#include "preview/PreviewBuffer.h"

#include "image/ImageMode.h"

#include <cstring>
#include <new>
#include <wx/listimpl.cpp>

WX_DEFINE_LIST(PreviewBufferLinkList);
wxIMPLEMENT_ABSTRACT_CLASS(PreviewBufferLink, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(PreviewBuffer, wxObject);

namespace
{

// Rounds up to a multiple of 16: 1500 bytes become 1504.
int Align16(int64_t bytes)
{
    return static_cast<int>((bytes + 15) & ~int64_t{15});
}

// Moves up to 15 bytes forward to a 16-byte boundary, which is why every byte count carries 15
// spare bytes.
uint8_t* AlignedStart(uint8_t* raw)
{
    const auto address = reinterpret_cast<uintptr_t>(raw);
    return raw + (16 - address % 16) % 16;
}

} // namespace

PreviewBuffer::PreviewBuffer() = default;

PreviewBuffer::PreviewBuffer(const wxRect& rect, int scale, int layout, int mode)
    : rect_(rect), scale_(scale), imageMode_(mode), layout_(layout), workingMode_(mode)
{
    // On an unknown mode the format stays zero and AllocateStorage later allocates nothing.
    GetModeInfo(mode, &colourSpace_, &channels_, &bytesPerChannel_);
    // Origin floor-divided, size rounded up: (1000, 0, 1030, 512) at scale 4 becomes (250, 0, 258,
    // 128), as (1030 + 3) / 4 = 258.
    scaledRect_ = wxRect(rect.x / scale, rect.y / scale, (rect.width + scale - 1) / scale,
                         (rect.height + scale - 1) / scale);
}

PreviewBuffer::~PreviewBuffer()
{
    links_.Clear();
}

void PreviewBuffer::Invalidate(bool recompute)
{
    dirty_ = true;
    // Invalidating does not change validity, so the old pixels stay readable until a new
    // computation starts.
    UpdateCost();
    if (recompute)
    {
        BeginCompute();
        Compute();
    }
}

void PreviewBuffer::BeginCompute()
{
    PrepareCompute();
    // Cleared after preparing, so an Invalidate arriving later marks the block dirty again.
    dirty_ = false;
}

bool PreviewBuffer::Compute()
{
    // Cleared for the computation so readers see no half-written result; a failed one leaves the
    // block invalid and the generation unchanged.
    valid_ = false;
    const bool ok = ComputePixels();
    if (ok)
    {
        ++generation_;
        valid_ = true;
    }
    return ok;
}

qorRect* PreviewBuffer::GetRect(qorRect* out) const
{
    *out = {rect_.x, rect_.y, rect_.width, rect_.height};
    return out;
}

qorRect* PreviewBuffer::GetScaledRect(qorRect* out) const
{
    *out = {scaledRect_.x, scaledRect_.y, scaledRect_.width, scaledRect_.height};
    return out;
}

int PreviewBuffer::GetMode(bool working) const
{
    return working && workingPixels_ != nullptr ? workingMode_ : imageMode_;
}

int32_t PreviewBuffer::GetColourSpace(bool working) const
{
    return working && workingPixels_ != nullptr ? workingColourSpace_ : colourSpace_;
}

int PreviewBuffer::GetChannels(bool working) const
{
    return working && workingPixels_ != nullptr ? workingChannels_ : channels_;
}

int32_t PreviewBuffer::GetBytesPerChannel(bool working) const
{
    return working && workingPixels_ != nullptr ? workingBytesPerChannel_ : bytesPerChannel_;
}

bool PreviewBuffer::GetModeInfo(int mode, int* colourSpace, int* channels, int* bytesPerChannel)
{
    ImageModeInfo info{};
    if (!LookUpImageMode(mode, info))
        return false;
    if (colourSpace != nullptr)
        *colourSpace = info.colourSpace;
    if (channels != nullptr)
        *channels = info.channels;
    if (bytesPerChannel != nullptr)
        *bytesPerChannel = info.bytesPerChannel;
    return true;
}

bool PreviewBuffer::ComputeStrides(wxSize size, int channels, int bytesPerChannel, int layout,
                                   int* pixelStride, int* rowStride, int* planeStride, int* byteCount)
{
    const int64_t width = size.x, height = size.y;
    int pixel, row, plane;
    int64_t bytes;
    switch (layout)
    {
    // Example, width 258, 3 channels of 1 byte: layouts 0 and 1 give pixel 3, row Align16(774) =
    // 784, plane 1; layout 5 gives row 272, planes of 272·height, bytes 3·plane + 15.
    case 0:
    case 1:
        pixel = channels * bytesPerChannel;
        row = Align16(width * channels * bytesPerChannel);
        plane = bytesPerChannel;
        bytes = int64_t(row) * height + 15;
        break;
    // Each channel is a run of width samples inside the same row.
    case 2:
        pixel = bytesPerChannel;
        row = Align16(width * bytesPerChannel * channels);
        plane = static_cast<int>(width * bytesPerChannel);
        bytes = int64_t(row) * height + 15;
        break;
    case 5:
        pixel = bytesPerChannel;
        row = Align16(width * bytesPerChannel);
        plane = static_cast<int>(int64_t(row) * height);
        bytes = int64_t(plane) * channels + 15;
        break;
    default:
        return false;
    }
    *pixelStride = pixel;
    *rowStride = row;
    *planeStride = plane;
    *byteCount = static_cast<int>(bytes);
    return true;
}

void PreviewBuffer::AllocateStorage()
{
    // Allocates once, only for 1- or 2-byte channels; on allocation failure pixels_ stays null and
    // Locate reports false.
    if (pixels_ != nullptr || (bytesPerChannel_ != 1 && bytesPerChannel_ != 2) ||
        !ComputeStrides(scaledRect_.GetSize(), channels_, bytesPerChannel_, layout_, &pixelStride_,
                        &rowStride_, &planeStride_, &byteCount_))
        return;
    storage_.reset(new (std::nothrow) uint8_t[size_t(byteCount_)]);
    if (storage_)
        pixels_ = AlignedStart(storage_.get());
}

void PreviewBuffer::AllocateWorkingStorage()
{
    int byteCount = 0;
    if (workingPixels_ != nullptr || (workingBytesPerChannel_ != 1 && workingBytesPerChannel_ != 2) ||
        !ComputeStrides(scaledRect_.GetSize(), workingChannels_, workingBytesPerChannel_, layout_,
                        &workingPixelStride_, &workingRowStride_, &workingPlaneStride_, &byteCount))
        return;
    workingStorage_.reset(new (std::nothrow) uint8_t[size_t(byteCount)]);
    if (workingStorage_)
        workingPixels_ = AlignedStart(workingStorage_.get());
}

// Offsets are full-resolution distances divided by the scale: rect_.x 1000, rect.x 1040, scale 4
// gives 10 pixels in.
bool PreviewBuffer::Locate(const wxRect& rect, int scale, bool working, void** data, int* pixelStride,
                           int* rowStride, int* planeStride)
{
    uint8_t* start = working ? workingPixels_ : pixels_;
    if (start == nullptr)
        return false;
    const int pixel = working ? workingPixelStride_ : pixelStride_;
    const int row = working ? workingRowStride_ : rowStride_;
    if (data != nullptr)
        *data =
            start + int64_t((rect.x - rect_.x) / scale) * pixel + int64_t((rect.y - rect_.y) / scale) * row;
    if (pixelStride != nullptr)
        *pixelStride = pixel;
    if (rowStride != nullptr)
        *rowStride = row;
    if (planeStride != nullptr)
        *planeStride = working ? workingPlaneStride_ : planeStride_;
    return true;
}

namespace
{

bool Covers(const wxRect& block, const wxRect& rect)
{
    return block.Contains(rect.x, rect.y) &&
           block.Contains(rect.x + rect.width - 1, rect.y + rect.height - 1);
}

} // namespace

bool PreviewBuffer::GetPixelPointer(const wxRect& rect, int scale, void** data, int* pixelStride,
                                    int* rowStride, int* planeStride, bool working)
{
    // Both corners must lie in the block and the scale must match; nothing is computed, so the
    // pixels may be stale.
    if (!Covers(rect_, rect) || scale != scale_)
        return false;
    return Locate(rect, scale, working && workingPixels_ != nullptr, data, pixelStride, rowStride,
                  planeStride);
}

bool PreviewBuffer::GetRegion(const wxRect& rect, int scale, void** data, int* pixelStride, int* rowStride,
                              int* planeStride, bool working)
{
    if (!Covers(rect_, rect) || scale != scale_)
        return false;
    working = working && workingPixels_ != nullptr;
    // The computation runs on the calling thread.
    if (!valid_)
    {
        BeginCompute();
        Compute();
    }
    // The working copy is refreshed only when a newer generation exists.
    if (working && workingGeneration_ != generation_)
        UpdateWorkingCopy();
    return Locate(rect, scale, working, data, pixelStride, rowStride, planeStride);
}

bool PreviewBuffer::GetRegion(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride,
                              int32_t* rowStride, int32_t* planeStride, bool working)
{
    return GetRegion(wxRect(rect->x, rect->y, rect->width, rect->height), scale, data, pixelStride, rowStride,
                     planeStride, working);
}

bool PreviewBuffer::GetPixelPointer(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride,
                                    int32_t* rowStride, int32_t* planeStride, bool working)
{
    return GetPixelPointer(wxRect(rect->x, rect->y, rect->width, rect->height), scale, data, pixelStride,
                           rowStride, planeStride, working);
}

bool PreviewBuffer::GetRGBPointer(const wxRect& rect, int scale, void** data, int* pixelStride,
                                  int* rowStride, int* planeStride)
{
    if (!rgbCache_ || !Covers(rect_, rect) || scale != scale_)
        return false;
    // The cache is packed three bytes per pixel with no row padding.
    const int row = 3 * scaledRect_.width;
    if (data != nullptr)
        *data = rgbCache_.get() + int64_t((rect.x - rect_.x) / scale) * 3 +
                int64_t((rect.y - rect_.y) / scale) * row;
    if (pixelStride != nullptr)
        *pixelStride = 3;
    if (rowStride != nullptr)
        *rowStride = row;
    if (planeStride != nullptr)
        *planeStride = 1;
    return true;
}

bool PreviewBuffer::GetPixel(wxPoint point, short values[4], bool working)
{
    void* data = nullptr;
    int pixelStride = 0, rowStride = 0, planeStride = 0;
    if (!GetPixelPointer(wxRect(point, wxSize(1, 1)), scale_, &data, &pixelStride, &rowStride, &planeStride,
                         working))
        return false;
    const int channels = GetChannels(working);
    const int bytes = GetBytesPerChannel(working);
    const auto* sample = static_cast<const uint8_t*>(data);
    for (int k = 0; k < 4; ++k)
    {
        if (k >= channels)
        {
            values[k] = 0;
            continue;
        }
        // Interleaved layouts step channels by the byte size, planar ones by a whole plane.
        const uint8_t* at = sample + int64_t(k) * planeStride;
        if (bytes == 1)
            values[k] = *at;
        else
        {
            uint16_t word;
            // memcpy reads a sample at any alignment; 32768 scales to 127 after truncation.
            std::memcpy(&word, at, 2);
            values[k] = static_cast<short>(word * (255.0 / 65535.0));
        }
    }
    return true;
}

void PreviewBuffer::SetWorkingMode(int mode, ColourConverter* converter)
{
    workingMode_ = mode;
    // The image's own mode needs no working copy, so reads fall back to the main pixels.
    if (mode == imageMode_)
        return;
    GetModeInfo(mode, &workingColourSpace_, &workingChannels_, &workingBytesPerChannel_);
    AllocateWorkingStorage();
    // Generation 0 differs from any generation after a successful computation, so the first
    // working read refreshes the copy.
    workingGeneration_ = 0;
    workingConverter_ = converter;
}

int PreviewBuffer::AddRef(PreviewBufferLink* link)
{
    if (link != nullptr)
        links_.Append(link);
    // The count also covers references taken without a link.
    return ++refCount_;
}

int PreviewBuffer::Release(PreviewBufferLink* link)
{
    if (link != nullptr)
        links_.DeleteObject(link);
    return --refCount_;
}

void PreviewBuffer::NotifyLinks(BufferChange change)
{
    if (change == BufferChange::GoingAway)
    {
        // Each link lets go of the block inside the call, which takes it off the list.
        while (!links_.IsEmpty())
        {
            PreviewBufferLink* link = links_.GetFirst()->GetData();
            link->OnBufferChanged(this, BufferChange::GoingAway);
            links_.DeleteObject(link);
        }
        return;
    }
    for (auto node = links_.GetFirst(); node != nullptr;)
    {
        // The next node is taken first so a link may remove itself during its call.
        auto next = node->GetNext();
        node->GetData()->OnBufferChanged(this, change);
        node = next;
    }
}
