#pragma once

#include "preview/PreviewBuffer.h"

class FilterData;
class FilterObjectPreview;
class PreviewBufferPS;

// The filter's result for one block at one scale, computed from a source block that covers the
// larger area the filter needs. It holds a reference on its source for its whole life.
class PreviewBufferFiltered : public PreviewBuffer
{
public:
    PreviewBufferFiltered() = default;
    PreviewBufferFiltered(const wxRect& rect, int scale, int layout, int mode, const wxRect& sourceRect,
                          PreviewBufferPS* source, FilterObjectPreview* filter, FilterData* data,
                          const wxSize& imageSize);
    ~PreviewBufferFiltered() override;

    wxRect GetSourceRect() const { return sourceRect_; }
    PreviewBufferPS* GetSourceBuffer() const { return source_; }
    FilterObjectPreview* GetFilter() const { return filter_; }
    FilterData* GetFilterData() const { return data_; }
    const wxSize& GetImageSize() const { return imageSize_; }

    void PrepareSource() override;
    // False when the filter reports an error: its pixels are then no result.
    bool ComputePixels() override;
    void PrepareCompute() override;
    void UpdateCost() override;
    // The filter works in the working copy when there is one: it comes back before the display cache.
    void FinishCompute() override;

private:
    wxRect sourceRect_;
    PreviewBufferPS* source_ = nullptr;
    FilterObjectPreview* filter_ = nullptr;
    FilterData* data_ = nullptr;
    wxSize imageSize_;

    wxDECLARE_DYNAMIC_CLASS(PreviewBufferFiltered);
};
