#pragma once

#include "platform/imaging/FrameWriter.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StdioFile.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace imaging
{

// Data stored after the end of a JPEG's first image: further images indexed by a multi-picture
// segment, or a vendor's own data. It is copied whole after the new image.
struct JpegTrailer
{
    StdioFile source;    // held open from reading, so the copy does not depend on the path
    uint64_t offset = 0; // the first image's end in the source
    uint64_t size = 0;
    std::optional<size_t> multiPicture; // the index segment among the carried ones
    uint64_t multiPictureBase = 0;      // source offset its positions count from
};

// Reads what a JPEG carries besides its encoding: EXIF, XMP with its extension segments,
// IPTC, multi-picture, vendor segments and comments, byte for byte and in file order, leaving
// out what describes the encoding (JFIF, ICC profile, Adobe transform), which the encoder
// writes anew. MetadataNotKept when the segments cannot be read, take more than `maxBytes`, or
// a multi-picture index points outside the file (then only that index is left out).
ImagingStatus ReadJpegMetadata(const std::string& path, uint64_t maxBytes,
                               std::vector<CarriedBlock>& segments, JpegTrailer& trailer);

// Appends the source's trailer, if any, to the newly encoded `file` and points the multi-picture
// index, carried among `segments`, at the new places of the images.
ImagingStatus AppendJpegTrailer(std::FILE* file, const std::vector<CarriedBlock>& segments,
                                const JpegTrailer& trailer);

} // namespace imaging
