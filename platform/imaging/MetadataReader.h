#pragma once

#include "platform/imaging/ContainerFormat.h"
#include "platform/imaging/MetadataValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace imaging
{

class TiffHead;
struct JpegHead;

// Answers metadata queries by query path, decoding the file's EXIF on the first query of it, and
// its XMP on the first query of that. A JPEG's are its first EXIF and XMP segments as the open's
// walk of its head kept them (see JpegHead): the file is not read again. A TIFF's are read through a
// TiffHead, the one its header-only open read when given, within that head's budget for the file:
// each query reads its own tag's value alone, from the first directory or the EXIF or GPS directory
// it points at, and the XMP packet is parsed only when it is no larger than
// TiffHead::kLargestValueBytes. Paths name the container's own layout:
//   JPEG: "/app1/ifd/{ushort=272}", "/app1/ifd/exif/{ushort=34855}", "/app1/ifd/gps/{ushort=2}",
//         "/xmp/tiff:Compression"
//   TIFF: "/ifd/{ushort=259}", "/ifd/exif/{ushort=34855}", "/ifd/xmp/tiff:Compression"
// An item that is missing, a path we do not know and unreadable metadata all read as absent.
class MetadataReader
{
public:
    MetadataReader(std::string path, ContainerFormat container, std::shared_ptr<TiffHead> tiffHead,
                   std::shared_ptr<const JpegHead> jpegHead);
    ~MetadataReader();

    MetadataReader(const MetadataReader&) = delete;
    MetadataReader& operator=(const MetadataReader&) = delete;

    std::optional<MetadataValue> Query(std::string_view queryPath) const;

private:
    struct Store;
    // A JPEG's, each from its own segment as its head kept it.
    void LoadExif() const;
    void LoadXmp() const;
    // A TIFF's head, unless its open gave it, and its XMP packet.
    void LoadTiffHead() const;
    void LoadTiffXmp() const;

    std::string path_;
    ContainerFormat container_;
    // Filled on the first query of each.
    mutable bool exifLoaded_ = false;
    mutable bool xmpLoaded_ = false;
    std::unique_ptr<Store> store_;
    mutable std::shared_ptr<TiffHead> tiffHead_;
    std::shared_ptr<const JpegHead> jpegHead_;
};

} // namespace imaging
