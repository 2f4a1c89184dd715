/*
 * Builds and inspects one-tile test images whose samples are 1 or 2 bytes, or floats at any other
 * width. ImagePtr frees an image through FreeImage when it goes out of scope. MakeRgbImage
 * allocates an image and fills each plane through SetSampleAt, and SampleAt reads samples back
 * through the same address arithmetic.
 */
#include "engine/tests/support/TestImages.h"

#include <cstring>

#include "image/TiledImage.h"

namespace enginetest
{

void ImageDeleter::operator()(_qorImage* image) const
{
    FreeImage(image);
}

namespace
{

// Only tile 0 is used, and x and y are page coordinates taken relative to its origin. With the
// tile at (10, 20), 2-byte samples and row stride 300, sample (12, 21) of plane 1 lies 300 +
// planeStride + 4 bytes into the tile.
uint8_t* SampleAddress(const _qorImage* image, int32_t x, int32_t y, int32_t plane)
{
    const qorRect& tile = image->tileRects[0];
    return static_cast<uint8_t*>(image->tileData[0]) + (y - tile.y) * image->rowStrides[0] +
           plane * image->planeStrides[0] + (x - tile.x) * BytesPerSample(image);
}

} // namespace

double SampleAt(const _qorImage* image, int32_t x, int32_t y, int32_t plane)
{
    const uint8_t* address = SampleAddress(image, x, y, plane);
    switch (BytesPerSample(image))
    {
    case 1:
        return *address;
    case 2:
    {
        uint16_t value;
        std::memcpy(&value, address, sizeof value);
        return value;
    }
    // Any width other than 1 or 2 is read as a 4-byte float.
    default:
    {
        float value;
        std::memcpy(&value, address, sizeof value);
        return value;
    }
    }
}

void SetSampleAt(_qorImage* image, int32_t x, int32_t y, int32_t plane, double value)
{
    uint8_t* address = SampleAddress(image, x, y, plane);
    switch (BytesPerSample(image))
    {
    case 1:
        *address = static_cast<uint8_t>(value);
        break;
    case 2:
    {
        const auto sample = static_cast<uint16_t>(value);
        std::memcpy(address, &sample, sizeof sample);
        break;
    }
    default:
    {
        const auto sample = static_cast<float>(value);
        std::memcpy(address, &sample, sizeof sample);
        break;
    }
    }
}

ImagePtr MakeRgbImage(int32_t width, int32_t height, int32_t bytesPerSample, const SampleFunction& sample)
{
    const qorRect area{0, 0, width, height};
    // Bits per pixel cover all three channels: 24 for 1-byte samples, 48 for 2-byte samples.
    ImagePtr image(CreateImageWithBuffer(width, height, qorColourRGB, 24 * bytesPerSample, &area));
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        for (int32_t y = 0; y < height; ++y)
        {
            for (int32_t x = 0; x < width; ++x)
            {
                SetSampleAt(image.get(), x, y, plane, sample(x, y, plane));
            }
        }
    }
    return image;
}

ImagePtr MakeUniformImage(int32_t width, int32_t height, int32_t bytesPerSample, int32_t red, int32_t green,
                          int32_t blue)
{
    const int32_t colour[3] = {red, green, blue};
    // The lambda holds colour by reference, which is sound because MakeRgbImage calls it only
    // before it returns.
    return MakeRgbImage(width, height, bytesPerSample,
                        [&](int32_t, int32_t, int32_t plane) { return colour[plane]; });
}

} // namespace enginetest
