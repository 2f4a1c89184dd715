/*
 * Recognises JPEG, PNG and TIFF (classic or BigTIFF) from the signature bytes a file starts with,
 * and gives each container a display name.
 */
#include "platform/imaging/ContainerFormat.h"

#include <cstring>

namespace imaging
{

std::optional<ContainerFormat> SniffContainer(const uint8_t* bytes, size_t size)
{
    static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr uint8_t kTiffIntel[] = {'I', 'I', 42, 0};
    static constexpr uint8_t kTiffMotorola[] = {'M', 'M', 0, 42};
    static constexpr uint8_t kBigTiffIntel[] = {'I', 'I', 43, 0};
    static constexpr uint8_t kBigTiffMotorola[] = {'M', 'M', 0, 43};
    // The size check comes before memcmp, so a short buffer is never read past its end. For
    // example, three bytes can match JPEG but never PNG.
    auto startsWith = [&](const uint8_t* signature, size_t length)
    { return size >= length && std::memcmp(bytes, signature, length) == 0; };
    if (startsWith(kJpeg, sizeof kJpeg))
        return ContainerFormat::Jpeg;
    if (startsWith(kPng, sizeof kPng))
        return ContainerFormat::Png;
    // Each TIFF variant has a signature for each of its two byte orders, and all four give Tiff.
    if (startsWith(kTiffIntel, 4) || startsWith(kTiffMotorola, 4) || startsWith(kBigTiffIntel, 4) ||
        startsWith(kBigTiffMotorola, 4))
        return ContainerFormat::Tiff;
    return std::nullopt;
}

const char* ContainerName(ContainerFormat container)
{
    switch (container)
    {
    case ContainerFormat::Jpeg:
        return "JPEG";
    case ContainerFormat::Png:
        return "PNG";
    case ContainerFormat::Tiff:
        return "TIFF";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

} // namespace imaging
