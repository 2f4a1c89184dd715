#include "platform/imaging/MetadataReader.h"

#include "platform/imaging/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

#include <charconv>

namespace imaging
{

struct MetadataReader::Store
{
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
};

namespace
{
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
    if (!ConsumePrefix(segment, "/{ushort=") || !segment.ends_with('}'))
        return std::nullopt;
    segment.remove_suffix(1);
    uint16_t tag = 0;
    const auto [end, error] = std::from_chars(segment.data(), segment.data() + segment.size(), tag);
    if (error != std::errc() || end != segment.data() + segment.size())
        return std::nullopt;
    return tag;
}

struct Exiv2Key
{
    bool xmp = false;
    std::string xmpKey;
    std::string exifGroup;
    uint16_t exifTag = 0;
};

std::optional<Exiv2Key> KeyOfQueryPath(std::string_view path, ContainerFormat container)
{
    if (container == ContainerFormat::Png)
        return std::nullopt;
    const std::string_view xmpPrefix = container == ContainerFormat::Jpeg ? "/xmp/" : "/ifd/xmp/";
    if (ConsumePrefix(path, xmpPrefix))
    {
        const size_t colon = path.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == path.size() ||
            path.find('/') != std::string_view::npos)
            return std::nullopt;
        Exiv2Key key;
        key.xmp = true;
        key.xmpKey = "Xmp." + std::string(path.substr(0, colon)) + "." + std::string(path.substr(colon + 1));
        return key;
    }
    const std::string_view ifdPrefix = container == ContainerFormat::Jpeg ? "/app1/ifd" : "/ifd";
    if (!ConsumePrefix(path, ifdPrefix))
        return std::nullopt;
    Exiv2Key key;
    key.exifGroup = "Image";
    if (ConsumePrefix(path, "/exif/interop"))
        key.exifGroup = "Iop";
    else if (ConsumePrefix(path, "/exif"))
        key.exifGroup = "Photo";
    else if (ConsumePrefix(path, "/gps"))
        key.exifGroup = "GPSInfo";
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
    std::vector<uint8_t> bytes(static_cast<size_t>(value.size()));
    if (!bytes.empty())
        value.copy(bytes.data(), Exiv2::littleEndian);
    return bytes;
}
} // namespace

MetadataReader::MetadataReader(std::string path, ContainerFormat container)
    : path_(std::move(path)), container_(container)
{
}

MetadataReader::~MetadataReader() = default;

void MetadataReader::Load() const
{
    loaded_ = true;
    PrepareExiv2();
    try
    {
        auto image = Exiv2::ImageFactory::open(path_, false);
        if (image.get() == nullptr)
            return;
        image->readMetadata();
        auto store = std::make_unique<Store>();
        store->exif = image->exifData();
        store->xmp = image->xmpData();
        store_ = std::move(store);
    }
    catch (const std::exception&)
    {
        // Unreadable metadata leaves every query absent; the pixels may still be fine.
    }
}

std::optional<MetadataValue> MetadataReader::Query(std::string_view queryPath) const
{
    const std::optional<Exiv2Key> key = KeyOfQueryPath(queryPath, container_);
    if (!key)
        return std::nullopt;
    if (!loaded_)
        Load();
    if (store_ == nullptr)
        return std::nullopt;
    try
    {
        if (key->xmp)
        {
            const auto item = store_->xmp.findKey(Exiv2::XmpKey(key->xmpKey));
            if (item == store_->xmp.end())
                return std::nullopt;
            return ValueOf(item->value());
        }
        const auto item = store_->exif.findKey(Exiv2::ExifKey(key->exifTag, key->exifGroup));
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
