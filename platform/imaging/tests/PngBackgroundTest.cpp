// A PNG's background colour carried into a file of another sample layout.
#include "platform/imaging/PngBackground.h"

#include <gtest/gtest.h>

namespace imaging
{
namespace
{

TEST(PngBackground, TheColourIsRestatedForTheWrittenLayoutOrLeftOut)
{
    // Each layout is a PNG colour type and a bit depth: type 0 is grey, 2 is RGB, 3 is palette and
    // 6 is RGBA.
    constexpr PngSampleLayout kGrey2{0, 2}, kGrey8{0, 8}, kGrey16{0, 16}, kPalette8{3, 8}, kRgb8{2, 8},
        kRgba16{6, 16};
    // Two palette entries of three bytes each, so index 2 lies past the end.
    const std::vector<uint8_t> palette{0, 0, 0, 255, 128, 0};
    const std::vector<uint8_t> none;
    // A background is stored as two-byte samples whatever the depth: a grey takes two bytes, an
    // RGB colour six, a palette index one.
    const struct
    {
        const char* name;
        std::vector<uint8_t> background;
        PngSampleLayout source;
        PngSampleLayout written;
        std::optional<std::vector<uint8_t>> expected;
    } cases[] = {
        {"the same layout keeps the bytes", {0, 10, 0, 20, 0, 30}, kRgb8, kRgb8, {{0, 10, 0, 20, 0, 30}}},
        {"a palette entry becomes its colour", {1}, kPalette8, kRgb8, {{0, 255, 0, 128, 0, 0}}},
        {"an entry past the palette", {2}, kPalette8, kRgb8, std::nullopt},
        {"two bits of grey widen as decoders widen them",
         {0, 2},
         kGrey2,
         kRgba16,
         {{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}}},
        {"sixteen bits narrow to eight", {0x12, 0x34, 0x12, 0x34, 0x12, 0x34}, {2, 16}, kGrey8, {{0, 0x12}}},
        {"eight bits widen to sixteen", {0, 0x40}, kGrey8, kGrey16, {{0x40, 0x40}}},
        {"a colour has no grey", {0, 10, 0, 20, 0, 30}, kRgb8, kGrey8, std::nullopt},
        {"a sample beyond its depth", {1, 0}, kGrey8, kGrey8, std::nullopt},
        {"a short chunk", {0}, kRgb8, kRgb8, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The palette is passed only when the source is a palette image.
        EXPECT_EQ(
            PngBackgroundFor(c.background, c.source, c.source.colourType == 3 ? palette : none, c.written),
            c.expected);
    }
}

} // namespace
} // namespace imaging
