#pragma once

#include "preview/PreviewBuffer.h"

struct FilterRecord;

// A block filled from the current image through the FilterRecord: it asks for its area, calls
// advanceState and copies, or averages down, what the host delivers. Only one fill uses the
// record at a time (FillMutex); a fill that finds it busy leaves the block for its next reader.
class PreviewBufferPS : public PreviewBuffer
{
public:
    PreviewBufferPS() = default;
    // An image block.
    PreviewBufferPS(const wxRect& rect, int scale, int layout, int mode, FilterRecord* record,
                    bool downsampleLocally);
    // A mask block: one 8-bit channel from the transparency plane, or the record's mask area.
    PreviewBufferPS(const wxRect& rect, int scale, FilterRecord* record, bool downsampleLocally);

    bool ComputePixels() override;
    void PrepareCompute() override {}
    void UpdateCost() override { cost_ = 1; }

private:
    struct Steps
    {
        int column, row, plane;
    };

    bool Fill();
    bool FillDirect();
    bool FillMaskArea();
    bool FillOpaque();
    bool FillDownsampled();
    // The host's steps, with the stand-ins for hosts that leave them open.
    Steps SourceSteps(int width, bool replaceColumn, bool replacePlane) const;
    void CopyScaled(const uint8_t* source, const Steps& steps);

    FilterRecord* record_ = nullptr;
    bool isMask_ = false;
    bool maskFromPlane_ = false;
    int maskBytes_ = 1;
    bool downsampleLocally_ = false;

    wxDECLARE_DYNAMIC_CLASS(PreviewBufferPS);
};
