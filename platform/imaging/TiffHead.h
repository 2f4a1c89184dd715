#pragma once

#include "platform/imaging/HeadBudget.h"
#include "platform/imaging/MetadataValue.h"
#include "platform/imaging/StopQuery.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace imaging
{

enum class TiffDirectory
{
    First,
    Exif,
    Gps,
};

// A TIFF's head read by our own code, for the window's thread: the header, the 12- or 20-byte
// entries of the first directory and of the EXIF and GPS directories it points at, and the values
// asked for, one tag at a time. Tag data nobody asks for is never read, and no value larger than
// kLargestValueBytes is (an ICC profile may take kLargestProfileBytes). Every read is charged to
// one budget of kBudgetBytes for the file: past it, what is left reads as absent. Directories of
// more entries than libtiff reads are damage. Not for use by two threads at once.
class TiffHead
{
public:
    static constexpr uint64_t kLargestValueBytes = uint64_t{256} << 10;
    static constexpr uint64_t kLargestProfileBytes = uint64_t{16} << 20;
    // The directory chain past the first, walked for its pages, reads at most this much.
    static constexpr uint64_t kChainBytes = uint64_t{1} << 20;
    static constexpr uint64_t kBudgetBytes = kLargestProfileBytes + (uint64_t{2} << 20);
    static constexpr uint64_t kMostEntries = 4096;
    static constexpr uint64_t kMostDirectories = uint64_t{1} << 20;

    // Reads the head of the TIFF open on `descriptor`, which it duplicates, within `budgetBytes`;
    // nullptr when there is no TIFF header or its first directory cannot be read.
    static std::unique_ptr<TiffHead> Read(int descriptor, uint64_t budgetBytes = kBudgetBytes);
    ~TiffHead();

    TiffHead(const TiffHead&) = delete;
    TiffHead& operator=(const TiffHead&) = delete;

    // Element `index` of a tag of unsigned integers (BYTE, SHORT, LONG, LONG8, IFD); none when
    // absent or of another type.
    std::optional<uint64_t> Number(TiffDirectory directory, uint16_t tag, uint64_t index = 0);
    // A tag's numbers, at most kLargestValueBytes of them.
    std::optional<std::vector<uint64_t>> Numbers(TiffDirectory directory, uint16_t tag);
    // A RATIONAL or SRATIONAL tag's first value.
    std::optional<double> Real(TiffDirectory directory, uint16_t tag);
    // The bytes of a tag's value of at most `largest` bytes, each element in the file's order.
    std::optional<std::vector<uint8_t>> Bytes(TiffDirectory directory, uint16_t tag, uint64_t largest);
    // A tag as a metadata query reads it: typed as libtiff types the fields it keeps itself, and
    // otherwise as stored (see MetadataValue); lists of rationals and the strip and tile tables
    // read as absent.
    std::optional<MetadataValue> Value(TiffDirectory directory, uint16_t tag);

    // Whether the chain holds one page (reduced images do not count), reading each directory's
    // entries alone, never their values; none when the walk runs past `chainBytes` or the budget,
    // or is stopped, or the chain is longer than libtiff follows.
    std::optional<bool> SinglePage(uint64_t chainBytes = kChainBytes, const StopQuery& stop = {});
    // Whether the stop ended that walk.
    bool Stopped() const { return stopped_; }

    // Where the first directory's values of at least `least` bytes lie, [begin, end), but those of
    // `kept` tags; none of them is read.
    std::vector<std::pair<uint64_t, uint64_t>> LargeValuesBut(const std::vector<uint16_t>& kept,
                                                              uint64_t least) const;

    // For a walk of the file beside this reader's, which charges what it read to Budget().
    int Descriptor() const { return descriptor_; }
    HeadBudget& Budget() { return budget_; }

private:
    struct Entry
    {
        uint16_t type = 0;
        uint64_t count = 0;
        uint64_t offset = 0; // where the value lies, unless the entry holds it
        bool held = false;   // the value fits the entry, and is here
        std::array<uint8_t, 8> value{};
    };
    using Entries = std::map<uint16_t, Entry>;

    TiffHead(int descriptor, bool littleEndian, bool big);
    bool ReadAt(uint64_t offset, void* into, uint64_t bytes, HeadBudget& budget);
    uint64_t Unsigned(const uint8_t* bytes, int width) const;
    // A directory's entries and the offset of the next; none when it cannot be read.
    std::optional<std::pair<Entries, uint64_t>> ReadDirectory(uint64_t offset, HeadBudget& budget);
    const Entry* Find(TiffDirectory directory, uint16_t tag);
    std::optional<std::vector<uint8_t>> ValueBytes(const Entry& entry, uint64_t largest);

    int descriptor_;
    bool littleEndian_;
    bool big_;
    HeadBudget budget_;
    uint64_t nextDirectory_ = 0;
    std::map<TiffDirectory, Entries> directories_;
    std::map<TiffDirectory, bool> subDirectoriesRead_;
    std::map<std::pair<TiffDirectory, uint16_t>, std::optional<std::vector<uint8_t>>> values_;
    std::optional<std::optional<bool>> singlePage_;
    bool stopped_ = false;
};

} // namespace imaging
