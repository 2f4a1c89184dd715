/*
 * Writes TIFFs through libtiff whose strips or tiles hold given bytes, and builds such bytes:
 * filler spread over strips, a bare JPEG stream of chosen scan length, and a damaged strip in a
 * file already written. WriteTiffOfStrips sets every tag from the fixture first, then stores each
 * strips[i] raw, so the bytes are never encoded. FillerStrips and JpegStreamOfLength make the
 * contents of fixture.strips, and DamageMiddleOfStrip is called on the file afterwards.
 */
#include "platform/imaging/tests/TiffStripFixtures.h"

#include "platform/imaging/tests/ImagingFixtures.h"

#include <tiffio.h>

#include <stdexcept>

namespace imaging::testing
{

namespace
{
void PutSegment(std::vector<uint8_t>& bytes, uint8_t marker, const std::vector<uint8_t>& payload)
{
    // The big-endian length counts its own two bytes but not the marker: the 65-byte quantisation
    // payload gives 67, written as 0x00 0x43.
    const size_t length = payload.size() + 2;
    bytes.insert(bytes.end(),
                 {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}
} // namespace

void WriteTiffOfStrips(const std::string& path, const TiffOfStrips& fixture)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, fixture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, fixture.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, fixture.samplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, fixture.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, fixture.photometric);
    // EXTRASAMPLES takes a count, here 1, and a pointer to that many values.
    if (uint16_t extraAlpha = fixture.extraAlpha; extraAlpha != 0)
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extraAlpha);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, fixture.compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                 fixture.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (fixture.tileSide != 0)
    {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, fixture.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, fixture.tileSide);
    }
    else
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, fixture.rowsPerStrip);
    // Luma sampled 2×2 against chroma, matching the 0x22 sampling JpegStreamOfLength gives
    // component 1 for YCbCr.
    if (fixture.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
    if (!fixture.jpegTables.empty())
        TIFFSetField(tiff, TIFFTAG_JPEGTABLES, static_cast<uint32_t>(fixture.jpegTables.size()),
                     fixture.jpegTables.data());
    for (size_t i = 0; i < fixture.strips.size(); ++i)
    {
        std::vector<uint8_t> strip = fixture.strips[i];
        const auto index = static_cast<uint32_t>(i);
        const auto size = static_cast<tmsize_t>(strip.size());
        // Raw writes store the bytes with no codec run; the index counts tiles when tiled.
        if ((fixture.tileSide != 0 ? TIFFWriteRawTile(tiff, index, strip.data(), size)
                                   : TIFFWriteRawStrip(tiff, index, strip.data(), size)) < 0)
            throw std::runtime_error("cannot write a TIFF strip");
    }
    TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
}

std::vector<std::vector<uint8_t>> FillerStrips(uint64_t total, uint32_t count)
{
    // Each strip gets total / count bytes and the last is then resized to take the rest: total 10
    // over 3 gives 3, 3 and 4.
    std::vector<std::vector<uint8_t>> strips(count, std::vector<uint8_t>(total / count, 0x5A));
    strips.back().resize(total - total / count * (count - 1), 0x5A);
    return strips;
}

std::vector<uint8_t> JpegStreamOfLength(uint32_t width, uint32_t height, bool ycbcr, size_t dataBytes,
                                        uint8_t frameMarker)
{
    std::vector<uint8_t> stream{0xFF, 0xD8};
    std::vector<uint8_t> quantisation(65, 1);
    // A first byte of 0 marks 8-bit entries for table 0; the 64 entries are all 1.
    quantisation[0] = 0;
    PutSegment(stream, 0xDB, quantisation);
    // One code of one bit in each table: category 0 for DC, end of block for AC.
    for (const uint8_t tableClass : {0x00, 0x10})
    {
        // Class byte, then 16 counts of codes per length, then the one symbol, left 0.
        std::vector<uint8_t> table(18, 0);
        table[0] = tableClass;
        table[1] = 1;
        PutSegment(stream, 0xC4, table);
    }
    const uint8_t components = ycbcr ? 3 : 1;
    std::vector<uint8_t> frame{8,
                               static_cast<uint8_t>(height >> 8),
                               static_cast<uint8_t>(height),
                               static_cast<uint8_t>(width >> 8),
                               static_cast<uint8_t>(width),
                               components};
    std::vector<uint8_t> scan{components};
    for (uint8_t c = 1; c <= components; ++c)
    {
        // Component id, sampling factors and quantisation table 0.
        frame.insert(frame.end(), {c, static_cast<uint8_t>(ycbcr && c == 1 ? 0x22 : 0x11), 0});
        scan.insert(scan.end(), {c, 0x00});
    }
    // Spectral selection 0 to 63 with no successive approximation: the whole of every block in
    // this one scan.
    scan.insert(scan.end(), {0, 63, 0});
    PutSegment(stream, frameMarker, frame);
    PutSegment(stream, 0xDA, scan);
    // The zero bytes stand as the scan's entropy-coded data.
    stream.resize(stream.size() + dataBytes, 0x00);
    stream.insert(stream.end(), {0xFF, 0xD9});
    return stream;
}

void DamageMiddleOfStrip(const std::string& path, uint32_t strip)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr)
        throw std::runtime_error("cannot read " + path);
    // Offset and byte count come from libtiff, which is closed before the file's bytes are
    // rewritten.
    const uint64_t middle = TIFFGetStrileOffset(tiff, strip) + TIFFGetStrileByteCount(tiff, strip) / 2;
    TIFFClose(tiff);
    std::vector<uint8_t> bytes = ReadBytes(path);
    bytes.at(middle) = 0xFF;
    bytes.at(middle + 1) = 0xD3;
    WriteBytes(path, bytes);
}

} // namespace imaging::testing
