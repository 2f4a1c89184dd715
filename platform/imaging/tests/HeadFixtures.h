#pragma once

// Files whose headers hold far more than a decode needs, kept small on disk.

#include "platform/imaging/tests/ImagingFixtures.h"

#include <cstdint>
#include <string>

namespace imaging::testing
{

// The fixture's PNG with `count` private ancillary chunks of `chunkBytes` zero bytes each right
// after its IHDR, before its colour profile, resolution and image data. Written sparse: chunks of
// gigabytes take a few blocks on disk.
void WritePngWithLargePrivateChunks(const std::string& path, const PngFixture& fixture, uint32_t count,
                                    uint32_t chunkBytes);

// A 64 × 64 grey TIFF page, upright, with a camera model and an EXIF directory of its ISO, followed
// by `directories` reduced-image directories of one column of `strips` one-row strips each, whose
// offsets and byte counts are two tables all of them share, naming the page's pixels: 8 MB for a
// million strips.
void WriteTiffWithReducedDirectories(const std::string& path, uint32_t directories, uint32_t strips);

inline constexpr uint32_t kReducedTiffSide = 64;
inline constexpr char kReducedTiffModel[] = "Reduced";
inline constexpr uint16_t kReducedTiffIso = 800;

} // namespace imaging::testing
