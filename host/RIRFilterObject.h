#pragma once

#include <wx/string.h>

#include "engine/interface/RirInterface.h"
#include "image/Rect.h"
#include "preview/FilterData.h"
#include "preview/FilterObject.h"
#include "preview/PreviewBufferFiltered.h"

class RIRHost;

// The preview's filter object over one instance of the flat filter interface: every operation
// becomes one request record and one call of the instance's table. Pixels are handed over as
// image records wrapping the blocks' own memory, made for the call and destroyed after it.
// Coordinates given to the filter are relative to the working rectangle's origin, at the
// downsampling level of the call.
class RIRFilterObject : public FilterObjectPreview
{
public:
    // The host, when given, is the one the instance was made on: the worker's calls read its
    // snapshot, which RefreshFilterData takes.
    RIRFilterObject(rirFilterTable* instance, int context, const wxSize& imageSize, const wxRect& imageRect,
                    int imageMode, const wxString& filterName, RIRHost* host = nullptr);

    wxRect* GetSourceRect(wxRect* out, const wxRect& blockRect, int scale) override;
    int GetBufferLayout() override { return kPlanarLayout; }
    int FilterRegion(int scale, const wxRect* srcRect, int srcPixelStride, int srcRowStride,
                     int srcPlaneStride, const void* srcData, const wxRect* dstRect, int dstPixelStride,
                     int dstRowStride, int dstPlaneStride, void* dstData, FilterData* data) override;
    FilterData* CreateFilterData(int scale) override;
    // GUI thread, as a block is handed out: the values the filter will read while it runs.
    void RefreshFilterData(FilterData* data) override;
    void ResetCaches() override { resetPending_ = true; }

    int RunFilter(PreviewBufferFiltered* buffer, FilterData* data) override;
    int GetPrepareRequest(int scale, bool flag, wxRect** regions, int* regionScale, int* count,
                          bool* blockwise) override;
    int PrepareSource(PreviewBuffer* source, int flag) override;
    int PrepareRegions(PreviewBufferPS** buffers, int count, int reserved, bool flag) override;
    int PrepareBlock(PreviewBufferPS* block, int reserved, int total, int index, bool* finished) override;
    int UpdateUserColors(PreviewBufferFiltered* buffer) override;
    PreviewBuffer* CreateFilteredBuffer(const wxRect& blockRect, int scale, int mode, const wxRect& srcRect,
                                        PreviewBufferPS* source, FilterData* data,
                                        ColourConverter* converter) override;
    int GetCost(FilterData*) override { return 0; }

    // Whether the filter reads the mode as it is; the writer converts grey itself otherwise.
    bool HandlesImageMode(int mode) const;
    // GUI thread: what the filter wrote from the worker reaches the parameter store.
    void ApplyQueuedWrites();

    const wxString& GetFilterName() const { return filterName_; }

protected:
    int HostModeToWorkingMode(int hostMode) override;

private:
    static constexpr int kPlanarLayout = 5;

    qorRect WorkingRect() const;
    // The rectangle relative to the working origin, divided down to level n.
    qorRect ToLevel(const wxRect& rect, int n) const;
    int32_t ColourType() const;
    int32_t CallPrepare(rirPrepareRequest& request);
    int32_t ConsumeReset();

    rirFilterTable* instance_;
    wxString filterName_;
    bool resetPending_ = false;
    RIRHost* host_;
};

// The filter's own filtered block: the filter object takes its direct road for it.
class RIRFilterBuffer : public PreviewBufferFiltered
{
public:
    RIRFilterBuffer() = default;
    using PreviewBufferFiltered::PreviewBufferFiltered;

    // The scheduler clears the flag on the GUI thread when it handles the job's completion.
    void SetInProgress(bool inProgress) override;

private:
    wxDECLARE_DYNAMIC_CLASS(RIRFilterBuffer);
};

class RIRFilterData : public FilterData
{
public:
    explicit RIRFilterData(int scale = 1) : FilterData(scale) {}

private:
    wxDECLARE_DYNAMIC_CLASS(RIRFilterData);
};

// Host modes 1, 3, 4, 9 work as RGB8 (3), 10 to 13 as RGB48 (11); any other as -1.
int MapToFilterImageMode(int hostMode);
bool IsFilterImageMode(int mode);
// A full-resolution rectangle moved onto the grid of factor f and cut to the image.
qorRect AlignAndClamp(const qorRect& rect, int f, const wxSize& imageSize);
