#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/MetadataValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace imaging
{

enum class TiffDirectory
{
    First,
    Exif,
    Gps,
};

// What a TIFF's metadata queries are answered from: the tags of its first directory and of the
// EXIF and GPS directories that one points at, and its XMP packet. Values keep their stored type
// as MetadataValue does, with two exceptions libtiff imposes: the tags it keeps in fields of its own
// (sizes, compression, orientation, resolution...) take the type it gives them, and lists of
// rationals, which it keeps as floating point rather than as the stored pairs, are left out.
struct TiffMetadata
{
    std::map<std::pair<TiffDirectory, uint16_t>, MetadataValue> tags;
    std::string xmpPacket;
};

// Reads them through libtiff, each read counted against the head bound of `limits` as the header
// reads of the window's thread are; the rest of the directory chain and the strip and tile tables
// stay unread. What lies past the bound or fails to read is left out.
TiffMetadata ReadTiffMetadata(const std::string& path, const ImagingLimits& limits);

} // namespace imaging
