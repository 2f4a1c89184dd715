#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/RowSource.h"
#include "platform/imaging/StdioFile.h"

#include <memory>

namespace imaging
{

ImagingStatus OpenJpegRowSource(StdioFile file, const ImagingLimits& limits,
                                std::unique_ptr<RowSource>& source);

} // namespace imaging
