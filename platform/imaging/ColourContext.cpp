/*
 * Holds ICC profile bytes that copies share through a pointer to a const vector. It builds the
 * sRGB profile once with lcms2 and reads the colour space from the profile header's signature
 * field.
 */
#include "platform/imaging/ColourContext.h"

#include <lcms2.h>

#include <cstring>

namespace imaging
{

namespace
{
constexpr size_t kIccHeaderBytes = 128;
// The colour space signature is four ASCII characters at byte 16 of the 128-byte header.
constexpr size_t kColourSpaceOffset = 16;

std::vector<uint8_t> MakeSRGBBytes()
{
    std::vector<uint8_t> bytes;
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (profile == nullptr)
        return bytes;
    cmsUInt32Number size = 0;
    // The first call, with a null buffer, only asks for the size. The second fills the buffer. A
    // failure at either step leaves the vector empty.
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0)
    {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}
} // namespace

ColourContext::ColourContext(std::vector<uint8_t> iccBytes)
    : bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(iccBytes)))
{
}

ColourContext ColourContext::SRGB()
{
    // Built once, on the first call. Every later call returns a copy that shares the same bytes.
    // If lcms2 fails, the bytes are empty, so ColourSpace gives Unknown and no transform can be
    // made from it.
    static const ColourContext sRGB(MakeSRGBBytes());
    return sRGB;
}

ProfileColourSpace ColourContext::ColourSpace() const
{
    if (bytes_->size() < kIccHeaderBytes)
        return ProfileColourSpace::Unknown;
    const char* signature = reinterpret_cast<const char*>(bytes_->data() + kColourSpaceOffset);
    if (std::memcmp(signature, "GRAY", 4) == 0)
        return ProfileColourSpace::Gray;
    if (std::memcmp(signature, "RGB ", 4) == 0)
        return ProfileColourSpace::RGB;
    if (std::memcmp(signature, "CMYK", 4) == 0)
        return ProfileColourSpace::CMYK;
    return ProfileColourSpace::Other;
}

bool ColourContext::operator==(const ColourContext& other) const
{
    // Copies that share bytes match on the pointer alone. Otherwise the contents are compared, so
    // two contexts read separately from the same profile are equal.
    return bytes_ == other.bytes_ || *bytes_ == *other.bytes_;
}

} // namespace imaging
