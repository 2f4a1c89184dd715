#include "platform/imaging/tests/HeadFixtures.h"

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace imaging::testing
{

namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A classic TIFF directory entry of one value that fits in its field, or of a table at `value`.
void PutEntry(std::vector<uint8_t>& bytes, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    PutLittleEndian(bytes, tag, 2);
    PutLittleEndian(bytes, type, 2);
    PutLittleEndian(bytes, count, 4);
    PutLittleEndian(bytes, value, 4);
}

constexpr uint16_t kAscii = 2;
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
} // namespace

void WritePngWithLargePrivateChunks(const std::string& path, const PngFixture& fixture, uint32_t count,
                                    uint32_t chunkBytes)
{
    WritePng(path, fixture);
    const std::vector<uint8_t> png = ReadBytes(path);
    // The signature and the IHDR chunk.
    constexpr size_t kHeaderEnd = 8 + 12 + 13;
    // A new file rather than one cut to nothing: closing a cut file makes ext4 allocate its blocks
    // at once, thousands of extents to free again.
    std::filesystem::remove(path);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr || std::fwrite(png.data(), 1, kHeaderEnd, file.get()) != kHeaderEnd)
        throw std::runtime_error("cannot write " + path);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::vector<uint8_t> header;
        PutBigEndian(header, chunkBytes);
        header.insert(header.end(), {'p', 'r', 'I', 'v'});
        // Zero data and a checksum no reader checks: the chunk is to be skipped unread.
        const uint8_t checksum[4] = {};
        if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size() ||
            fseeko(file.get(), static_cast<off_t>(chunkBytes), SEEK_CUR) != 0 ||
            std::fwrite(checksum, 1, sizeof checksum, file.get()) != sizeof checksum)
            throw std::runtime_error("cannot write " + path);
    }
    const size_t rest = png.size() - kHeaderEnd;
    if (std::fwrite(png.data() + kHeaderEnd, 1, rest, file.get()) != rest)
        throw std::runtime_error("cannot write " + path);
}

void WriteTiffWithReducedDirectories(const std::string& path, uint32_t directories, uint32_t strips)
{
    constexpr uint32_t side = kReducedTiffSide;
    std::vector<uint8_t> bytes{'I', 'I', 42, 0};
    PutLittleEndian(bytes, 0, 4);
    const uint32_t pixels = static_cast<uint32_t>(bytes.size());
    for (uint32_t i = 0; i < side * side; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7));
    const uint32_t offsets = static_cast<uint32_t>(bytes.size());
    for (uint32_t i = 0; i < strips; ++i)
        PutLittleEndian(bytes, pixels, 4);
    const uint32_t counts = static_cast<uint32_t>(bytes.size());
    for (uint32_t i = 0; i < strips; ++i)
        PutLittleEndian(bytes, 1, 4);
    const auto model = static_cast<uint32_t>(bytes.size());
    const uint32_t modelBytes = static_cast<uint32_t>(std::string_view(kReducedTiffModel).size()) + 1;
    bytes.insert(bytes.end(), kReducedTiffModel, kReducedTiffModel + modelBytes);
    // Directories start on a word boundary.
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    const auto exif = static_cast<uint32_t>(bytes.size());
    PutLittleEndian(bytes, 1, 2);
    PutEntry(bytes, 34855, kShort, 1, kReducedTiffIso);
    PutLittleEndian(bytes, 0, 4);
    // Where the offset of the next directory goes: the header's field first, then each directory's.
    size_t nextField = 4;
    for (uint32_t d = 0; d <= directories; ++d)
    {
        const auto here = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[nextField + i] = static_cast<uint8_t>(here >> (8 * i));
        const bool page = d == 0;
        PutLittleEndian(bytes, page ? 12 : 10, 2);
        if (!page)
            PutEntry(bytes, 254, kLong, 1, 1); // a reduced image
        PutEntry(bytes, 256, kShort, 1, page ? side : 1);
        PutEntry(bytes, 257, kLong, 1, page ? side : strips);
        PutEntry(bytes, 258, kShort, 1, 8);
        PutEntry(bytes, 259, kShort, 1, 1);
        PutEntry(bytes, 262, kShort, 1, 1);
        if (page)
            PutEntry(bytes, 272, kAscii, modelBytes, model);
        PutEntry(bytes, 273, kLong, page ? 1 : strips, page ? pixels : offsets);
        if (page)
            PutEntry(bytes, 274, kShort, 1, 1);
        PutEntry(bytes, 277, kShort, 1, 1);
        PutEntry(bytes, 278, kLong, 1, page ? side : 1);
        PutEntry(bytes, 279, kLong, page ? 1 : strips, page ? side * side : counts);
        if (page)
            PutEntry(bytes, 34665, kLong, 1, exif);
        nextField = bytes.size();
        PutLittleEndian(bytes, 0, 4);
    }
    WriteBytes(path, bytes);
}

} // namespace imaging::testing
