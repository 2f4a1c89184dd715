/*
 * Answers metadata queries for one image file, given as path strings in the style of the
 * container. A path becomes either an XMP key or an EXIF group and tag, and the item is returned
 * as a MetadataValue. For a JPEG, the EXIF and XMP bytes come from the JpegHead and are decoded by
 * Exiv2 into the Store the first time each kind is asked for. For a TIFF, EXIF tags are read
 * straight from a TiffHead, which is read from the file if none was given, and only the XMP packet
 * goes through Exiv2. The loaded flags are set before loading, so a failed load is never retried,
 * and PNG paths always answer nothing.
 */
#include "platform/imaging/MetadataReader.h"

#include "platform/imaging/Exiv2Setup.h"
#include "platform/imaging/JpegHead.h"
#include "platform/imaging/TiffHead.h"

#include <exiv2/exiv2.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

namespace imaging
{

// Decoded items, filled lazily by the Load methods; for a TIFF only xmp is filled, since its EXIF
// tags are read from the TiffHead.
struct MetadataReader::Store
{
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
};

namespace
{
using namespace std::string_view_literals;

// The tag of the first directory that holds the XMP packet.
constexpr uint16_t kXmpPacketTag = 700;

// Decodes an XMP packet into `xmp`, leaving it empty when the packet does not parse.
void DecodeXmp(const std::string& packet, Exiv2::XmpData& xmp)
{
    PrepareExiv2();
    try
    {
        // A nonzero result and a throw both end at the clear, so a packet that half-decodes leaves
        // no items behind.
        if (Exiv2::XmpParser::decode(xmp, packet) == 0)
            return;
    }
    catch (const std::exception&)
    {
    }
    xmp.clear();
}

bool ConsumePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// "{ushort=N}" with N a decimal tag number.
std::optional<uint16_t> ParseTagSegment(std::string_view segment)
{
    // Example: "/{ushort=274}" gives 274. "/{ushort=70000}" fails because from_chars reports it
    // out of range for uint16_t, and "/{ushort=27x}" fails the end check.
    if (!ConsumePrefix(segment, "/{ushort=") || !segment.ends_with('}'))
        return std::nullopt;
    segment.remove_suffix(1);
    uint16_t tag = 0;
    const auto [end, error] = std::from_chars(segment.data(), segment.data() + segment.size(), tag);
    if (error != std::errc() || end != segment.data() + segment.size())
        return std::nullopt;
    return tag;
}

enum class ExifGroup
{
    Image,
    Photo,
    Gps,
    Interoperability,
};

struct QueryKey
{
    bool xmp = false;
    std::string xmpKey;
    ExifGroup exifGroup = ExifGroup::Image;
    uint16_t exifTag = 0;
};

const char* Exiv2GroupName(ExifGroup group)
{
    switch (group)
    {
    case ExifGroup::Image:
        return "Image";
    case ExifGroup::Photo:
        return "Photo";
    case ExifGroup::Gps:
        return "GPSInfo";
    case ExifGroup::Interoperability:
        return "Iop";
    }
    return "Image";
}

// A TIFF's interoperability directory is not read: its items read as absent.
std::optional<TiffDirectory> TiffDirectoryOf(ExifGroup group)
{
    switch (group)
    {
    case ExifGroup::Image:
        return TiffDirectory::First;
    case ExifGroup::Photo:
        return TiffDirectory::Exif;
    case ExifGroup::Gps:
        return TiffDirectory::Gps;
    case ExifGroup::Interoperability:
        break;
    }
    return std::nullopt;
}

std::optional<QueryKey> KeyOfQueryPath(std::string_view path, ContainerFormat container)
{
    if (container == ContainerFormat::Png)
        return std::nullopt;
    // Example: a JPEG's "/xmp/dc:creator" becomes "Xmp.dc.creator", while a TIFF needs
    // "/ifd/xmp/dc:creator". The rest must hold a colon that is neither first nor last, and no
    // further slash.
    const std::string_view xmpPrefix = container == ContainerFormat::Jpeg ? "/xmp/" : "/ifd/xmp/";
    if (ConsumePrefix(path, xmpPrefix))
    {
        const size_t colon = path.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == path.size() ||
            path.find('/') != std::string_view::npos)
            return std::nullopt;
        QueryKey key;
        key.xmp = true;
        key.xmpKey = "Xmp." + std::string(path.substr(0, colon)) + "." + std::string(path.substr(colon + 1));
        return key;
    }
    // Example: "/app1/ifd/{ushort=274}" stays in the Image group, and
    // "/app1/ifd/exif/{ushort=33434}" goes to Photo.
    const std::string_view ifdPrefix = container == ContainerFormat::Jpeg ? "/app1/ifd" : "/ifd";
    if (!ConsumePrefix(path, ifdPrefix))
        return std::nullopt;
    QueryKey key;
    // "/exif/interop" is tried before "/exif", its prefix; the other order would leave
    // "/interop/..." for the tag parse and refuse every interoperability path.
    if (ConsumePrefix(path, "/exif/interop"))
        key.exifGroup = ExifGroup::Interoperability;
    else if (ConsumePrefix(path, "/exif"))
        key.exifGroup = ExifGroup::Photo;
    else if (ConsumePrefix(path, "/gps"))
        key.exifGroup = ExifGroup::Gps;
    const std::optional<uint16_t> tag = ParseTagSegment(path);
    if (!tag)
        return std::nullopt;
    key.exifTag = *tag;
    return key;
}

std::string TextOf(const Exiv2::Value& value)
{
    std::string text = value.toString();
    // EXIF ASCII values end in NUL; what follows it is padding, never text.
    const size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

// A single number becomes its typed scalar, and unsigned shorts of any other count become a list
// (empty for none). The text kinds become a string with the NUL padding cut, and everything else
// becomes raw bytes. Example: one rational 72/1 gives 72.0, while two rationals fall through to 16
// bytes.
MetadataValue ValueOf(const Exiv2::Value& value)
{
    const long count = value.count();
    switch (value.typeId())
    {
    case Exiv2::unsignedByte:
        if (count == 1)
            return static_cast<uint8_t>(value.toLong(0));
        break;
    case Exiv2::unsignedShort:
        if (count == 1)
            return static_cast<uint16_t>(value.toLong(0));
        {
            std::vector<uint16_t> list;
            for (long i = 0; i < count; ++i)
                list.push_back(static_cast<uint16_t>(value.toLong(i)));
            return list;
        }
    case Exiv2::unsignedLong:
        if (count == 1)
            return static_cast<uint32_t>(value.toLong(0));
        break;
    case Exiv2::signedShort:
    case Exiv2::signedLong:
        if (count == 1)
            return static_cast<int32_t>(value.toLong(0));
        break;
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
        if (count == 1)
            return static_cast<double>(value.toFloat(0));
        break;
    case Exiv2::asciiString:
    case Exiv2::xmpText:
    case Exiv2::langAlt:
    case Exiv2::xmpAlt:
    case Exiv2::xmpBag:
    case Exiv2::xmpSeq:
        return TextOf(value);
    default:
        break;
    }
    // Bytes are copied in little-endian order, so the result does not depend on the source file's
    // byte order.
    std::vector<uint8_t> bytes(static_cast<size_t>(value.size()));
    if (!bytes.empty())
        value.copy(bytes.data(), Exiv2::littleEndian);
    return bytes;
}
} // namespace

MetadataReader::MetadataReader(std::string path, ContainerFormat container,
                               std::shared_ptr<TiffHead> tiffHead, std::shared_ptr<const JpegHead> jpegHead)
    : path_(std::move(path)), container_(container), store_(std::make_unique<Store>()),
      tiffHead_(std::move(tiffHead)), jpegHead_(std::move(jpegHead))
{
}

MetadataReader::~MetadataReader() = default;

void MetadataReader::LoadExif() const
{
    exifLoaded_ = true;
    // With no head or no EXIF segment, the store stays empty and the flag set above keeps this
    // from running again.
    if (jpegHead_ == nullptr || jpegHead_->exif.empty())
        return;
    PrepareExiv2();
    try
    {
        Exiv2::ExifParser::decode(store_->exif, jpegHead_->exif.data(), jpegHead_->exif.size());
    }
    catch (const std::exception&)
    {
        store_->exif.clear();
    }
}

void MetadataReader::LoadXmp() const
{
    xmpLoaded_ = true;
    if (jpegHead_ != nullptr && !jpegHead_->xmp.empty())
        DecodeXmp(std::string(jpegHead_->xmp.begin(), jpegHead_->xmp.end()), store_->xmp);
}

void MetadataReader::LoadTiffHead() const
{
    exifLoaded_ = true;
    // A head given at construction is used as it is. If the open fails, tiffHead_ stays null and
    // every later TIFF query answers nothing.
    if (tiffHead_ != nullptr)
        return;
    const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return;
    tiffHead_ = TiffHead::Read(descriptor);
    close(descriptor);
}

void MetadataReader::LoadTiffXmp() const
{
    xmpLoaded_ = true;
    // A packet too large to parse here reads as absent: the directory's own tags stand in.
    if (tiffHead_ != nullptr)
        if (const std::optional<std::vector<uint8_t>> packet =
                tiffHead_->Bytes(TiffDirectory::First, kXmpPacketTag, TiffHead::kLargestValueBytes))
            DecodeXmp(std::string(packet->begin(), packet->end()), store_->xmp);
}

std::optional<MetadataValue> MetadataReader::Query(std::string_view queryPath) const
{
    const std::optional<QueryKey> key = KeyOfQueryPath(queryPath, container_);
    if (!key)
        return std::nullopt;
    const bool tiff = container_ == ContainerFormat::Tiff;
    // The head is read before either kind is loaded, since LoadTiffXmp reads the packet from it.
    // This sets exifLoaded_, so LoadExif below is never reached for a TIFF.
    if (tiff && !exifLoaded_)
        LoadTiffHead();
    if (key->xmp && !xmpLoaded_)
        tiff ? LoadTiffXmp() : LoadXmp();
    else if (!key->xmp && !exifLoaded_)
        LoadExif();
    try
    {
        if (key->xmp)
        {
            const auto item = store_->xmp.findKey(Exiv2::XmpKey(key->xmpKey));
            if (item == store_->xmp.end())
                return std::nullopt;
            return ValueOf(item->value());
        }
        // TIFF tags are answered from the head without Exiv2, and an interoperability tag has no
        // directory and answers nothing.
        if (container_ == ContainerFormat::Tiff)
        {
            const std::optional<TiffDirectory> directory = TiffDirectoryOf(key->exifGroup);
            if (!directory || tiffHead_ == nullptr)
                return std::nullopt;
            return tiffHead_->Value(*directory, key->exifTag);
        }
        const auto item = store_->exif.findKey(Exiv2::ExifKey(key->exifTag, Exiv2GroupName(key->exifGroup)));
        if (item == store_->exif.end())
            return std::nullopt;
        return ValueOf(item->value());
    }
    catch (const std::exception&)
    {
        return std::nullopt; // an XMP prefix Exiv2 does not know
    }
}

} // namespace imaging
