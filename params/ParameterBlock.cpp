/*
 * Checks, filters and builds parameter blocks. ValidateParameterBlock checks the header and then
 * walks the records in order, with ValidateRecord checking one record's framing, name and value
 * against the room left before the end offset. ParameterRecord views of a block may be read only
 * after that walk succeeds. FilterParameterBlock validates a source, copies the matching records
 * into a block from AllocateParameterBlock, and then calls WriteBlockFraming. That call has to
 * come after the records are placed, since it writes the trailing word past them.
 */
#include "params/ParameterBlock.h"

#include <cstring>
#include <limits>

#include "params/LittleEndian.h"
#include "params/ParamTypes.h"
#include "params/StringParam.h"

using namespace ParameterBlockLayout;

namespace
{
// Checks one record that starts at offset and must end by recordsEnd.
BlockStatus ValidateRecord(const ParameterBlock* block, std::size_t offset, std::size_t recordsEnd)
{
    using namespace ParameterRecordLayout;
    // The caller never passes an offset beyond recordsEnd, because each earlier record size was
    // checked against the room left, so this subtraction cannot wrap.
    if (recordsEnd - offset < FramingSize)
        return BlockStatus::RecordOutOfBounds;
    const ParameterRecord record(block + offset);
    const std::int32_t recordSize = record.RecordSize();
    // The size must cover at least the framing and end by recordsEnd. For example, 20 bytes left
    // allows sizes from 14 to 20.
    if (recordSize < std::int32_t(FramingSize) || std::size_t(recordSize) > recordsEnd - offset)
        return BlockStatus::RecordOutOfBounds;
    const std::int32_t nameLength = record.NameLength();
    // Framing holds the name's zero byte, so the name's length may take the rest and one more.
    if (nameLength < 1 || std::size_t(nameLength) > std::size_t(recordSize) - FramingSize + 1)
        return BlockStatus::BadNameLength;
    const char* name = reinterpret_cast<const char*>(block + offset + NameOffset);
    // memchr finds the first zero byte, so both an earlier zero and a missing zero are refused.
    if (std::memchr(name, 0, std::size_t(nameLength)) != name + nameLength - 1)
        return BlockStatus::NameNotTerminated;
    if (!ParamObjects::IsUtf8(record.NameBytes()))
        return BlockStatus::NameNotUtf8;
    // This is the flag byte right after the name's zero. Any value above 1 is refused.
    if (block[offset + NameOffset + std::size_t(nameLength)] > 1)
        return BlockStatus::BadControlFlag;
    // Unknown types are skipped by the reader and checked only for their framing.
    const ParamType* type = FindParamType(record.ParamType());
    if (type != nullptr && !type->recordValueFits(record.Value()))
        return BlockStatus::BadValue;
    return BlockStatus::Ok;
}
} // namespace

BlockStatus ValidateParameterBlock(const ParameterBlock* block, std::size_t length,
                                   std::vector<ParameterRecord>* records)
{
    if (block == nullptr)
        return BlockStatus::NullBlock;
    if (length < EmptyBlockSize)
        return BlockStatus::BadTotalSize;
    // The total size may not claim more bytes than the caller's buffer holds.
    const std::int32_t totalSize = LittleEndian::LoadInt32(block + TotalSizeOffset);
    if (totalSize < std::int32_t(EmptyBlockSize) || std::size_t(totalSize) > length)
        return BlockStatus::BadTotalSize;
    const std::int32_t endOffset = LittleEndian::LoadInt32(block + EndOffsetOffset);
    // Example: a total size of 16 needs an end offset of 12, which is an empty block with only its
    // trailing word.
    if (endOffset < std::int32_t(FirstRecordOffset) ||
        std::size_t(endOffset) + TrailingWordSize != std::size_t(totalSize))
        return BlockStatus::BadEndOffset;
    const std::int32_t count = LittleEndian::LoadInt32(block + CountOffset);
    const std::size_t recordsEnd = std::size_t(endOffset);
    // Every record takes at least its framing, so a larger count cannot fit.
    if (count < 0 ||
        std::size_t(count) > (recordsEnd - FirstRecordOffset) / ParameterRecordLayout::FramingSize)
        return BlockStatus::BadCount;

    std::vector<ParameterRecord> found;
    found.reserve(std::size_t(count));
    std::size_t offset = FirstRecordOffset;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const BlockStatus status = ValidateRecord(block, offset, recordsEnd);
        if (status != BlockStatus::Ok)
            return status;
        found.emplace_back(block + offset);
        // This size was checked to fit before the view was kept, so the offset stays at or below
        // recordsEnd.
        offset += std::size_t(found.back().RecordSize());
    }
    // Bytes left between the last record and the end offset are refused.
    if (offset != recordsEnd)
        return BlockStatus::BadEndOffset;
    // The output is written only on success, so a caller never sees records of a refused block.
    if (records != nullptr)
        *records = std::move(found);
    return BlockStatus::Ok;
}

std::int32_t ParameterBlockTotalSize(const ParameterBlock* block)
{
    return LittleEndian::LoadInt32(block + TotalSizeOffset);
}

void FreeParameterBlock(ParameterBlock* block)
{
    delete[] block;
}

ParameterBlock* AllocateParameterBlock(std::size_t totalSize)
{
    // The bound keeps every size and offset within the int32 header fields. A larger request
    // throws std::length_error before anything is allocated.
    if (totalSize > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("parameter block larger than its 32-bit size field");
    return new ParameterBlock[totalSize];
}

void WriteBlockFraming(ParameterBlock* block, std::size_t endOffset, std::int32_t count)
{
    // Example: records ending at 72 give a total size of 76, and the trailing word is written at
    // offset 72.
    LittleEndian::StoreInt32(block + TotalSizeOffset, std::int32_t(endOffset + TrailingWordSize));
    LittleEndian::StoreInt32(block + EndOffsetOffset, std::int32_t(endOffset));
    LittleEndian::StoreInt32(block + CountOffset, count);
    LittleEndian::StoreInt32(block + endOffset, 0);
}

BlockStatus FilterParameterBlock(const wxString& prefix, const ParameterBlock* source,
                                 ParameterBlock** holder)
{
    if (source == nullptr || holder == nullptr)
        return BlockStatus::NullBlock;
    std::vector<ParameterRecord> records;
    const std::int32_t sourceSize = ParameterBlockTotalSize(source);
    // The source's own size field serves as its length. A negative value becomes 0, which then
    // fails as BadTotalSize.
    const BlockStatus status =
        ValidateParameterBlock(source, sourceSize < 0 ? 0 : std::size_t(sourceSize), &records);
    if (status != BlockStatus::Ok)
        return status;

    // Names are compared byte by byte, without decoding.
    const wxScopedCharBuffer utf8Prefix = prefix.utf8_str();
    const std::string_view wanted(utf8Prefix.data(), utf8Prefix.length());
    std::vector<ParameterRecord> selected;
    std::size_t size = EmptyBlockSize;
    for (const ParameterRecord& record : records)
    {
        const std::string_view name = record.NameBytes();
        // Names are matched byte by byte and case-sensitively. An empty prefix matches every name,
        // and "Inking" anywhere in a name excludes the record.
        if (name.starts_with(wanted) && name.find("Inking") == std::string_view::npos)
        {
            selected.push_back(record);
            size += std::size_t(record.RecordSize());
        }
    }

    // Example: two selected records of 26 and 30 bytes give 16 + 56 = 72.
    ParameterBlock* block = AllocateParameterBlock(size);
    std::size_t position = FirstRecordOffset;
    for (const ParameterRecord& record : selected)
    {
        std::memcpy(block + position, record.Start(), std::size_t(record.RecordSize()));
        position += std::size_t(record.RecordSize());
    }
    WriteBlockFraming(block, position, std::int32_t(selected.size()));
    // The old block is freed only once the new one is complete, so an allocation that throws
    // leaves the holder untouched. A null old block is a delete[] of null, which does nothing.
    FreeParameterBlock(*holder);
    *holder = block;
    return BlockStatus::Ok;
}
