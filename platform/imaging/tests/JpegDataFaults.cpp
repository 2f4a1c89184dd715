#include "platform/imaging/tests/JpegDataFaults.h"

#include "platform/imaging/tests/ImagingFixtures.h"

#include <stdexcept>
#include <utility>

namespace imaging::testing
{

std::vector<EntropyCodedSegment> EntropyCodedSegments(const std::vector<uint8_t>& jpeg)
{
    std::vector<EntropyCodedSegment> segments;
    // Marker segments from the start of the image: FF, marker, two bytes of length, payload; each
    // scan header is followed by its data, which ends at a marker other than a restart.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9)
    {
        const uint8_t marker = jpeg[at + 1];
        at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        if (marker != 0xDA)
            continue;
        size_t begin = at;
        for (; at + 1 < jpeg.size(); ++at)
        {
            // FF 00 is a stuffed FF byte of the data.
            if (jpeg[at] != 0xFF || jpeg[at + 1] == 0)
                continue;
            segments.push_back({begin, at});
            if (jpeg[at + 1] < 0xD0 || jpeg[at + 1] > 0xD7)
                break;
            begin = at + 2;
        }
    }
    return segments;
}

void CutEntropyCodedSegment(const std::string& path, size_t segment, size_t keptBytes, bool withItsMarker)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    const std::vector<EntropyCodedSegment> segments = EntropyCodedSegments(bytes);
    if (segment >= segments.size() || keptBytes > segments[segment].end - segments[segment].begin)
        throw std::runtime_error("no such data in " + path);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(segments[segment].begin + keptBytes),
                bytes.begin() + static_cast<std::ptrdiff_t>(segments[segment].end + (withItsMarker ? 2 : 0)));
    WriteBytes(path, bytes);
}

namespace
{
// Entropy-coded bytes, written a bit at a time: a 0xFF byte is stuffed with a zero, and the last
// byte padded with one bits.
class BitWriter
{
public:
    void Put(bool bit, size_t count = 1)
    {
        for (size_t i = 0; i < count; ++i)
        {
            byte_ = static_cast<uint8_t>(byte_ << 1 | (bit ? 1 : 0));
            if (++bits_ == 8)
                Flush();
        }
    }

    std::vector<uint8_t> Finish()
    {
        if (bits_ != 0)
            Put(true, 8 - bits_);
        return std::move(bytes_);
    }

private:
    void Flush()
    {
        bytes_.push_back(byte_);
        if (byte_ == 0xFF)
            bytes_.push_back(0x00);
        byte_ = 0;
        bits_ = 0;
    }

    std::vector<uint8_t> bytes_;
    uint8_t byte_ = 0;
    int bits_ = 0;
};

void PutSegment(std::vector<uint8_t>& jpeg, uint8_t marker, const std::vector<uint8_t>& payload)
{
    const size_t length = payload.size() + 2;
    jpeg.insert(jpeg.end(), {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    jpeg.insert(jpeg.end(), payload.begin(), payload.end());
}
} // namespace

std::vector<uint8_t> FlatGreyStreamWithBadCode(uint32_t width, uint32_t height, size_t badBlock)
{
    std::vector<uint8_t> jpeg{0xFF, 0xD8};
    std::vector<uint8_t> quantisation(65, 1);
    quantisation[0] = 0; // table 0, 8-bit
    PutSegment(jpeg, 0xDB, quantisation);
    PutSegment(jpeg, 0xC0,
               {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
    // One code, a zero bit, in each table: a DC difference of zero, and an end of block.
    for (const uint8_t tableClass : {uint8_t{0x00}, uint8_t{0x10}})
    {
        std::vector<uint8_t> table(1 + 16 + 1, 0);
        table[0] = tableClass;
        table[1] = 1;
        PutSegment(jpeg, 0xC4, table);
    }
    PutSegment(jpeg, 0xDA, {1, 1, 0x00, 0, 63, 0});
    BitWriter data;
    const size_t blocks = size_t{(width + 7) / 8} * ((height + 7) / 8);
    for (size_t block = 0; block < blocks; ++block)
    {
        if (block == badBlock)
            data.Put(true, 17);
        else
            data.Put(false);
        data.Put(false);
    }
    const std::vector<uint8_t> coded = data.Finish();
    jpeg.insert(jpeg.end(), coded.begin(), coded.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

} // namespace imaging::testing
