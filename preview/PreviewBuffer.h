#pragma once

#include "image/PreviewBufferPixels.h"
#include "preview/PreviewBufferLink.h"

#include <atomic>
#include <memory>
#include <wx/gdicmn.h>
#include <wx/object.h>

class ColourConverter;
class wxImage;

// One rectangle of the image, or of the filter's result, at an integer downsampling factor:
// scaledRect's pixels in one image mode and buffer layout, rows on 16-byte boundaries. Storage
// is allocated by the first computation. Only the GUI thread creates, links, invalidates and
// deletes blocks; the scheduler's worker computes one block at a time, which is why validity and
// generation may be read while it runs.
class PreviewBuffer : public wxObject, public PreviewBufferPixels
{
public:
    PreviewBuffer();
    PreviewBuffer(const wxRect& rect, int scale, int layout, int mode);
    ~PreviewBuffer() override;

    virtual void Invalidate(bool recompute);
    virtual void PrepareSource() {}
    virtual void SetInProgress(bool inProgress) { inProgress_ = inProgress; }
    // Fills the storage; false when the pixels are not a complete result.
    virtual bool ComputePixels() = 0;
    // Gets ready for a computation, on the GUI thread.
    virtual void PrepareCompute() = 0;
    virtual void UpdateCost() = 0;

    void BeginCompute();
    // Only a successful computation makes the block valid and counts a generation.
    bool Compute();
    // Brings a computed result into the block's own storage and its display cache. The scheduler
    // calls it on the thread that computed the block, while the block is still in progress: the
    // GUI thread reads neither then, and is spared the conversion.
    virtual void FinishCompute() { UpdateRGBCache(); }

    bool IsUpToDate() const { return !dirty_; }
    bool IsValid() const { return valid_; }
    bool IsReady() const { return valid_ && !inProgress_; }
    bool IsInProgress() const { return inProgress_; }
    int GetGeneration() const { return generation_; }
    int GetCost() const { return cost_; }
    int32_t GetScale() const override { return scale_; }
    wxRect GetRect() const { return rect_; }
    wxRect GetScaledRect() const { return scaledRect_; }
    qorRect* GetRect(qorRect* out) const override;
    qorRect* GetScaledRect(qorRect* out) const override;

    int GetMode(bool working) const;
    int32_t GetColourSpace(bool working) const override;
    int GetChannels(bool working) const;
    int32_t GetBytesPerChannel(bool working) const override;

    // The image-mode table; false for an unsupported mode, and then nothing is written.
    static bool GetModeInfo(int mode, int* colourSpace, int* channels, int* bytesPerChannel);
    // The layout table (0, 1 interleaved, 2 planar by row, 5 planar); false for other layouts.
    static bool ComputeStrides(wxSize size, int channels, int bytesPerChannel, int layout, int* pixelStride,
                               int* rowStride, int* planeStride, int* byteCount);

    void AllocateStorage();
    void AllocateWorkingStorage();

    // rect in full-resolution pixels; both its corners must lie in the block, at the block's scale.
    // GetRegion computes the block first when it is not valid and refreshes a stale working copy.
    bool GetRegion(const wxRect& rect, int scale, void** data, int* pixelStride, int* rowStride,
                   int* planeStride, bool working);
    bool GetPixelPointer(const wxRect& rect, int scale, void** data, int* pixelStride, int* rowStride,
                         int* planeStride, bool working);
    bool GetRegion(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride, int32_t* rowStride,
                   int32_t* planeStride, bool working) override;
    bool GetPixelPointer(const qorRect* rect, int32_t scale, void** data, int32_t* pixelStride,
                         int32_t* rowStride, int32_t* planeStride, bool working) override;
    bool GetRGBPointer(const wxRect& rect, int scale, void** data, int* pixelStride, int* rowStride,
                       int* planeStride);
    // The samples of one image pixel, 16-bit ones scaled to 8 bits; nothing is computed.
    bool GetPixel(wxPoint point, short values[4], bool working);

    // Draws rect into a 24-bit display image of ceil(rect / zoomDen) * zoomNum pixels per side in a
    // colour view; when it cannot (rect outside the block, no kernel for the mode or layout) the
    // image keeps what it held.
    void Render(wxImage* image, const wxRect* rect, int zoomNum, int zoomDen, int colourView);
    // Copies one channel into an alpha plane: kind 1 8-bit samples, kind 2 16-bit ones, each only
    // from a block of that depth.
    void RenderAlpha(unsigned char* alpha, int kind, int alphaRowStride, const wxRect& rect, int channel,
                     int zoomNum, int zoomDen);

    void EnableRGBCache(ColourConverter* converter);
    bool HasRGBCache() const { return rgbCache_ != nullptr; }
    void UpdateRGBCache();
    void SetWorkingMode(int mode, ColourConverter* converter);
    void UpdateWorkingCopy();
    void UpdateFromWorkingCopy();
    bool HasWorkingCopy() const { return workingPixels_ != nullptr; }

    int AddRef(PreviewBufferLink* link);
    int Release(PreviewBufferLink* link);
    bool IsReferenced() const { return refCount_ != 0; }
    void NotifyLinks(BufferChange change);

    void SetSecondFiltered(bool second) { secondFiltered_ = second; }
    bool IsSecondFiltered() const { return secondFiltered_; }

    // The scheduler's bookkeeping.
    int GetQueuePosition() const { return queuePosition_; }
    void SetQueuePosition(int position) { queuePosition_ = position; }
    int GetQueuedCost() const { return queuedCost_; }
    void SetQueuedCost(int cost) { queuedCost_ = cost; }
    bool IsQueued() const { return queued_; }
    void SetQueued(bool queued) { queued_ = queued; }

protected:
    uint8_t* Pixels() const { return pixels_; }
    int PixelStride() const { return pixelStride_; }
    int RowStride() const { return rowStride_; }
    int PlaneStride() const { return planeStride_; }

    wxRect rect_;
    wxRect scaledRect_;
    int scale_ = 1;
    int channels_ = 0;
    int bytesPerChannel_ = 0;
    int imageMode_ = 0;
    int colourSpace_ = 0;
    int layout_ = 0;
    int cost_ = 0;

private:
    bool Locate(const wxRect& rect, int scale, bool working, void** data, int* pixelStride, int* rowStride,
                int* planeStride);

    int pixelStride_ = 0, rowStride_ = 0, planeStride_ = 0, byteCount_ = 0;
    uint8_t* pixels_ = nullptr;
    std::unique_ptr<uint8_t[]> storage_;
    int refCount_ = 0;
    std::atomic<bool> valid_{false};
    std::atomic<int> generation_{0};
    bool dirty_ = true;
    std::atomic<bool> inProgress_{false};
    PreviewBufferLinkList links_;
    std::unique_ptr<uint8_t[]> rgbCache_;
    ColourConverter* rgbConverter_ = nullptr;
    int workingMode_ = 0;
    int workingColourSpace_ = 0, workingChannels_ = 0, workingBytesPerChannel_ = 0;
    int workingGeneration_ = 0;
    uint8_t* workingPixels_ = nullptr;
    std::unique_ptr<uint8_t[]> workingStorage_;
    int workingPixelStride_ = 0, workingRowStride_ = 0, workingPlaneStride_ = 0;
    ColourConverter* workingConverter_ = nullptr;
    int queuePosition_ = 0;
    int queuedCost_ = 0;
    bool queued_ = false;
    bool secondFiltered_ = false;

    wxDECLARE_ABSTRACT_CLASS(PreviewBuffer);
};
