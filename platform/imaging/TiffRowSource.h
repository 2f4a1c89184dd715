#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/StdioFile.h"
#include "platform/imaging/StopQuery.h"

#include <memory>

namespace imaging
{

// Refuses files with more than one page (reduced-resolution copies do not count): only the
// first page could be edited, and writing back would lose the others.
ImagingStatus OpenTiffRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                                std::unique_ptr<RowSource>& source);

} // namespace imaging
