#include "platform/imaging/MetadataCopier.h"

#include "platform/imaging/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

#include <limits>

namespace imaging
{

bool CopyMetadataInto(const std::string& sourcePath, std::vector<uint8_t>& image)
{
    if (image.size() > static_cast<size_t>(std::numeric_limits<long>::max()))
        return false;
    PrepareExiv2();
    try
    {
        auto source = Exiv2::ImageFactory::open(sourcePath, false);
        auto target = Exiv2::ImageFactory::open(image.data(), static_cast<long>(image.size()));
        if (source.get() == nullptr || target.get() == nullptr)
            return false;
        source->readMetadata();
        // Reading the target first keeps the profile its encoder wrote: Exiv2 writes back the
        // profile it read, and would drop it otherwise.
        target->readMetadata();
        Exiv2::ExifData exif = source->exifData();
        // The profile belongs to the written pixels, never to the source's metadata.
        const auto profile = exif.findKey(Exiv2::ExifKey("Exif.Image.InterColorProfile"));
        if (profile != exif.end())
            exif.erase(profile);
        target->setExifData(exif);
        target->setIptcData(source->iptcData());
        target->setXmpData(source->xmpData());
        if (!source->comment().empty())
            target->setComment(source->comment());
        target->writeMetadata();

        Exiv2::BasicIo& io = target->io();
        if (io.open() != 0)
            return false;
        const long size = io.size();
        std::vector<uint8_t> written(static_cast<size_t>(size));
        const bool complete = size > 0 && io.read(written.data(), size) == size;
        io.close();
        if (!complete)
            return false;
        image = std::move(written);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace imaging
