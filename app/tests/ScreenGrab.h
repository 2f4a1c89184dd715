#pragma once

// The screen of the test's own display as the user sees it, read back through the imaging layer.
#include "app/tests/XDoTool.h"
#include "platform/imaging/ImageDecoder.h"
#include "qor/tests/support/ChildProcess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>

// Pixels of the screen, three bytes each.
struct Screen
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The whole screen, through a file in the folder; empty when it could not be had.
inline Screen GrabScreen(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "screen.png";
    ChildProcess grab({"import", "-window", "root", path.string()}, folder / "import.out");
    grab.Wait(kPatience);
    std::unique_ptr<imaging::ImageDecoder> decoder;
    Screen screen;
    if (imaging::ImageDecoder::Open(path.string(), {}, decoder) != imaging::ImagingStatus::Ok)
        return screen;
    screen.width = int(decoder->Width());
    screen.height = int(decoder->Height());
    screen.rgb.resize(size_t(screen.width) * size_t(screen.height) * 3);
    if (decoder->CopyPixels({0, 0, screen.width, screen.height}, imaging::PixelFormat::Format24bppRGB,
                            uint32_t(screen.width) * 3, screen.rgb.size(),
                            screen.rgb.data()) != imaging::ImagingStatus::Ok)
        screen = {};
    return screen;
}

// How many pixels of two same-sized grabs differ by more than a rounding would.
inline int DifferingPixels(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    if (first.size() != second.size())
        return int(std::max(first.size(), second.size()) / 3);
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(first[i + c]) - int(second[i + c])) > 2)
            {
                ++differing;
                break;
            }
    return differing;
}

// The pixels of a rectangle of the screen, row by row.
inline std::vector<uint8_t> PixelsIn(const Screen& screen, const wxRect& rect)
{
    std::vector<uint8_t> pixels;
    for (int y = std::max(rect.y, 0); y <= std::min(rect.GetBottom(), screen.height - 1); ++y)
        for (int x = std::max(rect.x, 0); x <= std::min(rect.GetRight(), screen.width - 1); ++x)
        {
            const auto pixel = screen.rgb.begin() + (std::ptrdiff_t(y) * screen.width + x) * 3;
            pixels.insert(pixels.end(), pixel, pixel + 3);
        }
    return pixels;
}
