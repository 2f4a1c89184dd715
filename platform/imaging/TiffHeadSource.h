#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/StdioFile.h"
#include "platform/imaging/StopQuery.h"

#include <memory>

namespace imaging
{

class TiffHead;

// A TIFF's frame as its head describes it (see TiffHead), read without libtiff, for an open that
// reads the header alone: its tags, however large, stay unread. It refuses what the head shows:
// several pages, a codec we lack, samples we do not read, a side out of range. Rows, if asked for,
// are read by libtiff's full open of the file, made at the first of them, which must describe the
// same frame.
ImagingStatus OpenTiffHeadSource(StdioFile file, std::shared_ptr<TiffHead> head, const ImagingLimits& limits,
                                 const StopQuery& stop, std::unique_ptr<RowSource>& source);

} // namespace imaging
