#pragma once

// Files that pass admission but cannot be read to their end, as they turn up on users' disks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/imaging/tests/ImagingFixtures.h"

enum class Damage
{
    TruncatedJpeg,     // the first part of a photograph
    PngCutInImageData, // ends inside its IDAT chunk
    TiffStripPastEnd,  // the strip's offset lies beyond the end of the file
};

inline const char* DamageName(Damage damage)
{
    switch (damage)
    {
    case Damage::TruncatedJpeg:
        return "cut.jpg";
    case Damage::PngCutInImageData:
        return "cut.png";
    case Damage::TiffStripPastEnd:
        return "strip.tif";
    }
    return "";
}

namespace damaged_files
{

// Sets a tag of the first directory of a little-endian TIFF whose value lies in its entry.
inline void PatchTiffTag(std::vector<uint8_t>& tiff, uint16_t tag, uint32_t value)
{
    auto word = [&tiff](size_t at) { return uint16_t(tiff.at(at) | tiff.at(at + 1) << 8); };
    ASSERT_EQ(word(0), 0x4949);
    const size_t directory = tiff.at(4) | tiff.at(5) << 8 | tiff.at(6) << 16 | size_t(tiff.at(7)) << 24;
    for (size_t entry = directory + 2; entry < directory + 2 + 12 * size_t(word(directory)); entry += 12)
    {
        if (word(entry) != tag)
            continue;
        const size_t bytes = word(entry + 2) == 3 ? 2 : 4; // SHORT or LONG
        for (size_t i = 0; i < bytes; ++i)
            tiff.at(entry + 8 + i) = uint8_t(value >> (8 * i));
        return;
    }
    FAIL() << "no tag " << tag;
}

// Keeps the file's first bytes only.
inline void CutFile(const std::string& path, size_t size)
{
    std::vector<uint8_t> bytes = imaging::testing::ReadBytes(path);
    bytes.resize(size);
    imaging::testing::WriteBytes(path, bytes);
}
} // namespace damaged_files

inline void WriteDamagedImage(const std::string& path, Damage damage)
{
    namespace fixtures = imaging::testing;
    switch (damage)
    {
    case Damage::TruncatedJpeg:
    {
        fixtures::JpegFixture jpeg;
        jpeg.width = 400;
        jpeg.height = 300;
        fixtures::WriteJpeg(path, jpeg);
        damaged_files::CutFile(path, fixtures::ReadBytes(path).size() * 2 / 5);
        return;
    }
    case Damage::PngCutInImageData:
    {
        fixtures::PngFixture png;
        png.width = 300;
        png.height = 200;
        fixtures::WritePng(path, png);
        const std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
        const std::string idat = "IDAT";
        const auto found = std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end());
        ASSERT_NE(found, bytes.end());
        const auto start = static_cast<size_t>(found - bytes.begin()) + 4;
        const size_t length =
            size_t(found[-4]) << 24 | size_t(found[-3]) << 16 | size_t(found[-2]) << 8 | found[-1];
        damaged_files::CutFile(path, start + length / 2);
        return;
    }
    case Damage::TiffStripPastEnd:
    {
        fixtures::TiffFixture tiff;
        tiff.width = 64;
        tiff.height = 48;
        tiff.rowsPerStrip = 48; // one strip, its offset in the entry
        fixtures::WriteTiff(path, tiff);
        std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
        damaged_files::PatchTiffTag(bytes, 273, uint32_t(bytes.size() + 4096)); // StripOffsets
        fixtures::WriteBytes(path, bytes);
        return;
    }
    }
}

inline void PrintTo(Damage damage, std::ostream* out)
{
    *out << DamageName(damage);
}
