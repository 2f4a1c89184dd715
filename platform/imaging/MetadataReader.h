#pragma once

#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/MetadataValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace imaging
{

// Answers metadata queries by query path, reading the file's EXIF on the first query of it, and
// its XMP on the first query of that. A JPEG's are read from their own segments alone, however
// large the rest of its header; a TIFF's from its first directory, the EXIF and GPS directories it
// points at and its XMP packet, all read at once within the head bound of `limits`, however long
// its directory chain. Paths name the container's own layout:
//   JPEG: "/app1/ifd/{ushort=272}", "/app1/ifd/exif/{ushort=34855}", "/app1/ifd/gps/{ushort=2}",
//         "/xmp/tiff:Compression"
//   TIFF: "/ifd/{ushort=259}", "/ifd/exif/{ushort=34855}", "/ifd/xmp/tiff:Compression"
// An item that is missing, a path we do not know and unreadable metadata all read as absent.
class MetadataReader
{
public:
    MetadataReader(std::string path, ContainerFormat container, const ImagingLimits& limits);
    ~MetadataReader();

    MetadataReader(const MetadataReader&) = delete;
    MetadataReader& operator=(const MetadataReader&) = delete;

    std::optional<MetadataValue> Query(std::string_view queryPath) const;

private:
    struct Store;
    // A JPEG's, each from its own segment.
    void LoadExif() const;
    void LoadXmp() const;
    // A TIFF's, all at once.
    void LoadFile() const;

    std::string path_;
    ContainerFormat container_;
    ImagingLimits limits_;
    // Filled on the first query of each.
    mutable bool exifLoaded_ = false;
    mutable bool xmpLoaded_ = false;
    std::unique_ptr<Store> store_;
};

} // namespace imaging
