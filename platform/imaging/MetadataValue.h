#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace imaging
{

// A metadata item as stored: single numbers keep their stored type, so that a caller asking for
// an unsigned 16-bit value does not take text or a list for one. Text (EXIF ASCII or XMP) is
// 8-bit (UTF-8); lists of 16-bit values stay lists; anything else is raw bytes.
using MetadataValue = std::variant<uint8_t, uint16_t, uint32_t, int32_t, double, std::string,
                                   std::vector<uint16_t>, std::vector<uint8_t>>;

} // namespace imaging
