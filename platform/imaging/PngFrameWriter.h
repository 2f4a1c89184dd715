/*
 * Declares the factory for a FrameWriter that writes PNG to a stdio stream.
 */
#pragma once

#include "platform/imaging/FrameWriter.h"

namespace imaging
{

std::unique_ptr<FrameWriter> CreatePngFrameWriter(std::FILE* file);

} // namespace imaging
