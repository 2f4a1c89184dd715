#pragma once

#include <wx/gdicmn.h>
#include <wx/object.h>

class ColourConverter;
class FilterData;
class PreviewBuffer;
class PreviewBufferFiltered;
class PreviewBufferPS;

// What the preview knows of a filter: its working image mode and buffer layout, the source area
// a block needs, and how to filter a region. The preview never calls an engine directly.
class FilterObject : public wxObject
{
public:
    // A rectangle of (-1, -1, -1, -1) means the whole image.
    FilterObject(int context, const wxSize& imageSize, const wxRect& imageRect, int imageMode);

    void SetImageSize(const wxSize& size) { imageSize_ = size; }
    void SetImageRect(const wxRect& rect) { imageRect_ = rect; }
    const wxSize& GetImageSize() const { return imageSize_; }
    const wxRect& GetImageRect() const { return imageRect_; }
    int GetImageMode() const { return imageMode_; }
    int GetBytesPerChannel() const { return bytesPerChannel_; }
    int GetChannels() const { return channels_; }
    int GetColourSpace() const { return colourSpace_; }

    // Never fails: a mode outside the table works as one 8-bit RGB channel.
    virtual int SetImageMode(int mode);
    virtual int CheckBufferLayout(int layout);
    // The factor at which filtered blocks are computed for a display factor.
    virtual int GetFilterScale(int displayScale);
    // The full-resolution source pixels that filtering blockRect at this scale needs.
    virtual wxRect* GetSourceRect(wxRect* out, const wxRect& blockRect, int scale);
    virtual int GetBufferLayout();
    virtual bool QueryOption();
    virtual bool UsesFixedBlockSize();
    // False: each source block then gets a working copy in the filter's mode.
    virtual bool SupportsImageMode(int mode);
    // Maps the host image's mode to the working mode through HostModeToWorkingMode.
    virtual int SetHostImageMode(int hostMode);
    // Filters dstRect from srcRect, both in buffer pixels at scale; strides in bytes. 0 on success.
    virtual int FilterRegion(int scale, const wxRect* srcRect, int srcPixelStride, int srcRowStride,
                             int srcPlaneStride, const void* srcData, const wxRect* dstRect,
                             int dstPixelStride, int dstRowStride, int dstPlaneStride, void* dstData,
                             FilterData* data) = 0;
    virtual FilterData* CreateFilterData(int scale);
    // Before every computation of a filtered block and before full-resolution filtering.
    virtual void RefreshFilterData(FilterData* data);
    virtual void ResetCaches();

protected:
    // The working mode for a host mode; -1 when the filter has none.
    virtual int HostModeToWorkingMode(int hostMode);

    int context_;
    wxSize imageSize_;
    wxRect imageRect_;
    int imageMode_ = 0;
    int bytesPerChannel_ = 1;
    int channels_ = 1;
    int bufferLayout_ = 0;
    int colourSpace_ = 0;

    wxDECLARE_ABSTRACT_CLASS(FilterObject);
};

// A filter the preview drives block by block, with the preparation protocol through which it
// is fed image-wide data before it filters at a new scale.
class FilterObjectPreview : public FilterObject
{
public:
    using FilterObject::FilterObject;

    // Computes one filtered block; 0 on success.
    virtual int RunFilter(PreviewBufferFiltered* buffer, FilterData* data) = 0;
    // Each non-null output is written; regions is allocated with new[] and freed by the caller.
    virtual int GetPrepareRequest(int scale, bool flag, wxRect** regions, int* regionScale, int* count,
                                  bool* blockwise);
    virtual int PrepareSource(PreviewBuffer* source, int flag);
    virtual int PrepareRegions(PreviewBufferPS** buffers, int count, int reserved, bool flag);
    virtual int PrepareBlock(PreviewBufferPS* block, int reserved, int total, int index, bool* finished);
    virtual int UpdateUserColors(PreviewBufferFiltered* buffer);
    virtual PreviewBuffer* CreateFilteredBuffer(const wxRect& blockRect, int scale, int mode,
                                                const wxRect& srcRect, PreviewBufferPS* source,
                                                FilterData* data, ColourConverter* converter);
    // The cost of one filtered block in the scheduler's units (a source fill costs 1).
    virtual int GetCost(FilterData* data) = 0;

    wxDECLARE_ABSTRACT_CLASS(FilterObjectPreview);
};
