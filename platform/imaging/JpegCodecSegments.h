#pragma once

#include <cstdio>
#include <jpeglib.h>

namespace imaging
{

// The JFIF (APP0) and Adobe (APP14) segments, which the codec reads for the colour space and the
// density, read into `info` as the codec's own reader reads them: ours takes every application
// segment, so that each one counts toward the walk's bounds. Each takes the segment of
// `payloadBytes` next in the codec's input, and passes over any other kind of APP0 or APP14 data.
void TakeJfifSegment(j_decompress_ptr info, long payloadBytes);
void TakeAdobeSegment(j_decompress_ptr info, long payloadBytes);

} // namespace imaging
