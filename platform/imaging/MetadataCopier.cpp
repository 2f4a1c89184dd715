#include "platform/imaging/MetadataCopier.h"

#include "platform/imaging/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

namespace imaging
{

bool CopyMetadataBetweenFiles(const std::string& sourcePath, const std::string& targetPath)
{
    PrepareExiv2();
    try
    {
        auto source = Exiv2::ImageFactory::open(sourcePath, false);
        auto target = Exiv2::ImageFactory::open(targetPath, false);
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
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace imaging
