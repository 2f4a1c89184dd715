#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace imaging
{

enum class ProfileColourSpace
{
    Unknown,
    Gray,
    RGB,
    CMYK,
    Other,
};

// An ICC profile as bytes; copies share them.
class ColourContext
{
public:
    explicit ColourContext(std::vector<uint8_t> iccBytes);

    // The built-in sRGB profile.
    static ColourContext SRGB();

    const std::vector<uint8_t>& Bytes() const { return *bytes_; }
    // From the profile header; Unknown when the bytes are too short to hold one.
    ProfileColourSpace ColourSpace() const;

    bool operator==(const ColourContext& other) const;

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

} // namespace imaging
