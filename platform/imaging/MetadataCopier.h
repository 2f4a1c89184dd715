#pragma once

#include <string>

namespace imaging
{

// Copies the EXIF, IPTC and XMP blocks and the comment of one image file into another whose
// pixels are already written, keeping the target's own ICC profile. False when the copy failed;
// the target then keeps whatever it had.
bool CopyMetadataBetweenFiles(const std::string& sourcePath, const std::string& targetPath);

} // namespace imaging
