/*
 * Declares the factory of a FrameWriter that JPEG-encodes rows into an open file.
 */
#pragma once

#include "platform/imaging/FrameWriter.h"

namespace imaging
{

std::unique_ptr<FrameWriter> CreateJpegFrameWriter(std::FILE* file, uint64_t maxAllocation);

} // namespace imaging
