#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/StdioFile.h"
#include "platform/imaging/StopQuery.h"

#include <memory>

namespace imaging
{

// What an open of a PNG is for.
enum class PngOpen
{
    // Rows: the chunks before the image data are walked whatever their number, until a stop.
    Rows,
    // The header alone, on the window's thread: the walk reads at most the head's bound of bytes
    // and passes at most kHeaderOnlyChunks chunks. A file whose image data lies further is described
    // from the chunks before that point, and reads no rows: its load walks the rest.
    HeaderOnly,
};

// Real files carry a few dozen chunks before their image data, and libpng keeps no more than a
// thousand ancillary ones by default; each chunk costs the walk one read of at most 16 KiB.
inline constexpr uint64_t kHeaderOnlyChunks = 16384;

ImagingStatus OpenPngRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                               PngOpen open, std::unique_ptr<RowSource>& source);

} // namespace imaging
