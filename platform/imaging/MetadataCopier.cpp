#include "platform/imaging/MetadataCopier.h"

#include "platform/imaging/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace imaging
{

namespace
{
// Exiv2 rewrites a file by truncating it and writing its new content, and misses errors of the
// final flush: a full disk would give a cut-off file reported as written. This one checks
// every write and tells whether the file was touched.
class CheckedFileIo final : public Exiv2::FileIo
{
public:
    CheckedFileIo(const std::string& path, bool& truncated) : FileIo(path), truncated_(truncated) {}

    void transfer(Exiv2::BasicIo& source) override
    {
        const bool wasOpen = isopen();
        close();
        const int descriptor = ::open(path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (descriptor < 0)
            throw Exiv2::Error(Exiv2::kerFileOpenFailed, path(), "w", std::strerror(errno));
        truncated_ = true;
        bool written = source.open() == 0;
        std::array<Exiv2::byte, 1 << 16> buffer;
        while (written)
        {
            const long count = source.read(buffer.data(), static_cast<long>(buffer.size()));
            if (count <= 0)
                break;
            written = WriteAll(descriptor, buffer.data(), static_cast<size_t>(count));
        }
        written = written && source.error() == 0;
        source.close();
        written = ::close(descriptor) == 0 && written;
        if (!written)
            throw Exiv2::Error(Exiv2::kerTransferFailed, path(), std::strerror(errno));
        if (wasOpen && open() != 0)
            throw Exiv2::Error(Exiv2::kerFileOpenFailed, path(), "rb", std::strerror(errno));
    }

private:
    static bool WriteAll(int descriptor, const Exiv2::byte* bytes, size_t count)
    {
        while (count > 0)
        {
            const ssize_t written = ::write(descriptor, bytes, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes += written;
            count -= static_cast<size_t>(written);
        }
        return true;
    }

    bool& truncated_;
};

// Exiv2 0.27 takes an IO object of ours only through its deprecated smart pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
auto OpenChecked(const std::string& path, bool& truncated)
{
    return Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(new CheckedFileIo(path, truncated)));
}
#pragma GCC diagnostic pop

// The XMP packet as the source stores it when Exiv2 could not parse it; empty otherwise. A TIFF's
// stays among the EXIF tags alone.
std::string UnparsedXmpPacket(const Exiv2::Image& image)
{
    if (!image.xmpData().empty())
        return {};
    if (!image.xmpPacket().empty())
        return image.xmpPacket();
    const auto tag = image.exifData().findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
    if (tag == image.exifData().end())
        return {};
    std::string packet(tag->size(), '\0');
    tag->copy(reinterpret_cast<Exiv2::byte*>(packet.data()), Exiv2::invalidByteOrder);
    return packet;
}

// Tags of the primary image with one value per sample. They describe the source's samples (how
// many, their range), which the written pixels need not keep: a count that no longer matches the
// file's samples makes libtiff refuse the file.
void DropPerSampleTags(Exiv2::ExifData& exif)
{
    constexpr uint16_t kMinSampleValue = 0x0118;
    constexpr uint16_t kMaxSampleValue = 0x0119;
    constexpr uint16_t kSMinSampleValue = 0x0154;
    constexpr uint16_t kSMaxSampleValue = 0x0155;
    for (auto item = exif.begin(); item != exif.end();)
    {
        const uint16_t tag = item->tag();
        const bool perSample =
            item->groupName() == "Image" && (tag == kMinSampleValue || tag == kMaxSampleValue ||
                                             tag == kSMinSampleValue || tag == kSMaxSampleValue);
        item = perSample ? exif.erase(item) : std::next(item);
    }
}
} // namespace

MetadataCopy CopyMetadataInto(const std::string& sourcePath, const std::string& targetPath, uint64_t maxBytes)
{
    struct stat status;
    if (stat(targetPath.c_str(), &status) != 0 || static_cast<uint64_t>(status.st_size) > maxBytes)
        return MetadataCopy::NotCopied;
    PrepareExiv2();
    bool truncated = false;
    try
    {
        auto source = Exiv2::ImageFactory::open(sourcePath, false);
        auto target = OpenChecked(targetPath, truncated);
        if (source.get() == nullptr || target.get() == nullptr)
            return MetadataCopy::NotCopied;
        source->readMetadata();
        // Reading the target first keeps the profile its encoder wrote: Exiv2 writes back the
        // profile it read, and would drop it otherwise.
        target->readMetadata();
        Exiv2::ExifData exif = source->exifData();
        // The profile belongs to the written pixels, never to the source's metadata.
        const auto profile = exif.findKey(Exiv2::ExifKey("Exif.Image.InterColorProfile"));
        if (profile != exif.end())
            exif.erase(profile);
        DropPerSampleTags(exif);
        target->setExifData(exif);
        target->setIptcData(source->iptcData());
        target->setXmpData(source->xmpData());
        // Parsing and writing again would drop it, so it goes over as it is.
        const std::string unparsedXmp = UnparsedXmpPacket(*source);
        if (!unparsedXmp.empty())
        {
            target->xmpPacket() = unparsedXmp;
            target->xmpData().setPacket(unparsedXmp);
            target->writeXmpFromPacket(true);
        }
        if (!source->comment().empty())
            target->setComment(source->comment());
        target->writeMetadata();
        return MetadataCopy::Copied;
    }
    catch (const std::exception&)
    {
        return truncated ? MetadataCopy::TargetDamaged : MetadataCopy::NotCopied;
    }
}

} // namespace imaging
