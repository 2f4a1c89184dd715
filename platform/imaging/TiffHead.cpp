/*
 * Reads a TIFF's header and directories with pread on a private duplicate of the descriptor, and
 * answers tag queries in the forms libtiff would give them. Read parses the header (classic
 * version 42, or BigTIFF version 43) and the first directory. Find reads the Exif and GPS
 * sub-directories on their first query, and Bytes keeps each value it reads in values_. Every read
 * goes through ReadAt and is charged to a budget, so the bytes read for the head stay within the
 * amount given to Read. LargeValuesBut lists places for TiffReads::unread, and SinglePage walks
 * the rest of the directory chain.
 */
#include "platform/imaging/TiffHead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <set>

namespace imaging
{

namespace
{
constexpr uint16_t kExifDirectoryTag = 34665;
constexpr uint16_t kGpsDirectoryTag = 34853;
// SinglePage tests the kReducedImage bit of this tag to tell a reduced image from a page.
constexpr uint16_t kSubfileTypeTag = 254;
constexpr uint16_t kSamplesPerPixelTag = 277;
constexpr uint32_t kReducedImage = 1;

enum Type : uint16_t
{
    kByte = 1,
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSignedShort = 8,
    kSignedLong = 9,
    kSignedRational = 10,
    kIfd = 13,
    kLong8 = 16,
    kIfd8 = 18,
};

// Bytes of one element of each type; 0 for a type TIFF does not define.
int TypeWidth(uint16_t type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
        return 8;
    default:
        return 0;
    }
}

// Numbers and Number read only these types; signed and rational entries give none.
bool IsUnsigned(uint16_t type)
{
    return type == kByte || type == kShort || type == kLong || type == kIfd || type == kLong8 ||
           type == kIfd8;
}

// How libtiff hands out the tags it keeps in fields of its own, which a query reads as it does.
enum class OwnField
{
    None,
    Short,
    // One value libtiff holds for every sample, stored once per sample.
    ShortPerSample,
    Long,
    Float,
    ShortPair,
    // The strip and tile tables and the fields libtiff keeps apart: no query reads them.
    Hidden,
};

// Consulted only for the first directory; Exif and GPS tags with the same numbers are read by
// their type instead.
OwnField OwnFieldOf(uint16_t tag)
{
    switch (tag)
    {
    case 254: // subfile type
    case 256: // width
    case 257: // height
    case 278: // rows per strip
    case 322: // tile width
    case 323: // tile length
        return OwnField::Long;
    case 259: // compression
    case 262: // photometric
    case 263: // thresholding
    case 266: // fill order
    case 274: // orientation
    case 277: // samples per pixel
    case 284: // planar configuration
    case 296: // resolution unit
    case 317: // predictor
    case 339: // sample format
    case 531: // YCbCr positioning
        return OwnField::Short;
    case 258: // bits per sample
    case 280: // least sample value
    case 281: // largest sample value
        return OwnField::ShortPerSample;
    case 282: // resolutions and positions
    case 283:
    case 286:
    case 287:
        return OwnField::Float;
    case 297: // page number
    case 336: // dot range
    case 530: // YCbCr subsampling
        return OwnField::ShortPair;
    case 273: // strip offsets and byte counts
    case 279:
    case 320: // colour map
    case 324: // tile offsets and byte counts
    case 325:
    case 330: // sub-directories
    case 338: // extra samples
    case 347: // JPEG tables
        return OwnField::Hidden;
    default:
        return OwnField::None;
    }
}
} // namespace

TiffHead::TiffHead(int descriptor, bool littleEndian, bool big)
    : descriptor_(descriptor), littleEndian_(littleEndian), big_(big)
{
}

TiffHead::~TiffHead()
{
    close(descriptor_);
}

std::unique_ptr<TiffHead> TiffHead::Read(int descriptor, uint64_t budgetBytes)
{
    // A private, close-on-exec copy, so the caller keeps its own descriptor. Up to the point where
    // the head is built, failures close the copy here; after that, the destructor closes it.
    const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return nullptr;
    // 16 bytes hold a BigTIFF header; a classic header needs only the first 8.
    uint8_t header[16] = {};
    ssize_t read = -1;
    do
        read = pread(own, header, sizeof header, 0);
    while (read < 0 && errno == EINTR);
    const bool little = read >= 8 && header[0] == 'I' && header[1] == 'I';
    const bool bigEndian = read >= 8 && header[0] == 'M' && header[1] == 'M';
    if (!little && !bigEndian)
    {
        close(own);
        return nullptr;
    }
    // Built before the version is checked, so that each later return of null closes the descriptor
    // through the destructor.
    std::unique_ptr<TiffHead> head(new TiffHead(own, little, false));
    head->budget_.maxBytes = budgetBytes;
    head->budget_.Charge(sizeof header);
    const uint64_t version = head->Unsigned(header + 2, 2);
    uint64_t first = 0;
    // Version 42 is classic TIFF with a 4-byte first offset. Version 43 is BigTIFF only with all
    // 16 bytes read, an offset size of 8, and a zero reserved field; any other version gives no
    // head.
    if (version == 42)
        first = head->Unsigned(header + 4, 4);
    else if (version == 43 && read == 16 && head->Unsigned(header + 4, 2) == 8 &&
             head->Unsigned(header + 6, 2) == 0)
    {
        head->big_ = true;
        first = head->Unsigned(header + 8, 8);
    }
    else
        return nullptr;
    // A head whose first directory cannot be read is not returned.
    std::optional<std::pair<Entries, uint64_t>> directory = head->ReadDirectory(first, head->budget_);
    if (!directory)
        return nullptr;
    head->directories_[TiffDirectory::First] = std::move(directory->first);
    head->nextDirectory_ = directory->second;
    return head;
}

bool TiffHead::ReadAt(uint64_t offset, void* into, uint64_t bytes, HeadBudget& budget)
{
    // The bytes are charged before the read, so even a failed read counts against the budget.
    // Refusing an end past INT64_MAX keeps the off_t cast from overflowing.
    if (offset > uint64_t(INT64_MAX) - bytes || !budget.Charge(bytes))
        return false;
    auto* target = static_cast<uint8_t*>(into);
    uint64_t done = 0;
    while (done < bytes)
    {
        const ssize_t read =
            pread(descriptor_, target + done, bytes - done, static_cast<off_t>(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        // End of file before all the bytes arrive fails the whole read.
        if (read <= 0)
            return false;
        done += static_cast<uint64_t>(read);
    }
    return true;
}

// Assembles `width` bytes in the file's byte order: the bytes 2A 00 give 42 in a little-endian
// file and 0x2A00 in a big-endian one.
uint64_t TiffHead::Unsigned(const uint8_t* bytes, int width) const
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= uint64_t{bytes[littleEndian_ ? i : width - 1 - i]} << (8 * i);
    return value;
}

std::optional<std::pair<TiffHead::Entries, uint64_t>> TiffHead::ReadDirectory(uint64_t offset,
                                                                              HeadBudget& budget)
{
    // Classic directories have a 2-byte count, 12-byte entries and a 4-byte next offset; BigTIFF
    // uses 8, 20 and 8.
    const int countBytes = big_ ? 8 : 2;
    const int entryBytes = big_ ? 20 : 12;
    const int offsetBytes = big_ ? 8 : 4;
    uint8_t countField[8] = {};
    if (offset == 0 || !ReadAt(offset, countField, countBytes, budget))
        return std::nullopt;
    const uint64_t count = Unsigned(countField, countBytes);
    // libtiff refuses a directory of more entries than this.
    if (count == 0 || count > kMostEntries)
        return std::nullopt;
    // The entries and the next-directory offset after them are read in a single call.
    std::vector<uint8_t> block(count * entryBytes + offsetBytes);
    if (!ReadAt(offset + countBytes, block.data(), block.size(), budget))
        return std::nullopt;
    Entries entries;
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint8_t* field = block.data() + i * entryBytes;
        Entry entry;
        entry.type = static_cast<uint16_t>(Unsigned(field + 2, 2));
        entry.count = Unsigned(field + 4, big_ ? 8 : 4);
        const uint8_t* value = field + (big_ ? 12 : 8);
        const int width = TypeWidth(entry.type);
        // A value is held when it fits in the entry's offset field. In classic TIFF, two SHORTs
        // fit, but two LONGs (8 bytes) do not, so their field is an offset. A type of unknown
        // width is never held.
        entry.held = width != 0 && entry.count <= uint64_t(offsetBytes) / width;
        // The field is kept both as raw bytes and as an offset; held decides which of the two a
        // query uses.
        std::memcpy(entry.value.data(), value, offsetBytes);
        entry.offset = Unsigned(value, offsetBytes);
        // Of a tag given twice, libtiff takes the first.
        entries.emplace(static_cast<uint16_t>(Unsigned(field, 2)), entry);
    }
    // The second member is the offset of the next directory, 0 at the end of the chain.
    return std::pair{std::move(entries), Unsigned(block.data() + count * entryBytes, offsetBytes)};
}

const TiffHead::Entry* TiffHead::Find(TiffDirectory directory, uint16_t tag)
{
    // The flag is set before the read, so a sub-directory that is missing or unreadable is tried
    // only once. Its offset is the pointer tag in the first directory.
    if (directory != TiffDirectory::First && !subDirectoriesRead_[directory])
    {
        subDirectoriesRead_[directory] = true;
        const uint16_t pointer = directory == TiffDirectory::Exif ? kExifDirectoryTag : kGpsDirectoryTag;
        if (const std::optional<uint64_t> offset = Number(TiffDirectory::First, pointer))
            if (std::optional<std::pair<Entries, uint64_t>> read = ReadDirectory(*offset, budget_))
                directories_[directory] = std::move(read->first);
    }
    const auto entries = directories_.find(directory);
    if (entries == directories_.end())
        return nullptr;
    const auto entry = entries->second.find(tag);
    return entry != entries->second.end() ? &entry->second : nullptr;
}

std::optional<std::vector<uint8_t>> TiffHead::ValueBytes(const Entry& entry, uint64_t largest)
{
    const int width = TypeWidth(entry.type);
    // Testing count against largest/width keeps count*width from overflowing. With largest 1000
    // and 4-byte LONGs, a count of 250 passes and 251 fails.
    if (width == 0 || entry.count == 0 || entry.count > largest / width)
        return std::nullopt;
    std::vector<uint8_t> bytes(entry.count * width);
    if (entry.held)
        std::memcpy(bytes.data(), entry.value.data(), bytes.size());
    else if (!ReadAt(entry.offset, bytes.data(), bytes.size(), budget_))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> TiffHead::Bytes(TiffDirectory directory, uint16_t tag, uint64_t largest)
{
    const auto known = values_.find({directory, tag});
    // A kept value is returned only when it fits the caller's limit; a larger one gives none but
    // stays kept.
    if (known != values_.end())
        return known->second.has_value() && known->second->size() <= largest ? known->second : std::nullopt;
    const Entry* entry = Find(directory, tag);
    if (entry == nullptr)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = ValueBytes(*entry, largest);
    // A value read is kept, so that no query reads it twice; one too large stays unread.
    if (bytes)
        values_[{directory, tag}] = bytes;
    return bytes;
}

// The whole array, widened to 64 bits, within kLargestValueBytes.
std::optional<std::vector<uint64_t>> TiffHead::Numbers(TiffDirectory directory, uint16_t tag)
{
    const Entry* entry = Find(directory, tag);
    if (entry == nullptr || !IsUnsigned(entry->type))
        return std::nullopt;
    const int width = TypeWidth(entry->type);
    const std::optional<std::vector<uint8_t>> bytes = Bytes(directory, tag, kLargestValueBytes);
    if (!bytes)
        return std::nullopt;
    std::vector<uint64_t> numbers(bytes->size() / width);
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = Unsigned(bytes->data() + i * width, width);
    return numbers;
}

std::optional<uint64_t> TiffHead::Number(TiffDirectory directory, uint16_t tag, uint64_t index)
{
    const Entry* entry = Find(directory, tag);
    if (entry == nullptr || !IsUnsigned(entry->type) || index >= entry->count)
        return std::nullopt;
    const int width = TypeWidth(entry->type);
    // Guards offset+index*width against overflow. A held entry needs no guard, because an index
    // below its count lies within the held bytes.
    if (!entry->held && index > (UINT64_MAX - entry->offset) / width)
        return std::nullopt;
    // One element of a table (a strip's offset) is read alone.
    uint8_t element[8] = {};
    if (entry->held)
        std::memcpy(element, entry->value.data() + index * width, width);
    else if (!ReadAt(entry->offset + index * width, element, width, budget_))
        return std::nullopt;
    return Unsigned(element, width);
}

// Only the first rational of the value is used, as two 4-byte halves.
std::optional<double> TiffHead::Real(TiffDirectory directory, uint16_t tag)
{
    const Entry* entry = Find(directory, tag);
    if (entry == nullptr || (entry->type != kRational && entry->type != kSignedRational))
        return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = Bytes(directory, tag, kLargestValueBytes);
    if (!bytes)
        return std::nullopt;
    const uint64_t numerator = Unsigned(bytes->data(), 4);
    const uint64_t denominator = Unsigned(bytes->data() + 4, 4);
    // As libtiff reads it: a zero denominator gives zero.
    if (denominator == 0)
        return 0.0;
    if (entry->type == kRational)
        return double(numerator) / double(denominator);
    // For signed rationals, the halves are reinterpreted as int32: a numerator of 0xFFFFFFFF over
    // 2 gives -0.5.
    return double(static_cast<int32_t>(numerator)) / double(static_cast<int32_t>(denominator));
}

std::optional<MetadataValue> TiffHead::Value(TiffDirectory directory, uint16_t tag)
{
    // Libtiff keeps these fields only for the main image, so the special forms apply only to the
    // first directory.
    const OwnField own = directory == TiffDirectory::First ? OwnFieldOf(tag) : OwnField::None;
    if (own == OwnField::Hidden)
        return std::nullopt;
    const Entry* entry = Find(directory, tag);
    if (entry == nullptr)
        return std::nullopt;
    const uint16_t type = entry->type;
    switch (own)
    {
    case OwnField::Short:
        if (const std::optional<uint64_t> number = Number(directory, tag))
            return static_cast<uint16_t>(*number);
        return std::nullopt;
    case OwnField::Long:
        if (const std::optional<uint64_t> number = Number(directory, tag))
            return static_cast<uint32_t>(*number);
        return std::nullopt;
    case OwnField::ShortPerSample:
        if (const std::optional<uint64_t> number = Number(directory, tag))
        {
            // libtiff holds no more samples than a short counts.
            const uint64_t samples = Number(TiffDirectory::First, kSamplesPerPixelTag).value_or(1);
            if (samples > UINT16_MAX)
                return std::nullopt;
            if (samples <= 1)
                return static_cast<uint16_t>(*number);
            return std::vector<uint16_t>(samples, static_cast<uint16_t>(*number));
        }
        return std::nullopt;
    case OwnField::Float:
        // Narrowed through float, as libtiff stores these fields, so the result carries float
        // precision.
        if (const std::optional<double> real = Real(directory, tag))
            return static_cast<double>(static_cast<float>(*real));
        return std::nullopt;
    case OwnField::ShortPair:
    {
        // A pair needs at least two elements, because Number fails for an index at or past the
        // count.
        const std::optional<uint64_t> first = Number(directory, tag, 0);
        const std::optional<uint64_t> second = Number(directory, tag, 1);
        if (first && second)
            return std::vector<uint16_t>{static_cast<uint16_t>(*first), static_cast<uint16_t>(*second)};
        return std::nullopt;
    }
    case OwnField::Hidden:
    case OwnField::None:
        break;
    }
    // Only a single rational is returned, as a double; rational arrays give none.
    if (type == kRational || type == kSignedRational)
    {
        if (entry->count != 1)
            return std::nullopt;
        return Real(directory, tag);
    }
    std::optional<std::vector<uint8_t>> bytes = Bytes(directory, tag, kLargestValueBytes);
    if (!bytes)
        return std::nullopt;
    const int width = TypeWidth(type);
    if (type == kAscii)
    {
        // ASCII values end in NUL; what follows it is padding, never text.
        const auto* text = reinterpret_cast<const char*>(bytes->data());
        // The text ends at the first NUL, or at the end of the value when there is none.
        return std::string(text, strnlen(text, bytes->size()));
    }
    const uint64_t count = bytes->size() / width;
    // SHORT arrays become lists, single numbers become scalars, and everything else (byte arrays,
    // LONG arrays, 64-bit types) falls through to raw bytes.
    if (type == kShort && count > 1)
    {
        std::vector<uint16_t> list(count);
        for (uint64_t i = 0; i < count; ++i)
            list[i] = static_cast<uint16_t>(Unsigned(bytes->data() + i * 2, 2));
        return list;
    }
    if (count == 1)
        switch (type)
        {
        case kByte:
            return (*bytes)[0];
        case kShort:
            return static_cast<uint16_t>(Unsigned(bytes->data(), 2));
        case kLong:
            return static_cast<uint32_t>(Unsigned(bytes->data(), 4));
        case kSignedShort:
            return int32_t{static_cast<int16_t>(Unsigned(bytes->data(), 2))};
        case kSignedLong:
            return static_cast<int32_t>(Unsigned(bytes->data(), 4));
        default:
            break;
        }
    // Anything else as bytes, each element little-endian.
    if (!littleEndian_)
        for (auto element = bytes->begin(); element != bytes->end(); element += width)
            std::reverse(element, element + width);
    return bytes;
}

// Lists the byte ranges of the first directory's out-of-line values of at least about `least`
// bytes, skipping the tags in `kept`. With least 1000 and 4-byte elements, a count of 250 is
// listed and 249 is not. Each end is clamped so that it cannot wrap past UINT64_MAX.
std::vector<std::pair<uint64_t, uint64_t>> TiffHead::LargeValuesBut(const std::vector<uint16_t>& kept,
                                                                    uint64_t least) const
{
    std::vector<std::pair<uint64_t, uint64_t>> places;
    const auto first = directories_.find(TiffDirectory::First);
    if (first == directories_.end())
        return places;
    for (const auto& [tag, entry] : first->second)
    {
        const uint64_t width = static_cast<uint64_t>(TypeWidth(entry.type));
        if (entry.held || width == 0 || entry.count < least / width ||
            std::find(kept.begin(), kept.end(), tag) != kept.end())
            continue;
        const uint64_t bytes = entry.count > UINT64_MAX / width ? UINT64_MAX : entry.count * width;
        places.emplace_back(entry.offset, entry.offset + std::min(bytes, UINT64_MAX - entry.offset));
    }
    return places;
}

// Says whether every directory after the first is a reduced image: false at the first that is not,
// and none when stopped, when there are too many directories, or when the bound runs out. Once
// singlePage_ holds an answer, later calls return it.
std::optional<bool> TiffHead::SinglePage(uint64_t chainBytes, const StopQuery& stop)
{
    if (singlePage_)
        return *singlePage_;
    // The chain's reads are charged to the file's budget and to a bound of their own.
    HeadBudget chain{
        .maxBytes = std::min(chainBytes, budget_.maxBytes - std::min(budget_.maxBytes, budget_.charged))};
    std::set<uint64_t> seen;
    uint64_t next = nextDirectory_;
    std::optional<bool> single = true;
    // The seen set ends the walk at a directory already visited, so a chain that loops back keeps
    // the answer found so far.
    while (next != 0 && seen.insert(next).second)
    {
        stopped_ = StopAsked(stop);
        if (stopped_ || seen.size() > kMostDirectories)
        {
            single = std::nullopt;
            break;
        }
        const uint64_t before = chain.charged;
        std::optional<std::pair<Entries, uint64_t>> directory = ReadDirectory(next, chain);
        // Whatever the chain reads is also charged to the file's budget.
        budget_.charged += chain.charged - before;
        if (!directory)
        {
            // A directory that cannot be read ends the chain, as in libtiff; one past the bound
            // leaves the count to the load.
            if (chain.exhausted)
                single = std::nullopt;
            break;
        }
        const auto subfile = directory->first.find(kSubfileTypeTag);
        const Entry* type = subfile != directory->first.end() ? &subfile->second : nullptr;
        // Only a subfile type held within the entry is read; one stored elsewhere counts as not
        // reduced, and so as another page.
        const bool reduced = type != nullptr && type->held && IsUnsigned(type->type) &&
                             (Unsigned(type->value.data(), TypeWidth(type->type)) & kReducedImage) != 0;
        if (!reduced)
        {
            single = false;
            break;
        }
        next = directory->second;
    }
    singlePage_ = single;
    return single;
}

} // namespace imaging
