#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imaging
{

// Copies the EXIF, IPTC and XMP blocks and the comment of an image file into an encoded image
// held in memory, keeping the image's own ICC profile. Working in memory means a failure
// half-way through cannot damage a file. False, with `image` unchanged, when the copy failed.
bool CopyMetadataInto(const std::string& sourcePath, std::vector<uint8_t>& image);

} // namespace imaging
