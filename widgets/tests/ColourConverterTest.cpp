// Grey storage to and from its three-channel copy, and grey to display triples.

#include "widgets/draw/ColourConverterSimple.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// Packs 16-bit values in native byte order into a byte buffer, and WordAt reads the index-th word
// back. Both copy through memcpy, so buffer alignment does not matter.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> values)
{
    std::vector<uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t index)
{
    uint16_t word;
    std::memcpy(&word, bytes.data() + index * 2, 2);
    return word;
}

TEST(ColourConverterSimple, GreyToDisplayTakesTheHighByteAndPacksTriples)
{
    ColourConverterSimple converter;
    // 2 × 2 of 16-bit samples in rows of 6 bytes (one padding word).
    const std::vector<uint8_t> grey = Words({0x1234, 0xFF00, 0xAAAA, 0x0102, 0x8000, 0x0});
    std::vector<uint8_t> out(12, 0xEE);
    // Reads 2-byte samples in 6-byte rows and writes packed 3-byte pixels. For example, 0x1234
    // gives 0x12 three times. The padding word 0xAAAA in each row never reaches the output.
    converter.GreyToDisplay(wxSize(2, 2), ColourSpaceCode::Grey, 2, 2, 6, 0, grey.data(), out.data());
    EXPECT_EQ(out,
              (std::vector<uint8_t>{0x12, 0x12, 0x12, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x01, 0x80, 0x80, 0x80}));
    std::vector<uint8_t> untouched(3, 0xEE);
    // A colour-space code other than Grey leaves the destination as it was, both in GreyToDisplay
    // and in ConvertToDisplay.
    converter.GreyToDisplay(wxSize(1, 1), ColourSpaceCode::Rgb, 1, 1, 1, 0, grey.data(), untouched.data());
    converter.ConvertToDisplay(wxSize(1, 1), 3, 1, 1, 1, 1, grey.data(), untouched.data());
    EXPECT_EQ(untouched, std::vector<uint8_t>(3, 0xEE)) << "other colour spaces are not handled";
    // One grey colour to the display goes the grey way.
    converter.ConvertToDisplay(wxSize(1, 1), ColourSpaceCode::Grey, 2, 2, 2, 0, grey.data(),
                               untouched.data());
    // ConvertToDisplay with the Grey code takes the grey path, so the first sample 0x1234 gives
    // 0x12 in all three bytes.
    EXPECT_EQ(untouched, std::vector<uint8_t>(3, 0x12));
}

// One grey sample at one byte depth, and the value each channel of the copy must hold at the
// copy's depth.
struct DepthCase
{
    int greyBytes, copyBytes;
    uint16_t greySample;
    uint16_t copySample;
};

TEST(ColourConverterSimple, GreyToRgbAndBackAcrossDepths)
{
    // Widening moves the byte into the high byte (0x7F becomes 0x7F00, not 0x7F7F), and narrowing
    // keeps the high byte (0x1234 becomes 0x12).
    const DepthCase cases[] = {
        {1, 1, 0x7F, 0x7F},
        {1, 2, 0x7F, 0x7F00},
        {2, 1, 0x1234, 0x12},
        {2, 2, 0x1234, 0x1234},
    };
    ColourConverterSimple converter;
    for (const DepthCase& c : cases)
    {
        // A 2-byte buffer fits either depth. Only greyBytes of the sample are copied, so a 1-byte
        // sample is the low byte of the stored word.
        std::vector<uint8_t> grey(2, 0);
        std::memcpy(grey.data(), &c.greySample, c.greyBytes);
        // Planar-looking copy: channels 4 bytes apart, pixel step 12.
        std::vector<uint8_t> copy(12, 0);
        converter.GreyToRGB(wxSize(1, 1), ColourSpaceCode::Grey, c.greyBytes, c.greyBytes, 2, 0, grey.data(),
                            c.copyBytes, 12, 12, 4, copy.data());
        for (int channel = 0; channel < 3; ++channel)
        {
            uint16_t value = 0;
            // Reads each channel at its 4-byte offset with the copy's depth, so all three channels
            // must hold the same widened or narrowed sample.
            std::memcpy(&value, copy.data() + channel * 4, c.copyBytes);
            EXPECT_EQ(value, c.copySample) << c.greyBytes << "→" << c.copyBytes;
        }
    }
}

TEST(ColourConverterSimple, RgbToGreyIsTheMeanWithoutOverflow)
{
    ColourConverterSimple converter;
    {
        const std::vector<uint8_t> copy = {10, 20, 31};
        uint8_t grey = 0;
        converter.RGBToGrey(wxSize(1, 1), ColourSpaceCode::Grey, 1, 3, 3, 1, copy.data(), 1, 1, 1, 0, &grey);
        // (10 + 20 + 31) / 3 = 61 / 3 truncates to 20.
        EXPECT_EQ(grey, 20);
    }
    {
        // Three 65535 channels sum to 196605, beyond 16 bits, yet the mean must still be 65535.
        // The second pixel gives (1000 + 2000 + 3001) / 3 = 2000.
        const std::vector<uint8_t> copy = Words({65535, 65535, 65535, 1000, 2000, 3001});
        std::vector<uint8_t> grey(4, 0);
        converter.RGBToGrey(wxSize(2, 1), ColourSpaceCode::Grey, 2, 6, 12, 2, copy.data(), 2, 2, 4, 0,
                            grey.data());
        EXPECT_EQ(WordAt(grey, 0), 65535);
        EXPECT_EQ(WordAt(grey, 1), 2000);
    }
    {
        const std::vector<uint8_t> copy = {255, 255, 255};
        std::vector<uint8_t> grey(2, 0);
        converter.RGBToGrey(wxSize(1, 1), ColourSpaceCode::Grey, 1, 3, 3, 1, copy.data(), 2, 2, 2, 0,
                            grey.data());
        // An 8-bit 255 stored into 16-bit grey becomes 0xFF00 (65280), the same shift used by
        // GreyToRGB.
        EXPECT_EQ(WordAt(grey, 0), 65280);
        const std::vector<uint8_t> wide = Words({0x1200, 0x1300, 0x1400});
        uint8_t byte = 0;
        // The mean of 0x1200, 0x1300 and 0x1400 is 0x1300, and its high byte 0x13 is stored at 8
        // bits.
        converter.RGBToGrey(wxSize(1, 1), ColourSpaceCode::Grey, 2, 6, 6, 2, wide.data(), 1, 1, 1, 0, &byte);
        EXPECT_EQ(byte, 0x13);
    }
}

} // namespace
