#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/StdioFile.h"
#include "platform/imaging/StopQuery.h"

#include <memory>

namespace imaging
{

ImagingStatus OpenJpegRowSource(StdioFile file, const ImagingLimits& limits, const StopQuery& stop,
                                std::unique_ptr<RowSource>& source);

} // namespace imaging
