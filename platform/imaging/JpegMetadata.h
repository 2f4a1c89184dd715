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

// What a JPEG carries besides its encoding: EXIF, XMP with its extension segments, IPTC,
// multi-picture, vendor segments and comments. They go into a new JPEG byte for byte and in file
// order, each on its side of the frame header, copied from the source one at a time, so that their
// number and weight cost no memory;
// what describes the encoding (JFIF, ICC profile, Adobe transform) is left out, as the encoder
// writes its own. Data stored after the end of the source's first image (further images indexed by
// a multi-picture segment, or a vendor's own data) is copied whole after the new image.
class JpegMetadata
{
public:
    // Walks the source's head. MetadataNotKept when its segments cannot be read (then none is
    // copied) or a multi-picture index points outside the file (then only that index is left out).
    ImagingStatus Read(const std::string& path);

    // Appends the carried segments that lay on `side` of the source's frame header to `file`, at
    // the same side of the new one. Unreadable when the source no longer reads as it did.
    ImagingStatus WriteSegments(std::FILE* file, JpegFrameSide side);

    // Appends the source's trailer, if any, to the newly encoded `file` and points the
    // multi-picture index, written among the segments, at the new places of the images.
    ImagingStatus AppendTrailer(std::FILE* file) const;

private:
    StdioFile source_;                // held open from reading, so the copy does not depend on the path
    std::optional<uint64_t> indexAt_; // the first multi-picture index's payload in the source
    bool indexKept_ = false;
    std::vector<uint8_t> index_; // its payload, at most 65,533 bytes
    std::optional<uint64_t> indexWrittenAt_;
    uint64_t trailerOffset_ = 0; // the first image's end in the source
    uint64_t trailerSize_ = 0;
};

} // namespace imaging
