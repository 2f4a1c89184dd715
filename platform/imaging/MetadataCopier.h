#pragma once

#include <cstdint>
#include <string>

namespace imaging
{

enum class MetadataCopy
{
    Copied,
    NotCopied,     // the target is as it was
    TargetDamaged, // rewriting the target failed half-way
};

// Copies the EXIF, IPTC and XMP blocks and the comment of one image file into another, keeping
// the target's own ICC profile. Exiv2 holds one copy of the target in memory while it rewrites
// it, so a target above `maxBytes` is left without.
MetadataCopy CopyMetadataInto(const std::string& sourcePath, const std::string& targetPath,
                              uint64_t maxBytes);

} // namespace imaging
