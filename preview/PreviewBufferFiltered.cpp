/*
 * A filtered block runs a preview filter over its own storage and holds a reference on its source
 * block from construction to destruction. PrepareSource and PrepareCompute hand the source and the
 * filter data to the filter. ComputePixels allocates storage and runs the filter. FinishCompute
 * brings the working copy back before the base class finishes.
 */
#include "preview/PreviewBufferFiltered.h"

#include "preview/FilterObject.h"
#include "preview/PreviewBufferPS.h"

wxIMPLEMENT_DYNAMIC_CLASS(PreviewBufferFiltered, PreviewBuffer);

PreviewBufferFiltered::PreviewBufferFiltered(const wxRect& rect, int scale, int layout, int mode,
                                             const wxRect& sourceRect, PreviewBufferPS* source,
                                             FilterObjectPreview* filter, FilterData* data,
                                             const wxSize& imageSize)
    : PreviewBuffer(rect, scale, layout, mode), sourceRect_(sourceRect), source_(source), filter_(filter),
      data_(data), imageSize_(imageSize)
{
    if (source_ != nullptr)
        source_->AddRef(nullptr);
}

PreviewBufferFiltered::~PreviewBufferFiltered()
{
    if (source_ != nullptr)
        source_->Release(nullptr);
}

void PreviewBufferFiltered::PrepareSource()
{
    if (filter_ != nullptr)
        filter_->PrepareSource(source_, 0);
}

bool PreviewBufferFiltered::ComputePixels()
{
    AllocateStorage();
    if (Pixels() == nullptr || filter_ == nullptr)
        return false;
    // The filter reports success as zero, and any other value makes the compute fail.
    return filter_->RunFilter(this, data_) == 0;
}

void PreviewBufferFiltered::PrepareCompute()
{
    if (filter_ != nullptr)
        filter_->RefreshFilterData(data_);
}

void PreviewBufferFiltered::FinishCompute()
{
    // The working copy must be copied back first, or the base step would work from stale pixels.
    UpdateFromWorkingCopy();
    PreviewBuffer::FinishCompute();
}

void PreviewBufferFiltered::UpdateCost()
{
    if (filter_ != nullptr)
        cost_ = filter_->GetCost(data_);
}
