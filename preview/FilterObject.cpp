/*
 * Supplies the default behaviour of a filter for the preview. The constructor fills in the
 * whole-image rectangle and derives bytes, channels and colour space from the mode. Most virtuals
 * give neutral answers: scale as displayed, a source area equal to the block, and no preparation
 * work. CreateFilteredBuffer builds a filtered block and switches it to the filter's working mode
 * when the source's mode differs.
 */
#include "preview/FilterObject.h"

#include "image/ImageMode.h"
#include "preview/PreviewBufferFiltered.h"

wxIMPLEMENT_ABSTRACT_CLASS(FilterObject, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(FilterObjectPreview, FilterObject);

FilterObject::FilterObject(int context, const wxSize& imageSize, const wxRect& imageRect, int imageMode)
    : context_(context), imageSize_(imageSize), imageRect_(imageRect)
{
    // The all-minus-one sentinel is replaced by the full image, using the size just stored.
    if (imageRect_ == wxRect(-1, -1, -1, -1))
        imageRect_ = wxRect(0, 0, imageSize.x, imageSize.y);
    // Called qualified, because during construction a derived override could not run anyway.
    FilterObject::SetImageMode(imageMode);
}

int FilterObject::SetImageMode(int mode)
{
    imageMode_ = mode;
    // These defaults stand for a mode the table lookup does not fill.
    ImageModeInfo info{ColourSpace::RGB, 1, 1};
    LookUpImageMode(mode, info);
    bytesPerChannel_ = info.bytesPerChannel;
    channels_ = info.channels;
    colourSpace_ = info.colourSpace;
    return 0;
}

int FilterObject::CheckBufferLayout(int layout)
{
    return layout == bufferLayout_ ? 0 : -1;
}

int FilterObject::GetFilterScale(int displayScale)
{
    return displayScale;
}

// The source area has no margin and ignores the scale, so a block needs only its own pixels.
wxRect* FilterObject::GetSourceRect(wxRect* out, const wxRect& blockRect, int)
{
    *out = blockRect;
    return out;
}

int FilterObject::GetBufferLayout()
{
    return 0;
}

bool FilterObject::QueryOption()
{
    return false;
}

bool FilterObject::UsesFixedBlockSize()
{
    return false;
}

bool FilterObject::SupportsImageMode(int)
{
    return false;
}

// With the base mapping this sets mode -1.
int FilterObject::SetHostImageMode(int hostMode)
{
    return SetImageMode(HostModeToWorkingMode(hostMode));
}

int FilterObject::HostModeToWorkingMode(int)
{
    return -1;
}

FilterData* FilterObject::CreateFilterData(int)
{
    return nullptr;
}

void FilterObject::RefreshFilterData(FilterData*) {}

void FilterObject::ResetCaches() {}

// Reports that no preparation is needed: zero regions, no array, scale 1, not blockwise.
int FilterObjectPreview::GetPrepareRequest(int, bool, wxRect** regions, int* regionScale, int* count,
                                           bool* blockwise)
{
    if (count != nullptr)
        *count = 0;
    if (regions != nullptr)
        *regions = nullptr;
    if (regionScale != nullptr)
        *regionScale = 1;
    if (blockwise != nullptr)
        *blockwise = false;
    return 0;
}

int FilterObjectPreview::PrepareSource(PreviewBuffer*, int)
{
    return 0;
}

int FilterObjectPreview::PrepareRegions(PreviewBufferPS**, int, int, bool)
{
    return 0;
}

int FilterObjectPreview::PrepareBlock(PreviewBufferPS*, int, int, int, bool*)
{
    return 0;
}

int FilterObjectPreview::UpdateUserColors(PreviewBufferFiltered*)
{
    return 0;
}

PreviewBuffer* FilterObjectPreview::CreateFilteredBuffer(const wxRect& blockRect, int scale, int mode,
                                                         const wxRect& srcRect, PreviewBufferPS* source,
                                                         FilterData* data, ColourConverter* converter)
{
    auto* buffer = new PreviewBufferFiltered(blockRect, scale, bufferLayout_, mode, srcRect, source, this,
                                             data, imageSize_);
    // The block is created in the source's mode; the converter brings it to the filter's working
    // mode.
    if (mode != imageMode_)
        buffer->SetWorkingMode(imageMode_, converter);
    return buffer;
}
