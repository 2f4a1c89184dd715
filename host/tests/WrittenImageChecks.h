#pragma once

// What the writer left in a file: its pixels, its profile, and how much a point changed it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImagingFactory.h"

// The decoded pixels of a file as 8-bit RGB.
inline std::vector<uint8_t> Rgb8(const std::string& path)
{
    std::unique_ptr<imaging::ImageDecoder> decoder;
    EXPECT_EQ(imaging::ImagingFactory().CreateDecoderFromFilename(path, decoder), imaging::ImagingStatus::Ok);
    if (!decoder)
        return {};
    const uint32_t w = decoder->Width();
    const uint32_t h = decoder->Height();
    std::vector<uint8_t> pixels(size_t(w) * h * 3);
    EXPECT_EQ(decoder->CopyPixels({0, 0, int32_t(w), int32_t(h)}, imaging::PixelFormat::Format24bppRGB, w * 3,
                                  pixels.size(), pixels.data()),
              imaging::ImagingStatus::Ok);
    return pixels;
}

inline std::vector<uint8_t> ProfileOf(const std::string& path)
{
    std::unique_ptr<imaging::ImageDecoder> decoder;
    EXPECT_EQ(imaging::ImagingFactory().CreateDecoderFromFilename(path, decoder), imaging::ImagingStatus::Ok);
    if (!decoder || decoder->ColourContexts().empty())
        return {};
    return decoder->ColourContexts()[0].Bytes();
}

// The largest change that writing a JPEG again leaves far from any edit: the codec's own second
// generation, which reaches 5 levels on the decoder's wider SIMD paths.
inline constexpr int JpegGenerationTolerance = 6;

// The mean change of a square of the image, and the largest change outside a larger square.
struct Change
{
    double nearPoint = 0;
    int farAway = 0;
};

inline Change Compare(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width,
                      int cx, int cy)
{
    Change change;
    int near = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    {
        const int pixel = int(i / 3);
        const int x = pixel % width;
        const int y = pixel / width;
        const int delta = int(after[i]) - int(before[i]);
        if (std::abs(x - cx) <= 4 && std::abs(y - cy) <= 4)
        {
            change.nearPoint += delta;
            ++near;
        }
        else if (std::abs(x - cx) > 100 || std::abs(y - cy) > 100)
            change.farAway = std::max(change.farAway, std::abs(delta));
    }
    if (near > 0)
        change.nearPoint /= near;
    return change;
}
