#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/StdioFile.h"
#include "platform/imaging/StopQuery.h"

#include <memory>

namespace imaging
{

struct JpegHead;

// What an open of a JPEG is for.
enum class JpegOpen
{
    // Rows: the segments before the first scan are walked whatever their number, until a stop.
    Rows,
    // The header alone, on the window's thread: the walk reads at most the head's bound of bytes,
    // each read charged at least HeadBudget::kLeastReadBytes, fill bytes like any others, and passes
    // over at most kHeaderOnlySegments application segments and comments. A frame header read whole
    // before that point, one the codec would accept at the first scan, describes the file, with the
    // profile and metadata whose segments came before; a file whose frame header lies further is
    // refused.
    HeaderOnly,
};

// Real files carry a few dozen segments before their first scan; each segment passed over costs the
// walk at most a seek and one read of 512 bytes.
inline constexpr uint64_t kHeaderOnlySegments = 1 << 18;

// Either open keeps, in `head`, the metadata its walk of the head found (see JpegHead).
ImagingStatus OpenJpegRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                                JpegOpen open, std::unique_ptr<RowSource>& source,
                                std::shared_ptr<const JpegHead>& head);

} // namespace imaging
