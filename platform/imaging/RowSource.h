#pragma once

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/imaging/RowConverter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace imaging
{

// What a codec found in the first frame of a file.
struct FrameDescription
{
    ContainerFormat container = ContainerFormat::Jpeg;
    uint32_t width = 0;
    uint32_t height = 0;
    PixelFormat pixelFormat = PixelFormat::Format24bppRGB; // as stored in the file
    RowLayout rowLayout{SampleOrder::RGB, 1};              // as ReadRow delivers it
    double dpiX = 0;                                       // 0 when the file states none
    double dpiY = 0;
    std::vector<ColourContext> iccProfiles;
    std::vector<PaletteEntry> palette;
};

// One codec's reader of the first frame, row by row. Rows are cheapest in increasing order;
// going back restarts the decode rather than keeping earlier rows.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual const FrameDescription& Frame() const = 0;
    // Writes row y (Frame().width pixels in Frame().rowLayout) into `row`.
    virtual ImagingStatus ReadRow(uint32_t y, uint8_t* row) = 0;
};

// Opens a codec's reader and hands it over only when it opened, so a caller never holds a half-open one.
template <typename Reader>
ImagingStatus HandOverIfOpened(std::unique_ptr<Reader> reader, std::unique_ptr<RowSource>& source)
{
    const ImagingStatus status = reader->Open();
    if (status == ImagingStatus::Ok)
        source = std::move(reader);
    return status;
}

} // namespace imaging
