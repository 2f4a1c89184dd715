#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <span>

namespace imaging
{

// Decodes the Huffman-coded data of a JPEG stream at an eighth of its size, with every warning
// heard: Ok where nothing is lost, Failed at the first warning that tells of lost data, or an
// error's status. For a stream that another decoder hands libjpeg whole, where a bad code may pass
// as a zero unheard.
// `tables`, where not empty, is an abbreviated stream of the tables `stream` leaves out. An
// arithmetic-coded stream is Ok unread: its decoder warns of each bad code whatever its input.
ImagingStatus CheckJpegHuffmanData(std::span<const uint8_t> tables, std::span<const uint8_t> stream,
                                   const ImagingLimits& limits, const StopQuery& stop);

} // namespace imaging
